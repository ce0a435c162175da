/*
 * Lays out the controls the pie condition dialogs share and runs their computation. In a run the
 * caller's compute function yields a PieSet, which is written into a result window built
 * beforehand but still hidden; the window opens modally only once that has succeeded, and lives no
 * longer than the call.
 */
#include "charts/pie_dialog.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/progress_window.h"

namespace vurn::charts {

QGroupBox* setUpPieDialog(platform::WorkingWindow& window, const QString& name, const QString& caption,
                          QSize sizeTwips, const QString& frameCaption, QRect frameTwips) {
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint);
    window.setFixedTwipsSize(sizeTwips.width(), sizeTwips.height());
    auto* frame = new QGroupBox(frameCaption, &window);
    platform::placeTwips(frame, frameTwips.x(), frameTwips.y(), frameTwips.width(), frameTwips.height());
    return frame;
}

void addPieButtons(QWidget* window, platform::ControlArray<QPushButton>& buttons, int left, int top) {
    const char* const captions[] = {"&S 生 成", "&C 取 消", "&Q 退 出"};
    for (int i = 0; i < 3; ++i) {
        // Control numbers run against the position: i = 0 places button 2 at `top`, i = 2 places
        // button 0 at top + 960. Steps of 480 with a height of 465 leave a gap of 15 twips.
        auto* b = buttons.add(2 - i, new QPushButton(QString::fromUtf8(captions[i]), window));
        platform::placeTwips(b, left, top + 480 * i, 1155, 465);
        // Inside a QDialog Qt would make these buttons auto-default, and Enter could then press
        // one of them.
        b->setAutoDefault(false);
    }
}

void loadPiePeriod(QWidget* window, prints::PeriodFrame& period, const Session& session, const db::Databases& dbs,
                   const QDate& today) {
    try {
        period.load(dbs.AccountSetDatabase, session.CurMonth, today);
    } catch (const db::DbError& e) {
        platform::showError(window, e.userText());
    }
}

bool showPies(QWidget* owner, Session& session, PieWindow which, const std::function<PieSet()>& compute) {
    PieResultWindow result(session, which, owner);
    platform::TimedProgressWindow progress(owner);
    if (!progress.compute([&](platform::ProgressWindow& p) {
            p.setMaximum(100);
            const PieSet pies = compute();
            p.setValue(0);
            result.setPies(pies, [&p] { p.advance(20); });
        }))
        return false;
    platform::showModal(&result);
    return true;
}

}  // namespace vurn::charts
