/*
 * Builds a small fixed-size dialog whose two text boxes and two dates become one set of narrowing
 * conditions for the window that opened it. The constructor makes fields and buttons in loops and
 * routes the buttons by index to query, resetFields or reject. Nothing is read from the database
 * here: query hands the current values to the owner, which refills its own list.
 */
#include "ledger/FrmCZCX.h"

#include "ledger/FrmCZGL.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::ledger {

using platform::placeTwips;

FrmCZCX::FrmCZCX(Session& session, FrmCZGL& owner, const QDate& today)
    : platform::WorkingWindow(&owner), session_(session), owner_(owner), today_(today) {
    setObjectName(QStringLiteral("FrmCZCX"));
    setWindowTitle(QStringLiteral("冲账查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4635, 1860);

    // Four fields one under the other in the frame, the buttons beside it.
    Frame1 = new QGroupBox(QStringLiteral("根据所在账类进行查询"), this);
    placeTwips(Frame1, 60, 60, 3300, 1740);
    const char* const labels[] = {"凭单编号(&A)：", "手工编号(&B)：", "开始日期(&D)：", "结束日期(&E)："};
    // Fields 2 and 3 are stored as DTP1 0 and 1. For i = 2 the top is 270 + 2 * 360 = 990 twips.
    for (int i = 0; i < 4; ++i) {
        const int top = 270 + i * 360;
        auto* label = Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), Frame1));
        placeTwips(label, 120, top + 30, 1380, 255);
        QWidget* field;
        if (i < 2) {
            field = TB1.add(i, new QLineEdit(Frame1));
        } else {
            auto* date = DTP1.add(i - 2, new QDateEdit(Frame1));
            date->setCalendarPopup(true);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            date->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
            field = date;
        }
        placeTwips(field, 1500, top, 1680, 300);
        label->setBuddy(field);
        keys().bindFocus(platform::CtrlKeys::mnemonic(label->text()), field);
    }

    const char* const captions[] = {"&F 查 询", "&C 取 消", "&Q 退 出"};
    const int indexes[] = {2, 1, 0};
    for (int n = 0; n < 3; ++n) {
        auto* b = ImageButton1.add(indexes[n], new QPushButton(QString::fromUtf8(captions[n]), this));
        // Qt makes push buttons in a dialog auto-default, so Enter in a field could otherwise
        // press one.
        b->setAutoDefault(false);
        placeTwips(b, 3420, 150 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        if (i == 2) query();
        else if (i == 1) resetFields();
        else if (i == 0) reject();
    });
    // Comes last because it needs both boxes and both dates to exist.
    resetFields();
}

void FrmCZCX::resetFields() {
    applySkin(session_.SkinFile);
    for (int i : TB1.indexes()) TB1(i)->clear();
    DTP1(0)->setDate(today_.addDays(-30));
    DTP1(1)->setDate(today_);
}

void FrmCZCX::query() {
    owner_.narrowShownKind({platform::boxText(TB1(0)), platform::boxText(TB1(1)), DTP1(0)->date(), DTP1(1)->date()});
}

}  // namespace vurn::ledger
