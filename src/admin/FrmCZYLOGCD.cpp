/*
 * Collects conditions for the operation log and hands them either to the log window's list or to
 * the printout. Both ways read the controls through filter() at the moment of the click, so a
 * printout follows the present conditions even if the list still shows an earlier query. Cancel
 * only puts the starting conditions back; it neither closes the dialog nor refills the list.
 */
#include "admin/FrmCZYLOGCD.h"

#include "admin/FrmCZYLOG.h"
#include "admin/operation_log_print.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::admin {

using platform::placeTwips;

FrmCZYLOGCD::FrmCZYLOGCD(Session& session, db::Databases& databases, FrmCZYLOG& logWindow, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), log_(logWindow) {
    setWindowTitle(QStringLiteral("日志查询/打印"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6480, 2880);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(palette);

    Frame1 = new QGroupBox(QStringLiteral("查询/打印条件"), this);
    placeTwips(Frame1, 120, 60, 4920, 2700);
    const char* const labels[] = {"操作员(&A)：", "操作项目(&B)：", "时间段：", "至"};
    const int tops[] = {360, 840, 1320, 1800};
    for (int i = 0; i < 4; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), Frame1));
        placeTwips(Label1(i), 180, tops[i] + 30, 1440, 255);
    }
    // One pass fills two rows: text box i goes to row i and picker i to row 2 + i, so the second
    // picker stands at tops[3] = 1800, beside the fourth label.
    for (int i = 0; i < 2; ++i) {
        auto* box = TB1.add(i, new QLineEdit(Frame1));
        placeTwips(box, 1680, tops[i], 3060, 285);
        Label1(i)->setBuddy(box);
        auto* picker = DTP1.add(i, new QDateTimeEdit(Frame1));
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        picker->setCalendarPopup(true);
        placeTwips(picker, 1680, tops[2 + i], 3060, 315);
    }

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&P 打 印", "&F 查 询"};
    for (int i = 3; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 5190, 180 + (3 - i) * 630, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        case 1: reset(); break;
        case 2: print(platform::report::Destination::Preview); break;
        // The dialog stays open after a query, so the conditions can be changed and tried again.
        case 3: log_.fillList(filter()); break;
        default: break;
        }
    });
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(1));

    applySkin(session_.SkinFile);
    // Comes last because it writes to the boxes and pickers made above.
    reset();
}

void FrmCZYLOGCD::reset() {
    TB1(0)->clear();
    TB1(1)->clear();
    // Read once for both pickers, so that the span is 30 days to the second, ending now.
    const QDateTime now = operationLogNow();
    DTP1(0)->setDateTime(now.addDays(-30));
    DTP1(1)->setDateTime(now);
}

OperationLogFilter FrmCZYLOGCD::filter() const {
    // The values follow the member order of OperationLogFilter: operator, action, start, end. A
    // change of that order must be made here too.
    return OperationLogFilter{platform::boxText(TB1(0)), platform::boxText(TB1(1)), DTP1(0)->dateTime(), DTP1(1)->dateTime()};
}

bool FrmCZYLOGCD::print(platform::report::Destination destination, const QString& pdfPath) {
    return PrintOperationLog(this, session_, dbs_, filter(), destination, pdfPath);
}

}  // namespace vurn::admin
