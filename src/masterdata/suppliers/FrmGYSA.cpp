/*
 * Builds the supplier entry window in code, fills it from a stored supplier or leaves it blank,
 * and turns its contents into a SupplierEntry for checking and saving. Four group boxes act as
 * pages, and the side bar's captions select the one in sight. A save takes a snapshot with
 * entry(), has it checked, asks the user and then writes; SupplierEditMode and storedId_ decide
 * whether that write adds or changes. The same mode decides whether the window offers another
 * addition afterwards or closes. The two setHolds flags only shape the warning shown when the
 * supplier was saved but its material rows were not.
 */
#include "masterdata/suppliers/FrmGYSA.h"

#include "db/column_width.h"

#include "masterdata/master_write.h"
#include "masterdata/pickers/pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"
#include "platform/text_boxes.h"

#include <QToolButton>

namespace vurn::masterdata {
namespace {

using platform::placeTwips;

// Places within the captionless border, which sits at (30, -60) in the window.
void placeInBorder(QWidget* w, int left, int top, int width, int height) {
    // The offset applies to widgets whose parent is the window itself; those inside a frame use
    // placeTwips directly. The side bar's (120, 240), for example, becomes (150, 180) in the
    // window.
    placeTwips(w, 30 + left, -60 + top, width, height);
}

// These four texts serve as frame titles, as side-bar captions and as the keys showPage()
// compares, so they must stay distinct and be used from here in all three places.
const QString kBasic = QStringLiteral("基本信息");
const QString kAuxiliary = QStringLiteral("辅助信息");
const QString kSupplied = QStringLiteral("物资供应");
const QString kProduced = QStringLiteral("物资生产");

}  // namespace

// The order matters: the frames exist before the controls they own, the focus keys are bound once
// their targets exist, and the side bar gets its tools before showPage() marks one.
FrmGYSA::FrmGYSA(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("供应商信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(7320, 3660);

    ActiveBar = new platform::ShortcutBar(this);
    placeInBorder(ActiveBar, 120, 240, 1635, 3315);

    // The four frames share one rectangle and lie on top of each other, so showPage() must keep
    // exactly one visible.
    auto page = [this](const QString& caption, const char* name) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        placeInBorder(f, 1890, 150, 5235, 2925);
        return f;
    };
    JB = page(kBasic, "JB");
    FZ = page(kAuxiliary, "FZ");
    GY = page(kSupplied, "GY");
    SC = page(kProduced, "SC");

    // A label sits 30 twips lower than its box and is 30 shorter, so both end at the same height:
    // top + 30 + 255 equals top + 285.
    auto label = [this](int i, const char* caption, QWidget* frame, int left, int top, int width = 1000) {
        auto* l = Label1.add(i, new QLabel(QString::fromUtf8(caption), frame));
        placeTwips(l, left, top + 30, width, 255);
        return l;
    };
    // The index given here is the box's place in TB1, on which entry() and loadForEditing() rely.
    // The length limit comes from the named GYS column, so a wrong column name would limit the box
    // by another field.
    auto box = [this](int i, QWidget* frame, int left, int top, int width, const char* column) {
        auto* e = TB1.add(i, new QLineEdit(frame));
        placeTwips(e, left, top, width, 285);
        platform::limitToColumn(e, db::DatabaseKind::Common, QStringLiteral("GYS"), QLatin1String(column));
        return e;
    };
    // The boxes start after the widest caption ("所在地区(W)：") and end
    // where the frame's contents end.
    const int field = 1320;
    // 4665 - 1320 gives 3345. The postcode box ends at the same edge, since 3420 + 1245 is also
    // 4665.
    const int wide = 4665 - field;
    label(0, "编号(&N)：", JB, 120, 270)->setBuddy(box(0, JB, field, 270, 1545, "BH"));
    label(1, "名称(&M)：", JB, 120, 600)->setBuddy(box(1, JB, field, 600, wide, "MC"));
    label(2, "简称(&J)：", JB, 120, 930)->setBuddy(box(2, JB, field, 930, wide, "JC"));
    CB1 = new QComboBox(JB);
    CB1->setEditable(true);
    // Text typed by the user stays in the edit field as this supplier's region and is not added to
    // the drop-down list.
    CB1->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(CB1, field, 1260, 1245, 285);
    platform::limitToColumn(CB1, db::DatabaseKind::Common, QStringLiteral("GYS"), QStringLiteral("DQ"));
    label(3, "所在地区(&W)：", JB, 120, 1260)->setBuddy(CB1);
    // Label indexes and box indexes part here: label 6 belongs to box 3, and further down label 7
    // belongs to box 6. Take the pairing from setBuddy(), not from equal numbers.
    label(6, "邮编(&B)：", JB, 2640, 1260, 780)->setBuddy(box(3, JB, 3420, 1260, 1245, "YB"));
    label(4, "地址(&A)：", JB, 120, 1590)->setBuddy(box(4, JB, field, 1590, wide, "DZ"));
    label(5, "电话(&H)：", JB, 120, 1920)->setBuddy(box(5, JB, field, 1920, wide, "DH"));
    label(7, "联系人(&L)：", JB, 120, 2250)->setBuddy(box(6, JB, field, 2250, wide, "LXR"));
    Combo1 = new QComboBox(JB);
    Combo1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5")});
    placeTwips(Combo1, field, 2580, 945, 285);
    label(9, "信誉等级(&X)：", JB, 120, 2580)->setBuddy(Combo1);
    label(8, "注册资金(&P)：", JB, 2340, 2580)->setBuddy(box(7, JB, 3420, 2580, 765, "ZJ"));
    label(10, "万元", JB, 4230, 2580, 500);

    label(11, "移动电话(&O)：", FZ, 120, 270)->setBuddy(box(8, FZ, field, 270, wide, "MO"));
    label(12, "单位网址(&U)：", FZ, 120, 600)->setBuddy(box(9, FZ, field, 600, wide, "UIL"));
    label(13, "邮件地址(&E)：", FZ, 120, 930)->setBuddy(box(10, FZ, field, 930, wide, "EMAIL"));
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("是否合格"), FZ)), field, 1260, 1200, 285);
    placeTwips(Check1.add(1, new QCheckBox(QStringLiteral("是否重要"), FZ)), 2640, 1260, 1200, 285);
    TB2 = new QPlainTextEdit(FZ);
    platform::limitToColumn(TB2, db::DatabaseKind::Common, QStringLiteral("GYS"), QStringLiteral("BEI"));
    TB2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the remark for the next control instead of putting a tab character into the text.
    TB2->setTabChangesFocus(true);
    placeTwips(TB2, 120, 1890, 4425, 900);
    label(14, "备注说明(&K)：", FZ, 120, 1590, 1400)->setBuddy(TB2);

    // Builds either grid page. The produced flag is captured by the picker handler, so a picker
    // request from a grid fills that same grid.
    auto grid = [this](common::GridKind kind, QGroupBox* frame, const char* editor, const char* button, bool produced) {
        auto* g = new common::EntryGrid(kind, frame);
        g->setObjectName(produced ? QStringLiteral("MFGSC") : QStringLiteral("MFGGY"));
        g->editor()->setObjectName(QLatin1String(editor));
        g->pickerButton()->setObjectName(QLatin1String(button));
        placeTwips(g, 120, 240, 4965, 2085);
        // The text cells take the widths of their GYS_WZ columns.
        for (int c = 0; c < g->layout().cols(); ++c)
            g->setCellLimit(c, db::textColumnWidth(db::DatabaseKind::AccountSet, QStringLiteral("GYS_WZ"),
                                                   g->layout().columns[size_t(c)].lineColumn));
        // A typed code is looked up in the common database, although the cell widths above come
        // from the account set's GYS_WZ table.
        g->setCodeLookup([this](const QString& code) { return lookUpActiveMaterial(dbs_.CommonDatabase, code); });
        connect(g, &common::EntryGrid::pickerRequested, this, [this, produced] { pickMaterials(produced); });
        // Only entering an editable column changes lastGrid_, so a click on another cell leaves
        // MX() and MY() reporting from the grid used before.
        connect(g, &platform::FlexGrid::enterCell, this, [this, g](int, int col) {
            if (g->layout().isEditorColumn(col)) lastGrid_ = g;
        });
        return g;
    };
    MFGGY = grid(common::GridKind::SupplierSupplied, GY, "Text1", "IB1", false);
    MFGSC = grid(common::GridKind::SupplierProduced, SC, "Text2", "IB2", true);

    auto button = [this](int i, const QString& caption, QWidget* parentWidget, int left, int top, bool inBorder) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, parentWidget));
        if (inBorder) placeInBorder(b, left, top, 1155, 465);
        else placeTwips(b, left, top, 1155, 465);
        // In a dialog, an auto-default button can be triggered by Enter; switching this off keeps
        // Enter in a field from pressing save, cancel or quit.
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("&S 保 存"), this, 3630, 3120, true);
    button(1, QStringLiteral("&C 取 消"), this, 4800, 3120, true);
    button(0, QStringLiteral("&Q 退 出"), this, 5970, 3120, true);
    button(4, QStringLiteral("删除单个"), GY, 2760, 2370, false);
    button(3, QStringLiteral("全部清除"), GY, 3930, 2370, false);
    button(6, QStringLiteral("删除单个"), SC, 2760, 2370, false);
    button(5, QStringLiteral("全部清除"), SC, 3930, 2370, false);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    // Ctrl + Q, C and S come from the captions; the others move the focus to
    // a field of the page in sight (a hidden field cannot take it).
    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'M', TB1(1)}, {u'J', TB1(2)}, {u'W', CB1},    {u'B', TB1(3)},
        {u'A', TB1(4)}, {u'H', TB1(5)}, {u'L', TB1(6)}, {u'X', Combo1}, {u'P', TB1(7)},
        {u'O', TB1(8)}, {u'U', TB1(9)}, {u'E', TB1(10)}, {u'K', TB2},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // Loading.
    applySkin(session_.SkinFile);
    // The captions are the page constants themselves, because a tool click hands its caption
    // straight to showPage().
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("供应商信息"),
                               {{0, kBasic, QStringLiteral("BM.GIF")},
                                {1, kAuxiliary, QStringLiteral("BWB.GIF")},
                                {2, kSupplied, QStringLiteral("KC.GIF")},
                                {3, kProduced, QStringLiteral("MC.GIF")}});
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& t) { showPage(t.caption); });
    showPage(kBasic);
    fillRegions();
    Combo1->setCurrentIndex(0);
    for (int i = 0; i <= 10; ++i) TB1(i)->clear();
    TB2->clear();
    GYMFGREF2();
    SCMFGREF2();
}

void FrmGYSA::GYMFGREF2() { MFGGY->layOut(2); }
void FrmGYSA::SCMFGREF2() { MFGSC->layOut(2); }
void FrmGYSA::GYMFGREF1() { MFGGY->layOut(1); }
void FrmGYSA::SCMFGREF1() { MFGSC->layOut(1); }

// Until an editable cell has been entered in either grid, MX() and MY() answer from the supplied
// grid.
int FrmGYSA::MX() const { return (lastGrid_ ? lastGrid_ : MFGGY)->mx(); }
int FrmGYSA::MY() const { return (lastGrid_ ? lastGrid_ : MFGGY)->my(); }

// A caption that matches no page returns early, leaving the current page and the side bar's mark
// as they were.
void FrmGYSA::showPage(const QString& caption) {
    QGroupBox* shown = caption == kBasic       ? JB
                       : caption == kAuxiliary ? FZ
                       : caption == kSupplied  ? GY
                       : caption == kProduced  ? SC
                                               : nullptr;
    if (!shown) return;
    for (QGroupBox* f : {JB, FZ, GY, SC}) f->setVisible(f == shown);
    // A grid page opens without an editor; entering a cell shows it.
    if (shown == GY) MFGGY->hideEditor();
    if (shown == SC) MFGSC->hideEditor();
    ActiveBar->markTool(caption);
}

// Puts the prompt first and the regions read from the common database after it. If the read fails,
// the user is warned and the list holds the prompt alone; a region can still be typed, so the
// window stays usable.
void FrmGYSA::fillRegions() {
    CB1->clear();
    CB1->addItem(regionPrompt());
    try {
        CB1->addItems(supplierRegions(dbs_.CommonDatabase));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
    // Selecting the first item also puts the prompt into the edit field, replacing a region left
    // from the previous supplier.
    CB1->setCurrentIndex(0);
}

SupplierEntry FrmGYSA::entry() const {
    SupplierEntry e;
    // The pointers stand in the order of the TB1 indexes, for example 3 for the postcode and 10
    // for the mail address. loadForEditing() repeats this order, so a new or moved box means
    // changing both arrays.
    QString* const boxes[] = {&e.code, &e.name,  &e.shortName, &e.postcode, &e.address, &e.phone,
                              &e.contact, &e.capital, &e.mobile, &e.web,      &e.email};
    for (int i = 0; i <= 10; ++i) *boxes[i] = platform::boxText(TB1(i));
    e.remark = platform::boxText(TB2);
    e.storedId = storedId_;
    e.region = platform::boxText(CB1);
    e.creditLevel = platform::boxText(Combo1);
    e.qualified = Check1(0)->isChecked();
    e.important = Check1(1)->isChecked();
    // Row 0 holds the headings, so reading starts at row 1. Blank rows are collected too,
    // including the empty last row and those emptied by deleteOne().
    auto lines = [](const common::EntryGrid* g) {
        std::vector<SupplierMaterialLine> out;
        for (int r = 1; r < g->rows(); ++r)
            out.push_back({platform::cellText(g, r, 2), platform::cellText(g, r, 8), platform::cellText(g, r, 9),
                           platform::cellText(g, r, 10), platform::cellText(g, r, 11)});
        return out;
    };
    e.supplied = lines(MFGGY);
    e.produced = lines(MFGSC);
    return e;
}

// Expects a newly built window, whose blank fields and one-row grids it fills over. storedId_ is
// taken along so that a later save changes this row.
void FrmGYSA::loadForEditing(const LoadedSupplier& s) {
    SupplierEditMode = 1;
    const SupplierEntry& e = s.entry;
    storedId_ = e.storedId;
    TB1(0)->setText(e.code);
    TB1(0)->setEnabled(false);
    const QString* const values[] = {&e.code, &e.name,  &e.shortName, &e.postcode, &e.address, &e.phone,
                                     &e.contact, &e.capital, &e.mobile, &e.web,      &e.email};
    // Starts at 1 because the code was set above; its entry stays in the array only to keep the
    // indexes aligned with TB1.
    for (int i = 1; i <= 10; ++i) TB1(i)->setText(*values[i]);
    TB2->setPlainText(e.remark);
    // Set as edit text, so a region that is not in the drop-down list still shows.
    CB1->setEditText(e.region);
    // A credit level that is not among the listed "1" to "5" leaves the current choice in place.
    if (const int i = Combo1->findText(e.creditLevel); i >= 0) Combo1->setCurrentIndex(i);
    Check1(0)->setChecked(e.qualified);
    Check1(1)->setChecked(e.important);
    // Lays out the headings only, then adds the stored rows and one blank row for typing: three
    // stored rows give five grid rows, numbered 0 to 4.
    auto fill = [](common::EntryGrid* g, const std::vector<QStringList>& lines) {
        if (lines.empty()) return;  // the empty layout stays
        g->layOut(1);
        g->appendLines(lines);
        g->appendLines({QStringList()});
    };
    fill(MFGGY, s.suppliedLines);
    fill(MFGSC, s.producedLines);
    setHoldsSupplied_ = !s.suppliedLines.empty();
    setHoldsProduced_ = !s.producedLines.empty();
}

// The argument false means the supplied grid and true the produced one, so 3 and 5 clear a whole
// grid while 4 and 6 empty one row.
void FrmGYSA::buttonClicked(int index) {
    switch (index) {
    case 0: reject(); break;
    case 1: cancel(); break;
    case 2: save(); break;
    case 3: clearAll(false); break;
    case 4: deleteOne(false); break;
    case 5: clearAll(true); break;
    case 6: deleteOne(true); break;
    default: break;
    }
}

// Works on one snapshot throughout, so the values checked, confirmed, written and named in
// messages are the same. The mode is also read once at the start, because a partly failed write
// changes it. Every failure, and a refusal of the question, leaves the window open with its
// contents.
void FrmGYSA::save() {
    const SupplierEntry e = entry();
    const bool editing = SupplierEditMode != 0;
    QString problem;
    try {
        problem = checkSupplier(dbs_.CommonDatabase, e, editing);
    } catch (const db::DbError& x) {
        platform::warning(this, x.userText());
        return;
    }
    // An empty text means the check found nothing. The question comes after it, so the user is
    // asked only about an entry that can go on to be written.
    if (!problem.isEmpty()) {
        platform::information(this, problem);
        return;
    }
    if (!platform::askYesNo(this, supplierSaveQuestion(e))) return;
    qint64 savedId = 0;
    try {
        saveSupplier(dbs_, e, editing, &savedId);
    } catch (const NoRowError&) {
        // Another workstation deleted it: what was typed stays for the user.
        platform::information(this, QStringLiteral("对不起，编号为 [") + e.code +
                                        QStringLiteral("] 的供应商资料不存在，没有修改！"));
        return;
    } catch (const CopyWriteError& x) {
        // The common database holds the supplier, and the list shows it; its
        // material rows, which the account set alone holds, were not written.
        // The window keeps them, and saving again edits the saved supplier.
        SupplierEditMode = 1;
        // An addition starts with id 0; without this line the repeated save would run in edit mode
        // with no row to change. As the mode is now 1, a successful repeat closes the window
        // without offering another addition.
        storedId_ = savedId;
        TB1(0)->setEnabled(false);
        if (saved) saved();
        // A supplier without material rows, in the window or in the set, has
        // none that went unsaved.
        const bool linesUnsaved = storesMaterialLines(e) || setHoldsSupplied_ || setHoldsProduced_;
        // The flags cover a supplier loaded with material rows whose grids were emptied since: the
        // window has no rows to store, yet the set still holds the old ones, so the extra text is
        // needed.
        platform::warning(this, copyFailureText(x, linesUnsaved ? supplierMaterialsNotSavedText() : QString()));
        return;
    } catch (const db::DbError& x) {
        // The mode, the stored id and the code box are untouched here and saved is not called, so
        // the user can correct the entry and save again as before.
        platform::warning(this, x.userText(supplierExistsText()));
        return;
    }
    // The callback may be unset, and calling an empty std::function throws. It runs before the
    // question below, so the owner's list is already up to date while the user decides.
    if (saved) saved();
    // A change skips the question and closes the window; so does an addition when the user answers
    // no.
    if (!editing && platform::askYesNo(this, QStringLiteral("供应商资料保存成功！您是否要继续新增供应商的信息？"))) {
        prepareNextAddition();
        return;
    }
    accept();
}

// Runs only after an addition. The code box needs no enabling, since both places that disable it
// also set the edit mode.
void FrmGYSA::prepareNextAddition() {
    // The flags and both grids stay for the next supplier, which the set
    // holds no rows of.
    SupplierEditMode = 0;
    storedId_ = 0;
    setHoldsSupplied_ = setHoldsProduced_ = false;
    showPage(kBasic);
    // Reads the regions again and puts the prompt back in place of the last supplier's region.
    fillRegions();
    Combo1->setCurrentIndex(0);
    for (int i = 0; i <= 10; ++i) TB1(i)->clear();
    TB2->clear();
}

// Clears the window only; nothing is written and the window stays open. The loop starts at 1, so
// the code remains, which a change needs because its code box is disabled. The setHolds flags stay
// as they are, since the rows in the account set are untouched.
void FrmGYSA::cancel() {
    for (int i = 1; i <= 10; ++i) TB1(i)->clear();
    GYMFGREF2();
    SCMFGREF2();
}

void FrmGYSA::clearAll(bool produced) {
    const QString question = produced
        ? QStringLiteral("全部清除是将该供应商的生产物资删除，数据一旦删除将不复存在，您确认要这样做吗？")
        : QStringLiteral("全部清除是将该供应商的供应物资删除，数据一旦删除将不复存在，您确认要这样做吗？");
    if (!platform::askYesNo(this, question)) return;
    try {
        // This deletes from the account set at once, without waiting for a save, using the code in
        // the box. The flag and the grid are reset only after it succeeds, so a failure leaves the
        // rows in view.
        clearSupplierMaterials(dbs_.AccountSetDatabase, platform::boxText(TB1(0)), produced);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    (produced ? setHoldsProduced_ : setHoldsSupplied_) = false;
    if (produced) SCMFGREF2();
    else GYMFGREF2();
}

// Unlike clearAll(), this touches the grid only; the database keeps the material until the
// supplier is saved.
void FrmGYSA::deleteOne(bool produced) {
    common::EntryGrid* g = produced ? MFGSC : MFGGY;
    const int r = g->row();
    // Row 0 is the heading row, so there is nothing to delete unless a material row is current.
    if (r < 1) return;
    const QString question = QStringLiteral("您确认要将编码为 [") + g->text(r, 2) +
                             (produced ? QStringLiteral("] 的生产物资删除吗？") : QStringLiteral("] 的供应物资删除吗？"));
    if (!platform::askYesNo(this, question)) return;
    // The emptied row stays; a save leaves it out.
    for (int c = 2; c <= 11; ++c) g->setText(r, c, QString());
    // Takes away the cell editor, which could otherwise stay open over the row just emptied.
    g->hideEditor();
}

// The request kind and the target grid must follow the same flag, or materials picked for one list
// would land in the other.
void FrmGYSA::pickMaterials(bool produced) {
    pickIntoGrid(this, session_, dbs_, produced ? MaterialRequest::Produced : MaterialRequest::Supplied,
                 produced ? *MFGSC : *MFGGY);
}

}  // namespace vurn::masterdata
