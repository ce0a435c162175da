/*
 * Builds one entry window for either return kind from a description that supplies its captions,
 * columns and pickers. The constructor lays out the numbered controls and ties them to head
 * columns. The chosen kind lives in kindText_, written by the option buttons, resetKind() and
 * showHead(), and read when the head is collected. The two further numbers sit in text boxes or
 * combo boxes, and extraText() hides that difference from saving and printing. A save passes only
 * once the number, the partner code and the warehouse code are filled.
 */
#include "vouchers/purchasereturn/return_entry.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "db/connection.h"
#include "masterdata/places/place_pickers.h"
#include "platform/ctrl_keys.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {
namespace {

using platform::placeTwips;

// The add state's refusal of a blank number, which still ends like a save
// (the kind options locked, the list reloaded).
const QString kNumberEmptyOnAdd = QStringLiteral("对不起，请输入凭单编号");
const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");

// Row tops of the head, in twips.
constexpr int kRow1 = 600;
constexpr int kRow2 = 960;
constexpr int kRow3 = 1320;
constexpr int kRow4 = 1680;
constexpr int kGridTop = 2190;
constexpr int kRow5 = 4500;
constexpr int kRow6 = 4860;
constexpr int kButtons = 5300;

}  // namespace

// The base class is constructed before desc_, so it must take the kind from the parameter and not
// from the member. The description is copied into desc_, so the caller's object need not outlive
// the window.
ReturnEntryWindow::ReturnEntryWindow(Session& session, db::Databases& databases,
                                     const ReturnEntryDescription& description, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(description.kind), parent), desc_(description) {
    setWindowTitle(desc_.caption);
    setFixedTwipsSize(10700, 5950);

    addHeading(desc_.heading, 3600, 3500)->setAlignment(Qt::AlignCenter);

    // A field label; its underlined letter moves the focus to its buddy.
    auto label = [this](int i, const QString& caption, int left, int top, int width = 1300) {
        return addLabel(i, caption, left, top, width);
    };
    auto buddy = [this](QLabel* l, QWidget* w) {
        l->setBuddy(w);
        // A caption without an underlined letter yields a null key. The buddy link is then still
        // set, but no shortcut is bound.
        if (const QChar key = platform::CtrlKeys::mnemonic(l->text()); !key.isNull()) keys().bindFocus(key, w);
    };

    // Row 1: number and date.
    buddy(label(0, QStringLiteral("凭单编号(&N)："), 270, kRow1), addBox(0, 1600, kRow1, 1900));
    addDatePicker(8000, kRow1);
    buddy(label(1, desc_.dateLabel, 6700, kRow1), DTP1);

    // Row 2: manual number and the kinds.
    buddy(label(12, desc_.manualLabel, 270, kRow2), addBox(1, 1600, kRow2, 1900));
    label(13, desc_.kindLabel, 3700, kRow2, 1000);
    const int optionLeft[] = {4700, 5950, 7200, 8900};
    const int optionWidth[] = {1250, 1250, 1700, 1250};
    for (int i = 0; i < 4; ++i) {
        auto* o = Option1.add(i, new QRadioButton(desc_.kindCaptions[size_t(i)], this));
        placeTwips(o, optionLeft[i], kRow2, optionWidth[i], 285);
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button switched off as well as for the one switched on, so
            // only the "on" signal may write kindText_. Button i stands for subKinds[i], which
            // means the description's captions must follow the order of the kind's sub-kinds.
            if (on) kindText_ = kind().subKinds[size_t(i)].text;
        });
        keys().bind(platform::CtrlKeys::mnemonic(o->text()), o);
    }

    // Row 3: partner and warehouse, their codes hidden beside their names.
    addBox(2, 0, 0, 0)->hide();
    buddy(label(3, desc_.partnerLabel, 270, kRow3), addBox(6, 1600, kRow3, 2300));
    addBox(7, 0, 0, 0)->hide();
    buddy(label(9, desc_.warehouseLabel, 4300, kRow3), addBox(8, 5600, kRow3, 1700));
    addPickerButton(9, TB1(6));
    addPickerButton(10, TB1(8));
    // The names are read-only so that typing cannot make a name differ from the code in its hidden
    // box.
    TB1(6)->setReadOnly(true);
    TB1(8)->setReadOnly(true);
    if (desc_.provisionalBox) {
        auto* provisional = Check1.add(1, new QCheckBox(QStringLiteral("暂估到货"), this));
        placeTwips(provisional, 7700, kRow3, 1100, 285);
        provisional->setEnabled(false);
    }
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 8900, kRow3, 1100, 285);
    Check1(0)->setEnabled(false);

    // Row 4: the two further numbers, then the book currency.
    const int extraLeft[] = {1600, 5600};
    const int extraWidth[] = {2300, 1700};
    // For i = 0 this makes label 10 and box TB1(9), for i = 1 label 11 and box TB1(10). The text
    // boxes are created even when combo boxes replace them, so the TB1 numbering is the same for
    // both kinds.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = label(10 + i, desc_.extraLabels[size_t(i)], i == 0 ? 270 : 4300, kRow4);
        QLineEdit* e = addBox(9 + i, extraLeft[i], kRow4, extraWidth[i]);
        if (!desc_.extraCombos) {
            buddy(l, e);
            continue;
        }
        // The numbers are combo boxes here; the text boxes stay, unused and hidden.
        e->hide();
        auto* c = CB1.add(i, new QComboBox(this));
        c->setEditable(true);
        // A typed number stays in the edit field and is not added to the list; the list holds
        // stored values alone.
        c->setInsertPolicy(QComboBox::NoInsert);
        placeTwips(c, extraLeft[i], kRow4, extraWidth[i], 285);
        buddy(l, c);
    }
    addCurrency(7700, kRow4 + 30);

    placeTwips(MFG1, 270, kGridTop, 10155, 2205);

    label(6, QStringLiteral("人民币（大写）："), 270, kRow5)->setBuddy(addBox(5, 1600, kRow5, 7000));
    label(5, QString(), 8900, kRow5, 1400);
    label(8, QStringLiteral("[凭单最多支持6行]"), 270, kRow6, 2200);
    buddy(label(7, QStringLiteral("审核人(&H)："), 3700, kRow6), addBox(4, 5000, kRow6, 1500));
    buddy(label(4, QStringLiteral("制单人(&Z)："), 6700, kRow6), addBox(3, 8000, kRow6, 1500));

    placeButtons(270, kButtons, {Add, Save, Edit, Delete, DeleteLine, Print, Quit}, 1450);

    std::vector<QWidget*> more{ImageButton1(9), ImageButton1(10)};
    // Without combo boxes CB1 has no indexes, and only the two picker buttons are passed on.
    for (int i : CB1.indexes()) more.push_back(CB1(i));
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {2, desc_.partnerColumn, desc_.partnerTable, 6},
                  {7, QStringLiteral("CBH"), QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")}},
                 HeadText::TrimmedButCodes);
    setRoles(headRoles(10, more));

    finishLoading();
}

// The order matters: checking option 0 can fire its toggled handler, which writes the first
// sub-kind's text, so the default text is assigned afterwards and stands. The assignment is also
// needed when option 0 was already checked, because no signal comes then.
void ReturnEntryWindow::resetKind() {
    if (Check1.contains(1)) Check1(1)->setChecked(false);
    Option1(0)->setChecked(true);
    kindText_ = kind().defaultKindText();
    fillExtraLists();
}

void ReturnEntryWindow::enableKinds(bool on) {
    for (int i = 0; i < 4; ++i) Option1(i)->setEnabled(on);
}

// Does nothing for a kind with text boxes, as CB1 is then empty. Each combo box is read on its
// own: if one read fails the user is warned, and that box keeps the values gathered so far while
// the loop goes on.
void ReturnEntryWindow::fillExtraLists() {
    for (int i : CB1.indexes()) {
        QComboBox* c = CB1(i);
        c->clear();
        c->setEditText(QString());
        // The column comes from the kind's description, never from text.
        QStringList values;
        try {
            // A NULL counts as the empty text, which sorts before every other.
            for (const QString& stored : StoredTexts(dbs_.AccountSetDatabase, kind().headTable, desc_.extraColumns[size_t(i)])) {
                if (!stored.isEmpty()) values << stored;
                else if (values.isEmpty() || !values.front().isEmpty()) values.prepend(QString());
            }
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
        }
        c->addItems(values);
        // Filling an empty combo box makes Qt select its first item, so the selection and the edit
        // text are reset to leave the box blank.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

QString ReturnEntryWindow::extraText(int i) const {
    return desc_.extraCombos ? platform::boxText(CB1(i)) : platform::boxText(TB1(9 + i));
}

// The entries set here replace any the base class stored under the same column names.
Fields ReturnEntryWindow::headFields() const {
    Fields f = VoucherEntryWindow::headFields();
    f[QStringLiteral("ZL")] = kindText_;
    for (size_t i = 0; i < 2; ++i) f[desc_.extraColumns[i]] = extraText(int(i));
    return f;
}

void ReturnEntryWindow::showHead(const Fields& head) {
    // A kind outside the four leaves the first one.
    const std::vector<SubKind>& subs = kind().subKinds;
    // There is no early exit, so if two sub-kinds had the same text the later one would win. The
    // list must have at least one entry, since index 0 is used when nothing matches.
    size_t kindIndex = 0;
    for (size_t i = 0; i < subs.size(); ++i)
        if (subs[i].text == textOf(head, QStringLiteral("ZL"))) kindIndex = i;
    Option1(int(kindIndex))->setChecked(true);
    // Set directly because checking an option that is already checked sends no signal. For an
    // unknown stored kind it now holds the first sub-kind's text, not the stored one.
    kindText_ = subs[kindIndex].text;

    // Texts show without their blanks; an empty (NULL) column as an empty box.
    const auto text = [&head](const QString& column) { return common::trimBlanks(textOf(head, column)); };
    VoucherEntryWindow::showHead(head);
    for (int i = 0; i < 2; ++i) {
        const QString value = text(desc_.extraColumns[size_t(i)]);
        if (desc_.extraCombos)
            CB1(i)->setEditText(value);
        else
            TB1(9 + i)->setText(value);
    }
}

// Stops at the first missing entry, in the order number, partner, warehouse. The partner and
// warehouse tests look at the hidden code boxes 2 and 7, not at the names shown.
bool ReturnEntryWindow::checkBeforeSave() {
    if (state() == EntryState::Add && isBlank(TB1(0))) {
        platform::information(this, kNumberEmptyOnAdd);
        enableKinds(false);
        emit listReloadRequested();
        return false;
    }
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    if (refuse(isBlank(TB1(2)), desc_.partnerEmpty)) return false;
    return !refuse(isBlank(TB1(7)), kWarehouseEmpty);
}

// The first further number always goes to contractNumber and the second to invoiceNumber, whatever
// the description's labels call them.
prints::VoucherPrintHead ReturnEntryWindow::printHead() const {
    prints::VoucherPrintHead h = VoucherEntryWindow::printHead();
    h.contractNumber = extraText(0);
    h.invoiceNumber = extraText(1);
    return h;
}

void ReturnEntryWindow::pickerClicked(int index) {
    if (index == 9) {
        writePicked(pickPartner(), 2, 6);
    } else if (index == 10) {
        writePicked(masterdata::pickWarehouse(this, session_, dbs_, desc_.warehouse), 7, 8);
    }
}

}  // namespace vurn::vouchers
