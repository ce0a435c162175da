/*
 * Shows one stored stocktake row and lets its kind, figures, remark and date be changed while it
 * is unposted. showRow loads the row into row_, which then serves as the reference for the save.
 * Changing and saving both pass through unpostedNow, which reads the posting flag from the
 * database again. The fields stay disabled until edit has passed that check. The update reports
 * its own outcome as well, since the row can change while the user is answering.
 */
#include "vouchers/stocktake/FrmPYKE.h"

#include "common/line_arithmetic.h"
#include "db/column_width.h"
#include "db/document_kinds.h"
#include "common/period_notice.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "vouchers/voucher_kind.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {

using platform::placeTwips;

namespace row_editor {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kPostedNoEdit = "对不起，当前盘点信息已经下账，不得进行修改！";
const char* const kNegative = "对不起，数量和金额不得为负数！";

// A figure box as the save reads it: the stored value while the box still
// shows it, else the number its text begins with (0 for none or an empty box).
std::optional<Money> figure(const QLineEdit* box, const QString& shown, Money stored) {
    // The caller passes the text the stored value was shown with. If a value has more digits than
    // its text, an untouched box still returns the full value. No result means the number is out
    // of range.
    const QString text = platform::boxText(box);
    if (text == shown) return stored;
    return common::cellFigure(text);
}

}  // namespace row_editor

FrmPYKE::FrmPYKE(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setObjectName(QStringLiteral("FrmPYKE"));
    setWindowTitle(row_editor::u("盘点信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5400, 4500);

    SpecialFrame1 = new QGroupBox(row_editor::u("盘点明细信息"), this);
    placeTwips(SpecialFrame1, 120, 90, 5160, 3600);
    const char* labels[8] = {"物资编码(&A)：", "物资名称(&B)：", "仓库名称(&C)：", "盘点形式(&D)：",
                             "数量(&F)：",     "金额(&G)：",     "盘点日期(&H)：", "备注(&J)："};
    for (int i = 0; i < 8; ++i)
        placeTwips(Label1.add(i, new QLabel(row_editor::u(labels[i]), SpecialFrame1)), 150, 300 + i * 390, 1300, 255);
    // Six text boxes share eight label rows; row 3 belongs to the kind options and row 6 to the
    // date. Box 3, the quantity, goes to row 4, with its top at 270 + 4 * 390 = 1830.
    const int boxRow[6] = {0, 1, 2, 4, 5, 7};
    for (int i = 0; i < 6; ++i) {
        auto* box = TB1.add(i, new QLineEdit(SpecialFrame1));
        placeTwips(box, 1500, 270 + boxRow[i] * 390, 3450, 285);
        Label1(boxRow[i])->setBuddy(box);
    }
    // Both options have the frame as parent, so Qt lets only one of them be checked.
    placeTwips(Option1.add(0, new QRadioButton(row_editor::u("盘盈"), SpecialFrame1)), 1500, 270 + 3 * 390, 1000, 285);
    placeTwips(Option1.add(1, new QRadioButton(row_editor::u("盘亏"), SpecialFrame1)), 2600, 270 + 3 * 390, 1000, 285);
    Label1(3)->setBuddy(Option1(0));
    DTP1 = new QDateEdit(SpecialFrame1);
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    placeTwips(DTP1, 1500, 270 + 6 * 390, 1800, 285);
    Label1(6)->setBuddy(DTP1);
    // The remark takes its PYK column's width.
    TB1(5)->setMaxLength(db::textColumnWidth(db::DatabaseKind::AccountSet, db::headTableOf(db::DocumentKind::Stocktake), QStringLiteral("BEI")));
    // Hidden holders of the row's id and posting flag. The save takes the id from row_, not from
    // this box.
    Text1 = new QLineEdit(this);
    Text1->hide();
    Check1 = new QCheckBox(this);
    Check1->hide();

    const char* buttons[3] = {"&Q 退 出", "&E 修 改", "&S 保 存"};
    for (int i = 0; i < 3; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(row_editor::u(buttons[i]), this));
        b->setAutoDefault(false);
        // Placed from right to left: quit at 4080, change at 2820 and save at 1560.
        placeTwips(b, 4080 - i * 1260, 3840, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        if (i == 0)
            reject();
        else if (i == 1)
            edit();
        else if (i == 2)
            save();
    });

    const std::pair<char16_t, QWidget*> focusKeys[] = {{u'A', TB1(0)}, {u'B', TB1(1)}, {u'C', TB1(2)}, {u'F', TB1(3)},
                                                       {u'G', TB1(4)}, {u'H', DTP1},   {u'J', TB1(5)}};
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);
    // Ctrl+D switches the kind, also while the options are disabled.
    keys().bind(QChar(u'D'), [this] { Option1(Option1(0)->isChecked() ? 1 : 0)->setChecked(true); });

    // Starts without a row; showRow has to be called before anything can be changed.
    load();
}

void FrmPYKE::load() {
    applySkin(session_.SkinFile);
    for (int i : TB1.indexes()) TB1(i)->clear();
    Text1->clear();
    Check1->setChecked(false);
    enableFields(false);
    // An empty row_ also makes unpostedNow refuse, in addition to the disabled buttons.
    row_.reset();
    // Without a row there is nothing to change or save.
    ImageButton1(1)->setEnabled(false);
    ImageButton1(2)->setEnabled(false);
}

void FrmPYKE::enableFields(bool on) {
    // Boxes 0 to 2 hold the material code, its name and the warehouse name. They stay disabled
    // even while editing, and the update does not carry them.
    for (int i : TB1.indexes()) TB1(i)->setEnabled(on && i >= 3);
    Option1(0)->setEnabled(on);
    Option1(1)->setEnabled(on);
    DTP1->setEnabled(on);
}

void FrmPYKE::showRow(qint64 id) {
    // Clearing first means that a failed load or a missing row leaves an empty, locked window
    // instead of the previous row.
    load();
    try {
        row_ = stocktake::loadRow(dbs_.AccountSetDatabase, id);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    if (!row_) return;
    Text1->setText(QString::number(row_->id));
    TB1(0)->setText(row_->code);
    TB1(1)->setText(row_->materialName);
    TB1(2)->setText(row_->warehouseName);
    // Any kind text other than the gain text is shown as a loss.
    Option1(row_->kind == stocktake::gainText() ? 0 : 1)->setChecked(true);
    TB1(3)->setText(formatQuantity(row_->quantity));
    TB1(4)->setText(formatAmount(row_->amount));
    TB1(5)->setText(row_->remark);
    DTP1->setDate(row_->date);
    Check1->setChecked(row_->posted);
    // Enabled only now that row_ is set, because the save dereferences it.
    ImageButton1(1)->setEnabled(true);
    ImageButton1(2)->setEnabled(true);
}

// True only if the row still exists and is unposted. No row gives a silent false, while a database
// error, a vanished row and a posted row each show a message first.
bool FrmPYKE::unpostedNow() {
    if (!row_) return false;
    // The flag as stored now, not as the list showed it.
    std::optional<stocktake::StoredRow> now;
    try {
        now = stocktake::loadRow(dbs_.AccountSetDatabase, row_->id);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return false;
    }
    if (!now) {
        platform::information(this, voucherKind(VoucherKind::Stocktake).messages.gone);
        return false;
    }
    // The hidden flag follows the fresh reading, whatever the result.
    Check1->setChecked(now->posted);
    if (now->posted) platform::information(this, row_editor::u(row_editor::kPostedNoEdit));
    return !now->posted;
}

void FrmPYKE::edit() {
    // The fields are opened only after the fresh check, so a posted row stays locked.
    if (!unpostedNow()) return;
    enableFields(true);
    platform::information(this, row_editor::u("您可以对盘点的形式和数量金额进行修改！"));
}

void FrmPYKE::save() {
    if (!unpostedNow()) return;
    // A figure left as shown keeps its stored value, so a save never rounds it.
    const std::optional<Money> quantity = row_editor::figure(TB1(3), formatQuantity(row_->quantity), row_->quantity);
    const std::optional<Money> amount = row_editor::figure(TB1(4), formatAmount(row_->amount), row_->amount);
    // This has to come before the sign test, which dereferences both figures.
    if (!quantity || !amount) {
        platform::information(this, common::outOfRangeText());
        return;
    }
    // A loss is expressed by the kind, not by a minus sign. A loss of 5 is entered as 5 with the
    // second option checked.
    if (quantity->isNegative() || amount->isNegative()) {
        platform::information(this, row_editor::u(row_editor::kNegative));
        return;
    }
    if (!platform::askYesNo(this, row_editor::u("您确认要保存盘点信息的修改吗？"))) return;
    const stocktake::RowEdit change{Option1(0)->isChecked() ? stocktake::gainText() : stocktake::lossText(), *quantity,
                                    *amount, platform::boxText(TB1(5)), DTP1->date()};
    // Declared outside the try block because the outcome is examined after it.
    stocktake::RowChange r;
    try {
        const stocktake::RowChangeResult result = stocktake::updateRow(dbs_.AccountSetDatabase, session_, row_->id, change);
        // A reported period takes precedence over the outcome and ends the save with its own
        // notice.
        if (result.storedPeriod) return common::showPeriodMoved(this, session_, *result.storedPeriod);
        r = result.outcome;
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    // Still possible after unpostedNow, because another workstation can post the row while the
    // question is open.
    if (r == stocktake::RowChange::Posted) {
        platform::information(this, row_editor::u(row_editor::kPostedNoEdit));
        return;
    }
    if (r == stocktake::RowChange::Gone) {
        platform::information(this, voucherKind(VoucherKind::Stocktake).messages.gone);
        return;
    }
    platform::information(this, row_editor::u("库存盘点信息修改保存完毕！"));
    // Listeners are told before the window closes, and only after a successful update.
    emit saved();
    accept();
}

}  // namespace vurn::vouchers
