/*
 * Runs the payment query for suppliers and the receipt query for units from one dialog, with side_
 * choosing the wording, the picker and the data. Two frames on the same spot hold the summary and
 * the detail conditions, and chooseQuery() shows one of them. query() follows the checked option,
 * gathers the conditions of that frame, refuses a bad period and opens a result window. The
 * control arrays are shared by both frames, so their index ranges decide which box belongs to
 * which query.
 */
#include "queries/FrmWZCXFK.h"

#include "masterdata/pickers/pickers.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "queries/FrmWZCXFKHZ.h"
#include "queries/FrmWZCXJG.h"
#include "platform/text_boxes.h"

namespace vurn::queries {

using platform::placeTwips;

namespace {

constexpr int kFrameTop = 480;

}  // namespace

// Builds the controls before load(), which fills the combo boxes and period frames and then picks
// the summary. Key bindings and handlers refer to controls by index, so a changed index must be
// followed through cancel() and the two condition methods.
FrmWZCXFK::FrmWZCXFK(Session& session, db::Databases& databases, PartnerSide side, QWidget* parent,
                     const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), side_(side), today_(today) {
    const bool s = side == PartnerSide::Supplier;
    setObjectName(s ? QStringLiteral("FrmWZCXFK") : QStringLiteral("FrmWZCXSK"));
    setWindowTitle(s ? QStringLiteral("付款情况查询 [汇总/明细]") : QStringLiteral("收款情况查询 [汇总/明细]"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(8520, 4860);

    Option1.add(0, new QRadioButton(s ? QStringLiteral("付款情况汇总查询") : QStringLiteral("收款情况汇总查询"), this));
    placeTwips(Option1(0), 240, 120, 2400, 255);
    Option1.add(1, new QRadioButton(s ? QStringLiteral("付款情况明细查询") : QStringLiteral("收款情况明细查询"), this));
    placeTwips(Option1(1), 2880, 120, 2400, 255);

    HZ = new QGroupBox(QStringLiteral("汇总查询条件"), this);
    MX = new QGroupBox(QStringLiteral("明细查询条件"), this);
    HZ->setObjectName(QStringLiteral("HZ"));
    MX->setObjectName(QStringLiteral("MX"));
    for (QGroupBox* f : {HZ, MX}) placeTwips(f, 120, kFrameTop, 6915, 4260);

    // Adds a label and its box as a pair and links them as buddies. The box starts where the label
    // ends: left 180 and label width 1900 put it at 2080. Label and box indexes are passed
    // separately because they drift apart in the detail frame.
    auto row = [this](QGroupBox* frame, int index, int labelIndex, const QString& label, int left, int top,
                      int labelWidth, int boxWidth) {
        auto* l = Label2.add(labelIndex, new QLabel(label, frame));
        placeTwips(l, left, top + 30, labelWidth, 255);
        auto* box = TB1.add(index, new QLineEdit(frame));
        placeTwips(box, left + labelWidth, top, boxWidth, 300);
        l->setBuddy(box);
        return box;
    };
    // The summary frame.
    row(HZ, 0, 0, s ? QStringLiteral("供方编码(&A)：") : QStringLiteral("领料单位编码(&A)："), 180, 360, 1900, 2300);
    row(HZ, 1, 1, s ? QStringLiteral("供方名称(&B)：") : QStringLiteral("领料单位(&B)："), 180, 780, 1900, 2300);
    row(HZ, 2, 2, s ? QStringLiteral("供方简称(&D)：") : QStringLiteral("领料单位简称(&D)："), 180, 1200, 1900, 2300);
    IB1.add(0, new QPushButton(QStringLiteral("…"), HZ));
    placeTwips(IB1(0), 4440, 780, 375, 300);
    IB1(0)->setAutoDefault(false);
    // The numbers are the places this period frame takes in the shared arrays: options 2 to 4,
    // combo boxes 1 and 2, dates 0 and 1. They must not collide with those of the detail frame.
    summaryPeriod_ = std::make_unique<prints::PeriodFrame>(HZ, prints::queryPeriodLayout(180, 1680),
                                                             prints::PeriodFrameIndexes{2, 3, 4, 1, 2, 0, 1},
                                                             Option1, CB1, DTP1);

    // The detail frame: two columns of five boxes.
    const char* const leftLabels[] = {"凭单编号(&E)：", "手工编号(&G)：", s ? "供方名称(&H)：" : "领料单位(&H)：",
                                      "仓库名称(&I)："};
    const char* const rightLabels[] = {"物资编码(&K)：", "物资名称(&L)：", "物资规格(&M)：", "物资品牌(&N)："};
    // Each pass adds one row to both columns. For i = 2 the top is 300 + 780 = 1080, and the boxes
    // are 5 (partner name) and 9 (size) with labels 5 and 10. Labels 7 and 12 stay free for the
    // combo boxes.
    for (int i = 0; i < 4; ++i) {
        row(MX, 3 + i, 3 + i, QString::fromUtf8(leftLabels[i]), 120, 300 + 390 * i, 1350, 1950);
        row(MX, 7 + i, 8 + i, QString::fromUtf8(rightLabels[i]), 3480, 300 + 390 * i, 1350, 1950);
    }
    // Both combo boxes form the fifth row, at 300 + 390 * 4 = 1860, under the four rows of text
    // boxes.
    auto combo = [this](int labelIndex, int index, const QString& label, int left) {
        auto* l = Label2.add(labelIndex, new QLabel(label, MX));
        placeTwips(l, left, 300 + 390 * 4 + 30, 1350, 255);
        auto* box = CB1.add(index, new QComboBox(MX));
        // A typed kind is passed on as it stands and never joins the list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        placeTwips(box, left + 1350, 300 + 390 * 4, 1950, 300);
        l->setBuddy(box);
    };
    // Labels 3 to 12 run down the left column, then the right.
    combo(7, 5, QStringLiteral("付款形式(&J)："), 120);
    combo(12, 0, QStringLiteral("所属账类(&O)："), 3480);
    // The options are handed over in descending order here, 7, 6, 5, unlike the summary's 2, 3, 4.
    // Ask the period frame for the chosen mode instead of working it out from an option index.
    detailPeriod_ = std::make_unique<prints::PeriodFrame>(MX, prints::queryPeriodLayout(120, 2280),
                                                            prints::PeriodFrameIndexes{7, 6, 5, 3, 4, 2, 3},
                                                            Option1, CB1, DTP1);

    auto button = [this](int i, const QString& caption, int top) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, 7200, top, 1155, 465);
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("&F 查 询"), 1500);
    button(1, QStringLiteral("&C 取 消"), 2040);
    button(0, QStringLiteral("&Q 退 出"), 2580);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else if (i == 1) cancel();
        else if (i == 2) query();
    });
    // Option1 also contains the date options 2 to 7. Without this test a click on one of them
    // would reach chooseQuery() and hide both frames.
    Option1.onClicked([this](int i) {
        if (i == 0 || i == 1) chooseQuery(i);
    });
    IB1.onClicked([this](int) { pickPartner(); });

    // The letters of the boxes act only while their frame shows.
    const std::pair<char16_t, int> summaryKeys[] = {{u'A', 0}, {u'B', 1}, {u'D', 2}};
    // The copy "box = box" is needed because before C++20 a lambda cannot capture a structured
    // binding directly.
    for (const auto& [letter, box] : summaryKeys) keys().bind(QChar(letter), [this, box = box] { focusIf(HZ, TB1(box)); });
    const std::pair<char16_t, int> detailKeys[] = {{u'E', 3}, {u'G', 4}, {u'H', 5}, {u'I', 6},
                                                   {u'K', 7}, {u'L', 8}, {u'M', 9}, {u'N', 10}};
    for (const auto& [letter, box] : detailKeys) keys().bind(QChar(letter), [this, box = box] { focusIf(MX, TB1(box)); });
    keys().bind(u'J', [this] { focusIf(MX, CB1(5)); });
    keys().bind(u'O', [this] { focusIf(MX, CB1(0)); });
    load();
}

// The period frames and the payment kinds are loaded in separate try blocks, so an error in the
// first is shown and the kinds are still read. Whatever fails, the dialog ends up on the summary
// query.
void FrmWZCXFK::load() {
    applySkin(session_.SkinFile);
    CB1(0)->clear();
    CB1(0)->addItems(paymentDetailKinds(side_));
    CB1(0)->setCurrentIndex(0);
    try {
        summaryPeriod_->load(dbs_.AccountSetDatabase, session_.CurMonth, today_);
        detailPeriod_->load(dbs_.AccountSetDatabase, session_.CurMonth, today_);
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    CB1(5)->clear();
    // Added before the database is read, so index 0 exists and can be selected even when the query
    // fails.
    CB1(5)->addItem(allPaymentKindsText());
    try {
        db::Statement kinds(dbs_.AccountSetDatabase, QStringLiteral("SELECT MC FROM FKLB ORDER BY BH, ID"));
        kinds.exec();
        while (kinds.next()) CB1(5)->addItem(kinds.text(0));
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
    CB1(5)->setCurrentIndex(0);
    chooseQuery(0);
}

// Also called from load(), so it checks the option itself. Qt sends no click signal for
// setChecked(), hence this does not run twice.
void FrmWZCXFK::chooseQuery(int option) {
    Option1(option)->setChecked(true);
    HZ->setVisible(option == 0);
    MX->setVisible(option == 1);
}

void FrmWZCXFK::focusIf(QGroupBox* frame, QWidget* box) {
    // isHidden() tells whether the frame itself was hidden, which holds even while the whole
    // dialog is not yet on screen; isVisible() would be false for both frames then.
    if (frame->isHidden()) return;
    if (box->isEnabled()) box->setFocus(Qt::ShortcutFocusReason);
}

// Only the frame of the checked query is reset; the conditions typed in the other one stay for a
// later switch.
void FrmWZCXFK::cancel() {
    if (Option1(0)->isChecked()) {
        for (int i = 0; i <= 2; ++i) TB1(i)->clear();
        summaryPeriod_->choose(prints::DateMode::All);
    } else {
        for (int i = 3; i <= 10; ++i) TB1(i)->clear();
        detailPeriod_->choose(prints::DateMode::All);
    }
}

// Fills the three summary boxes at once, so code, name and short name come from the same partner.
// Closing the picker without a choice changes nothing.
void FrmWZCXFK::pickPartner() {
    std::optional<masterdata::PickedPartner> p =
        side_ == PartnerSide::Supplier
            ? masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::PaymentSummaryQuery)
            : masterdata::pickUnit(this, session_, dbs_, masterdata::UnitRequest::ReceiptSummaryQuery);
    if (!p) return;
    TB1(0)->setText(p->code);
    TB1(1)->setText(p->name);
    TB1(2)->setText(p->shortName);
}

PaymentSummaryConditions FrmWZCXFK::summaryConditions() const {
    return {platform::boxText(TB1(0)), platform::boxText(TB1(1)), platform::boxText(TB1(2)), summaryPeriod_->period()};
}

// The kind in CB1(0) is not among these conditions; runDetail() passes it on separately.
PaymentDetailConditions FrmWZCXFK::detailConditions() const {
    PaymentDetailConditions k;
    k.voucherNumber = platform::boxText(TB1(3));
    k.manualNumber = platform::boxText(TB1(4));
    k.partnerName = platform::boxText(TB1(5));
    k.warehouseName = platform::boxText(TB1(6));
    k.materialCode = platform::boxText(TB1(7));
    k.materialName = platform::boxText(TB1(8));
    k.size = platform::boxText(TB1(9));
    k.brand = platform::boxText(TB1(10));
    k.paymentKind = platform::boxText(CB1(5));
    k.period = detailPeriod_->period();
    return k;
}

bool FrmWZCXFK::query() { return Option1(0)->isChecked() ? runSummary() : runDetail(); }

// Reads all rows before the result window is built, so a database error or a money overflow ends
// in a message and never in a partly filled summary.
bool FrmWZCXFK::runSummary() {
    const PaymentSummaryConditions k = summaryConditions();
    if (const auto refusal = refuseYearMonth(k.period)) {
        platform::information(this, *refusal);
        return false;
    }
    std::vector<PaymentSummaryRow> rows;
    try {
        // Declared inside the try block so that it is destroyed before a handler runs; the error
        // message then appears without the busy cursor.
        platform::BusyCursor busy;
        rows = PaymentSummary(dbs_.AccountSetDatabase, side_, k);
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
        return false;
    } catch (const MoneyOverflow&) {
        platform::showError(this, moneyOutOfRangeText());
        return false;
    }
    // Lives on the stack for this one query: showModal() holds it open, and it is gone when the
    // method returns.
    FrmWZCXFKHZ result(session_, this);
    result.SpecialFrame1->setTitle(paymentSummaryCaption(side_, k));
    result.showRows(side_, rows);
    platform::showModal(&result);
    return true;
}

// Unlike the summary, an incomplete read still opens the window. Rows go straight into its grid,
// and the window itself reports that the list is incomplete and why.
bool FrmWZCXFK::runDetail() {
    const PaymentDetailConditions k = detailConditions();
    if (const auto refusal = refuseYearMonth(k.period)) {
        platform::information(this, *refusal);
        return false;
    }
    FrmWZCXJG result(session_, dbs_, this);
    // The columns must be set before the rows are appended, since the sources deliver cells for
    // this side's layout.
    result.MFG1->rows().setColumns(paymentDetailColumns(side_));
    {
        // The enclosing block ends the busy cursor before the modal window opens.
        platform::BusyCursor busy;
        result.appendRows(dbs_.AccountSetDatabase,
                          paymentDetailSources(dbs_.AccountSetDatabase.engine(), side_, platform::boxText(CB1(0)), k));
    }
    result.setCaption(side_ == PartnerSide::Supplier ? QStringLiteral("付款明细查询结果")
                                                     : QStringLiteral("收款明细查询结果"));
    result.ImageButton1(1)->setVisible(false);
    platform::showModal(&result);
    return true;
}

}  // namespace vurn::queries
