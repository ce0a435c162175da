/*
 * Puts the stored period into the session before refreshing each MainFrame among the top-level
 * windows, and shows the message only after that.
 */
#include "common/period_notice.h"

#include "platform/dialogs.h"
#include "platform/program.h"

#include <QApplication>

namespace vurn::common {

void showPeriodMoved(QWidget* window, Session& s, const AccountPeriod& stored) {
    takePeriod(s, stored);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = dynamic_cast<MainFrame*>(w)) main->refreshStatusBar();
    platform::information(window, periodMovedText(stored));
}

}  // namespace vurn::common
