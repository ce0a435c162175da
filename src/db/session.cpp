/*
 * Composes the text of each numbered display panel from the session's fields at the moment of the
 * call; nothing is cached, so a changed field shows only when the panel is asked again.
 */
#include "db/session.h"

namespace vurn {

QString Session::periodText() const {
    // One part alone still yields the dash: year "2024" with no month gives "2024-".
    if (CurYear.isEmpty() && CurMonth.isEmpty()) return QString();
    return CurYear + u'-' + CurMonth;
}

QString Session::panelText(int panel) const {
    switch (panel) {
    case OperatorCaptionPanel: return QStringLiteral("操作员");
    case OperatorPanel: return OperatorName;
    case SetNamePanel: return CurSetName;
    case PeriodCaptionPanel: return QStringLiteral("账套年月");
    case PeriodPanel: return periodText();
    case ClockCaptionPanel: return QStringLiteral("当前时间");
    case ClockPanel: return ClockText;
    case SloganPanel: return QStringLiteral("誓将建材管理进行到底！   [Ketro软件]");
    // Outside server mode a fixed text is returned, whatever ServerName holds.
    case ServerPanel: return isServerMode() ? ServerName : QStringLiteral("SER");
    case ServerUserPanel: return isServerMode() ? ServerUser : QStringLiteral("UID");
    // The server password is never shown: the panel keeps its design text.
    case ServerPasswordPanel: return QStringLiteral("PASS");
    case SetCodePanel: return CurSetCode.isEmpty() ? QStringLiteral("ZTBH") : CurSetCode;
    default: return QString();
    }
}

}  // namespace vurn
