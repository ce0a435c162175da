/*
 * Builds the warehouse editor and saves what is typed into it. WarehouseEditMode steers the save:
 * 0 adds a warehouse, 1 changes one, and showWarehouse sets 1 after filling and locking the boxes.
 * save checks the required boxes and goes on to saveChange or saveAddition, which write through
 * writePlace and then call the saved callback. The opener sets that callback, and calls
 * showWarehouse for a change, before showing the window.
 */
#include "masterdata/places/FrmCKADD.h"

#include "common/text.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>

namespace vurn::masterdata {

using platform::placeTwips;

FrmCKADD::FrmCKADD(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("仓库资料"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4920, 2400);

    auto* frame = new QGroupBox(QStringLiteral("仓库资料"), this);
    placeTwips(frame, 120, 60, 3420, 2220);
    const char* const labels[] = {"*仓库编号(&N)：", "*仓库名称(&M)：", "管理人员(&R)：", "备    注(&B)："};
    const char* const columns[] = {"BH", "MC", "RY"};
    // Four labels but only three line edits: the last row is the taller remark box built below.
    // Rows are 420 twips apart, so row 3 starts at 300 + 3 * 420 = 1560, the top given to TB2.
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + i * 420;
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), frame));
        placeTwips(Label1(i), 120, top + 30, 1400, 255);
        if (i < 3) {
            auto* e = TB1.add(i, new QLineEdit(frame));
            placeTwips(e, 1500, top, 1800, 285);
            platform::limitToColumn(e, db::DatabaseKind::Common, QStringLiteral("CK"), QLatin1String(columns[i]));
            Label1(i)->setBuddy(e);
        }
    }
    TB2 = new QPlainTextEdit(frame);
    platform::limitToColumn(TB2, db::DatabaseKind::Common, QStringLiteral("CK"), QStringLiteral("BEI"));
    TB2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(TB2, 1500, 1560, 1800, 555);
    Label1(3)->setBuddy(TB2);

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&E 修 改", "&S 保 存"};
    // Counts down so that 保存 is created first and leads the buttons in tab order. It also sits at
    // the top: i = 3 gives 150, i = 2 gives 690, down to 1770 for 退出.
    for (int i = 3; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 3660, 150 + (3 - i) * 540, 1155, 465);
        // Push buttons in a Qt dialog are auto-default, so Enter in a line edit could press one of
        // them.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 3: save(); break;
        case 2: change(); break;
        case 1: cancel(); break;
        case 0: reject(); break;
        default: break;
        }
    });
    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'M', TB1(1));
    keys().bindFocus(u'R', TB1(2));
    keys().bindFocus(u'B', TB2);

    applySkin(session_.SkinFile);
}

void FrmCKADD::showWarehouse(const QString& code, const QString& name, const QString& person, const QString& remark) {
    TB1(0)->setText(code);
    TB1(1)->setText(name);
    TB1(2)->setText(person);
    TB2->setPlainText(remark);
    for (int i = 0; i < 3; ++i) TB1(i)->setEnabled(false);
    TB2->setEnabled(false);
    WarehouseEditMode = 1;
}

void FrmCKADD::change() {
    WarehouseEditMode = 1;
    // The code box stays locked, because saveChange finds the warehouse by its code.
    TB1(1)->setEnabled(true);
    TB1(2)->setEnabled(true);
    TB2->setEnabled(true);
}

void FrmCKADD::cancel() {
    // Empties what can still be typed; a warehouse's code stays.
    for (int i = 0; i < 3; ++i)
        if (TB1(i)->isEnabled()) TB1(i)->clear();
    if (TB2->isEnabled()) TB2->clear();
}

void FrmCKADD::save() {
    if (!platform::askYesNo(this, QStringLiteral("您确认要进行将仓库资料保存吗？"))) return;
    // The trimmed code is what gets passed on. The name is trimmed only for the test, so one made
    // of blanks is refused, but entry() takes it as typed.
    const QString code = common::trimBlanks(platform::boxText(TB1(0)));
    if (code.isEmpty() || common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        platform::information(this, QStringLiteral("对不起，请将带*号的项目输入完整！"));
        QLineEdit* box = code.isEmpty() ? TB1(0) : TB1(1);
        // A disabled box cannot take the focus, and in change mode the boxes are locked until 修改.
        if (box->isEnabled()) box->setFocus();
        return;
    }
    if (WarehouseEditMode == 1) saveChange(code);
    else saveAddition(code);
}

WarehouseEntry FrmCKADD::entry(const QString& code) const {
    return {code, platform::boxText(TB1(1)), platform::boxText(TB1(2)), platform::boxText(TB2)};
}

bool FrmCKADD::saveChange(const QString& code) {
    const PlaceWrite w = writePlace(
        this, [&] { changeWarehouse(dbs_, entry(code)); },
        QStringLiteral("对不起，编号为 [") + code + QStringLiteral("] 的仓库资料不存在，没有修改！"));
    // A write can count as written without being Done. The list is refilled in that case too,
    // while the window stays open with the user's input.
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return false;
    platform::information(this, QStringLiteral("编号为 [") + code + QStringLiteral("] 的仓库资料修改完毕！"));
    accept();
    return true;
}

bool FrmCKADD::saveAddition(const QString& code) {
    const QString exists = QStringLiteral("对不起，仓库编号 [") + code + QStringLiteral("] 已经存在，请重新输入！");
    if (!isDigitCode(code)) {
        platform::information(this, QStringLiteral("对不起，仓库编号请输入数字！"));
        TB1(0)->setFocus();
        return false;
    }
    const std::optional<bool> taken = placeCodeTaken(this, dbs_.CommonDatabase, PlaceTable::Warehouse, code);
    // No answer means the lookup failed, so it is unknown whether the code is free and nothing is
    // written.
    if (!taken) return false;
    if (*taken) {
        platform::information(this, exists);
        TB1(0)->setFocus();
        return false;
    }
    // Another user can take the code between the check above and this write, so the same message
    // is handed over for that case.
    const PlaceWrite w = writePlace(this, [&] { addWarehouse(dbs_, entry(code)); }, {}, exists);
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return false;
    if (platform::askYesNo(this, QStringLiteral("仓库资料保存完毕！您需要继续增加仓库资料吗？"))) {
        // The emptied window serves for the next warehouse; the saved callback stays set, so that
        // save refills the list as well.
        for (int i = 0; i < 3; ++i) TB1(i)->clear();
        TB2->clear();
        WarehouseEditMode = 0;
        return true;
    }
    accept();
    return true;
}

}  // namespace vurn::masterdata
