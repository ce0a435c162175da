/*
 * Runs the item editor: two pages on one spot, switched by a side bar, over eleven numbered boxes
 * and two check boxes. For an edit, fill() has to load the stored item first; for an add, Text1 to
 * Text3 have to hold the parent key, level and parent code. save() chooses the path by
 * ItemEditMode, and both paths check the texts, test the figures' range, collect a CatalogueItem
 * through typedItem(), write it and refill the catalogue list.
 */
#include "masterdata/catalogue/FrmLBMXADD.h"

#include "common/line_arithmetic.h"
#include "common/text.h"
#include "masterdata/catalogue/FrmGGXZ.h"
#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/master_write.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

namespace item_editor {

const QString kBasicTool = QStringLiteral("基本信息");
const QString kAuxiliaryTool = QStringLiteral("辅助信息");

// Box, label, column of WZLB whose width limits the box (none for figures).
struct Field {
    const char* label;
    const char* column;
};
// The position in this table is the box number in TB1, and the rest of the class addresses boxes
// by that number. An entry without a column gets no width limit from the database.
const Field kFields[] = {
    {"物资编码(&N)：", nullptr}, {"物资名称(&M)：", "WZMC"}, {"物资规格(&G)：", "WZGG"},
    {"常用单位(&T)：", "DW"},    {"记账单位(&D)：", "JZDW"}, {"转换系数(&X)：", nullptr},
    {"物资产地(&C)：", "CD"},    {"物资品牌(&P)：", "PP"},   {"参考单价(&J)：", nullptr},
    {"库存最大数量(&A)：", nullptr}, {"库存最小数量(&I)：", nullptr},
};
// Ctrl + these letters put the cursor into the basic page's boxes 0 to 8.
const char kBasicKeys[] = "NMGTDXCPJ";

}  // namespace item_editor

FrmLBMXADD::FrmLBMXADD(Session& session, db::Databases& databases, FrmLB* catalogue, QWidget* parent)
    : CatalogueEditor(parent), session_(session), dbs_(databases), catalogue_(catalogue) {
    using item_editor::kFields;
    setWindowTitle(QStringLiteral("添加物资明细"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(8160, 3030);

    ActiveBar = new platform::ShortcutBar(this);
    placeTwips(ActiveBar, 60, 60, 1380, 2910);

    JB = new QGroupBox(QStringLiteral("物资基本信息"), this);
    placeTwips(JB, 1500, 0, 6600, 2430);
    FZ = new QGroupBox(QStringLiteral("物资辅助信息"), this);
    placeTwips(FZ, 1500, 0, 6600, 2430);

    // Puts one label and its box on a page: the box starts 1500 to the right of the label and the
    // label sits 30 lower. With left 120 and top 1050 the box lands at 1620, 1050.
    auto field = [this](int i, QGroupBox* frame, int left, int top, int boxWidth) {
        Label1.add(i, new QLabel(QString::fromUtf8(item_editor::kFields[i].label), frame));
        placeTwips(Label1(i), left, top + 30, 1500, 255);
        TB1.add(i, new QLineEdit(frame));
        placeTwips(TB1(i), left + 1500, top, boxWidth, 300);
        Label1(i)->setBuddy(TB1(i));
        if (const char* column = item_editor::kFields[i].column)
            platform::limitToColumn(TB1(i), db::DatabaseKind::Common, QStringLiteral("WZLB"), QLatin1String(column));
    };
    // Basic page: code to accounting unit on the left, factor to price on the right.
    for (int i = 0; i <= 4; ++i) field(i, JB, 120, 270 + i * 390, 1560);
    // The right column starts again at the top, so box 5 stands at 270 and box 8 at 270 + 3 * 390
    // = 1440.
    for (int i = 5; i <= 8; ++i) field(i, JB, 3360, 270 + (i - 5) * 390, 1560);
    // The palette's button stands at the end of the size-and-model box, clear
    // of the label beside it.
    IB2 = new QPushButton(QStringLiteral("…"), JB);
    // Replaces the width that field() gave box 2. The box shrinks from 1560 to 1290 and the button
    // fills 2910 to 3180, which ends before the right column's labels at 3360.
    placeTwips(TB1(2), 1620, 1050, 1560 - 270, 300);
    placeTwips(IB2, 1620 + 1560 - 270, 1050, 270, 300);
    IB2->setAutoDefault(false);
    connect(IB2, &QPushButton::clicked, this, &FrmLBMXADD::openPalette);
    auto* hint = new QLabel(QStringLiteral("[常用单位=记账单位 X 转换系数]"), JB);
    placeTwips(hint, 3360, 1890, 3060, 255);
    TB1(5)->setAlignment(Qt::AlignRight);

    // Auxiliary page: the stock limits and the two flags.
    field(9, FZ, 120, 300, 1800);
    field(10, FZ, 120, 720, 1800);
    TB1(9)->setAlignment(Qt::AlignRight);
    TB1(10)->setAlignment(Qt::AlignRight);
    Check1.add(0, new QCheckBox(QStringLiteral("是否合格(&H)"), FZ));
    placeTwips(Check1(0), 3840, 330, 1800, 285);
    Check1.add(1, new QCheckBox(QStringLiteral("是否重要(&Z)"), FZ));
    placeTwips(Check1(1), 3840, 750, 1800, 285);

    addSaveAndQuit(5460, 2505, 6780, 2505);

    // The boxes' keys work on their own page only: a hidden box takes no focus.
    for (int i = 0; i <= 8; ++i) keys().bindFocus(QChar::fromLatin1(item_editor::kBasicKeys[i]), TB1(i));
    keys().bindFocus(u'A', TB1(9));
    keys().bindFocus(u'I', TB1(10));
    // Unlike the focus keys, toggle() changes the check box without asking which page is shown.
    keys().bind(u'H', [this] { toggle(0); });
    keys().bind(u'Z', [this] { toggle(1); });

    // The design values.
    TB1(5)->setText(QStringLiteral("1.000"));
    TB1(9)->setText(QStringLiteral("9999.0000"));
    TB1(10)->setText(QStringLiteral("0.0000"));

    applySkin(session_.SkinFile);
    AddTools();
    AddShortcutBand();
    platform::finishShortcutBand(*ActiveBar);
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this, &FrmLBMXADD::toolClicked);
    // Comes after AddTools() because it marks one of the tools added there. It also hides one of
    // the two frames, which have lain on top of each other until now.
    showBasicPage();
}

void FrmLBMXADD::AddTools() {
    platform::addShortcutTools(*ActiveBar, {{0, item_editor::kBasicTool, QStringLiteral("BM.GIF")},
                                            {1, item_editor::kAuxiliaryTool, QStringLiteral("BWB.GIF")}});
}

void FrmLBMXADD::AddShortcutBand() { platform::addShortcutBand(*ActiveBar, QStringLiteral("物资信息")); }

// Tools are recognised by their caption, so the text shown on the bar is also the key. Both sides
// use the same constants; a caption changed in one place alone would leave its tool without
// effect.
void FrmLBMXADD::toolClicked(const platform::ShortcutTool& tool) {
    if (tool.caption == item_editor::kBasicTool) showBasicPage();
    else if (tool.caption == item_editor::kAuxiliaryTool) showAuxiliaryPage();
}

// Both frames cover the same rectangle, so one is hidden before the other is shown.
void FrmLBMXADD::showBasicPage() {
    FZ->hide();
    JB->show();
    ActiveBar->markTool(item_editor::kBasicTool);
}

void FrmLBMXADD::showAuxiliaryPage() {
    JB->hide();
    FZ->show();
    ActiveBar->markTool(item_editor::kAuxiliaryTool);
}

void FrmLBMXADD::toggle(int check) { Check1(check)->setChecked(!Check1(check)->isChecked()); }

void FrmLBMXADD::REFLBLV() {
    if (catalogue_) catalogue_->LVREF();
}

void FrmLBMXADD::openPalette() {
    FrmGGXZ palette(session_, TB1(2), this);
    platform::showModal(&palette);
}

// Loads a stored item for editing and remembers its ID in rowId for saveEdit(). Parent key, level
// and the item's own short code are not taken over, because updateItem() does not write them.
void FrmLBMXADD::fill(const CatalogueItem& it) {
    const auto trimmed = [](const QString& s) { return common::trimBlanks(s); };
    rowId = it.id;
    // The box shows the full code here, parent code included, which can be longer than a limit set
    // for one level's part. QLineEdit cuts a text that exceeds its maximum length, so the limit is
    // raised before the text is set.
    TB1(0)->setMaxLength(32767);
    TB1(0)->setText(trimmed(it.code));
    TB1(1)->setText(trimmed(it.name));
    TB1(2)->setText(trimmed(it.spec));
    TB1(3)->setText(trimmed(it.unit));
    TB1(4)->setText(trimmed(it.accountingUnit));
    TB1(5)->setText(formatPrice(it.factor));
    TB1(6)->setText(trimmed(it.origin));
    TB1(7)->setText(trimmed(it.brand));
    TB1(8)->setText(formatPrice(it.price));
    TB1(9)->setText(formatQuantity(it.maxQuantity));
    TB1(10)->setText(formatQuantity(it.minQuantity));
    Check1(0)->setChecked(it.qualified);
    Check1(1)->setChecked(it.important);
    // An edit does not change the code, so the box is closed to typing.
    TB1(0)->setEnabled(false);
}

// Collects what both kinds of save share; ID, codes, parent key and level are left for the caller
// to set. A figure that typedFigure() rejects would silently become Money() here, which is why
// both callers run refuseFigureBeyondRange() first.
CatalogueItem FrmLBMXADD::typedItem() const {
    CatalogueItem it;
    it.name = platform::boxText(TB1(1));
    it.spec = platform::boxText(TB1(2));
    it.unit = platform::boxText(TB1(3));
    it.accountingUnit = platform::boxText(TB1(4));
    it.factor = typedFigure(platform::boxText(TB1(5))).value_or(Money());
    it.origin = platform::boxText(TB1(6));
    it.brand = platform::boxText(TB1(7));
    it.price = typedFigure(platform::boxText(TB1(8))).value_or(Money());
    it.maxQuantity = typedFigure(platform::boxText(TB1(9))).value_or(Money());
    it.minQuantity = typedFigure(platform::boxText(TB1(10))).value_or(Money());
    it.qualified = Check1(0)->isChecked();
    it.important = Check1(1)->isChecked();
    return it;
}

bool FrmLBMXADD::refuseFigureBeyondRange() {
    // These are the four boxes that hold figures: factor, price, maximum and minimum. The first
    // one rejected is reported and the rest wait for the next save.
    for (int box : {5, 8, 9, 10}) {
        if (typedFigure(platform::boxText(TB1(box)))) continue;
        // The box's caption without its key and colon names the figure.
        QString what = QString::fromUtf8(item_editor::kFields[box].label);
        // Cuts the label at its bracket: "转换系数(&X)：" becomes "转换系数".
        what.truncate(what.indexOf(u'('));
        platform::information(this, common::figureOutOfRangeText(what));
        // The page is changed before the focus is set, because boxes 9 and 10 live on the
        // auxiliary page and a hidden box cannot take the cursor.
        if (box >= 9) showAuxiliaryPage();
        else showBasicPage();
        TB1(box)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Suits boxes 0 to 8 alone, since it brings up the basic page before setting the focus.
void FrmLBMXADD::refuse(const QString& message, int box) {
    platform::information(this, message);
    showBasicPage();
    TB1(box)->setFocus(Qt::OtherFocusReason);
}

void FrmLBMXADD::save() {
    try {
        if (ItemEditMode == 0) saveNew();
        else if (ItemEditMode == 1) saveEdit();
    } catch (const db::DbError& e) {
        // Database errors that the two save paths do not handle themselves end here; the dialog
        // stays open with what was typed.
        platform::information(this, e.userText());
    }
}

void FrmLBMXADD::saveNew() {
    // The code is kept trimmed, so the list, the editor and the flags find
    // the item by the code they show.
    const QString code = common::trimBlanks(platform::boxText(TB1(0)));
    if (code.isEmpty() || common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        refuse(QStringLiteral("对不起，请将物资的编码和名称输入完整！"), 0);
        return;
    }
    if (refuseFigureBeyondRange()) return;
    const QString existsText = QStringLiteral("对不起，物资编码 [") + code + QStringLiteral("] 已经存在，请重新录入！");
    CatalogueItem it = typedItem();
    it.localCode = code;
    // The stored code is the parent's code followed by the typed part: under "01" a typed "003"
    // becomes "01003". The typed part is kept separately in localCode.
    it.code = common::trimBlanks(platform::boxText(Text3)) + code;
    it.parentKey = platform::boxText(Text1);
    it.level = platform::boxText(Text2).toInt();
    if (catalogueCodeExists(dbs_.CommonDatabase, it.code)) {
        refuse(existsText, 0);
        return;
    }
    try {
        insertItem(dbs_, it);
    } catch (const CopyWriteError& e) {
        // The message is shown and the method goes on: the list is refilled and the user is asked
        // about the next item, as after a plain save.
        platform::information(this, copyFailureText(e));
    } catch (const db::DbError& e) {
        // The code can be taken by another workstation between the check above and the insert. The
        // duplicate key is then answered like the early check; other database errors travel on to
        // save().
        if (e.kind() != db::DbError::Kind::DuplicateKey) throw;
        refuse(existsText, 0);
        return;
    }
    REFLBLV();
    if (!platform::askYesNo(this, QStringLiteral("物资保存成功！您是否在本类别下继续添加物资明细？"))) {
        accept();
        return;
    }
    // The next item of the same category; the stock limits stay empty.
    for (int i = 0; i <= 10; ++i) TB1(i)->clear();
    // Clearing emptied the factor too, so its starting value is put back. Text1 to Text3 are
    // untouched, which keeps the next item under the same category.
    TB1(5)->setText(QStringLiteral("1.000"));
    Check1(0)->setChecked(false);
    Check1(1)->setChecked(false);
    ItemEditMode = 0;
}

void FrmLBMXADD::saveEdit() {
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        refuse(QStringLiteral("对不起，请将物资名称输入完整！"), 1);
        return;
    }
    if (refuseFigureBeyondRange()) return;
    const QString code = platform::boxText(TB1(0));
    if (!platform::askYesNo(this, QStringLiteral("您确认要修改编码为 [") + code + QStringLiteral("] 的物资吗？")))
        return;
    CatalogueItem it = typedItem();
    // updateItem() finds the row by this ID. The code set below it is not part of the update.
    it.id = rowId;
    it.code = code;
    QString done = QStringLiteral("编码为 [") + code + QStringLiteral("] 的物资已经修改完毕！");
    try {
        updateItem(dbs_, it);
    } catch (const NoRowError&) {
        // Another workstation deleted it: what was typed stays for the user.
        platform::information(this, QStringLiteral("对不起，编码为 [") + code + QStringLiteral("] 的物资不存在，没有修改！"));
        return;
    } catch (const CopyWriteError& e) {
        done = copyFailureText(e);
    }
    platform::information(this, done);
    REFLBLV();
    accept();
}

}  // namespace vurn::masterdata
