/*
 * Runs the two-pane catalogue window: a tree of material categories on the left and the items of
 * the selected category on the right, with buttons and right-click menus that add, open, flag,
 * disable, search and print. Selecting a node leads to LVREF, which reads that category's items
 * into the list; the editing commands then start from the tree's selected key or the list's
 * selected lines. Buttons and menu tools end in the same methods, so a command behaves alike from
 * either. Database errors raised while a command runs are caught in that command and shown,
 * leaving the window open. Commands that refill the list copy what they need from the selection
 * first.
 */
#include "masterdata/catalogue/FrmLB.h"

#include "common/text.h"
#include "masterdata/catalogue/FrmLBADD.h"
#include "masterdata/catalogue/catalogue_editor.h"
#include "masterdata/catalogue/FrmLBCX.h"
#include "masterdata/catalogue/FrmLBDY.h"
#include "masterdata/catalogue/FrmLBMXADD.h"
#include "masterdata/category_tree.h"
#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/image_list.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>

namespace vurn::masterdata {

using platform::placeTwips;

namespace catalogue_window {

// The two captions of button 3. lineClicked compares the button's text with them, so the caption
// given in the constructor has to match kDisable.
const QString kDisable = QStringLiteral("设置停用");
const QString kEnable = QStringLiteral("取消停用");
const QString kContextPicture = QStringLiteral("CONTEXT.GIF");

// An item line's flag: its column and its mark.
struct FlagMark {
    int column;
    // The exact cell text that means the flag is set. flagPass compares the whole cell with it, so
    // the list must be filled with the same character.
    QString mark;
    QString word;  // in the question: 合格, 重要, 停用
};
// Disabled leaves the switch and takes the return below it, so the function has a result on every
// path.
FlagMark flagMark(ItemFlag f) {
    switch (f) {
    case ItemFlag::Qualified: return {ItemQualifiedMark, QStringLiteral("√"), QStringLiteral("合格")};
    case ItemFlag::Important: return {ItemImportantMark, QStringLiteral("*"), QStringLiteral("重要")};
    case ItemFlag::Disabled: break;
    }
    return {ItemDisabledMark, QStringLiteral("@"), QStringLiteral("停用")};
}

// The caption names the action to come, not the present state: set = true with 合格 gives 取消物资合格标志,
// set = false gives 设置物资合格标志. The question in flagPass and the item menu both use it.
QString flagCaption(bool set, const QString& word) {
    return (set ? QStringLiteral("取消物资") : QStringLiteral("设置物资")) + word + QStringLiteral("标志");
}

}  // namespace catalogue_window

using namespace catalogue_window;

QString FrmLB::levelLimitText() { return QStringLiteral("对不起，本系统支持最大级别为8级，无法对第9级进行操作！"); }

FrmLB::FrmLB(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("物资信息一览"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(11160, 6480);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(palette);

    TV1 = new platform::TreeView(this);
    placeTwips(TV1, 90, 180, 2655, 5385);
    TV1->setImages(platform::ImageList{platform::markIcon(platform::Mark::Folder),
                                       platform::markIcon(platform::Mark::OpenFolder)});
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the view itself. eventFilter compares against the same viewport.
    TV1->viewport()->installEventFilter(this);
    connect(TV1, &platform::TreeView::nodeClicked, this, [this] { LVREF(); });
    // A node reached by the keyboard lists its items as a click does.
    connect(TV1, &platform::TreeView::nodeMovedByKey, this, [this] { LVREF(); });

    LV1 = new platform::ListView(this);
    placeTwips(LV1, 2820, 180, 8175, 5385);
    layOutItemList(*LV1);
    // Several lines can be selected at once; openSelectedItems and flagPass both work through the
    // whole selection.
    LV1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV1->setSortOnColumnClick(true);
    LV1->viewport()->installEventFilter(this);
    connect(LV1, &platform::ListView::lineClicked, this, [this] { lineClicked(); });
    connect(LV1, &platform::ListView::lineDoubleClicked, this, [this] { openSelectedItems(); });

    // index is the number that buttonClicked switches on, and left is the position in twips. The
    // numbers run against the layout: 6 stands leftmost at 90 and 0 rightmost at 8580.
    struct Button {
        int index;
        const char* caption;
        int left;
    };
    const Button buttons[] = {{6, "新增分类", 90},    {5, "新增明细", 1260}, {4, "&E 修 改", 3150}, {3, "设置停用", 4320},
                              {2, "&F 查 找", 5490}, {1, "&P 打 印", 7080}, {0, "&Q 退 出", 8580}};
    for (const Button& b : buttons) {
        auto* w = ImageButton1.add(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
        placeTwips(w, b.left, 5820, 1155, 465);
        // A push button in a dialog is otherwise auto-default, and Enter could press it while the
        // user is in the tree or the list.
        w->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    // The legend under the list.
    const platform::Mark legend[] = {platform::Mark::Disabled, platform::Mark::Done, platform::Mark::Star};
    const char* const legendTexts[] = {"[停用标志]", "[合格标志]", "[重要标志]"};
    // Picture and text share the index i, so both arrays must keep the same order. The rows are
    // 270 twips apart: pictures at 5625, 5895 and 6165, with each text 30 lower.
    for (int i = 0; i < 3; ++i) {
        Image1.add(i, new QLabel(this));
        Image1(i)->setPixmap(platform::markIcon(legend[i]).pixmap(platform::twips(240)));
        placeTwips(Image1(i), 9795, 5625 + i * 270, 240, 240);
        Label1.add(i, new QLabel(QString::fromUtf8(legendTexts[i]), this));
        placeTwips(Label1(i), 10065, 5655 + i * 270, 1050, 240);
    }

    // Both menus start empty. They are filled on a mouse release, just before they may pop up.
    ABTV = new PopupBand(this);
    connect(ABTV, &PopupBand::toolClicked, this, &FrmLB::treeToolClicked);
    ABLV = new PopupBand(this);
    connect(ABLV, &PopupBand::toolClicked, this, &FrmLB::listToolClicked);

    applySkin(session_.SkinFile);
    // loadTree catches DbError itself, so a failed load still reaches the line that restores the
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loadTree();
    QApplication::restoreOverrideCursor();
}

void FrmLB::showDbError(const db::DbError& e) { platform::showError(this, e.userText()); }

// Refills the whole tree. The list is emptied even after a failed load, so that it doesn't keep
// items of a node that may no longer be selected.
void FrmLB::loadTree() {
    try {
        fillCategoryTree(*TV1, dbs_);
    } catch (const db::DbError& e) {
        showDbError(e);
    }
    LV1->clearLines();
}

// Adds only what the tree lacks, and leaves the list as it is, unlike loadTree.
void FrmLB::addNewCategoriesToTree() {
    try {
        addMissingCategories(*TV1, dbs_.CommonDatabase);
    } catch (const db::DbError& e) {
        showDbError(e);
    }
}

// Refills the list from the selected node. With no node selected it returns at once and the
// present lines stay. The read is passed as a function, so it runs inside showMasterLines, which
// is told to treat a failure as an error.
void FrmLB::LVREF() {
    const QString key = TV1->selectedKey();
    if (key.isEmpty()) return;
    showMasterLines(this, *LV1, [&] { return readCategoryItems(dbs_.CommonDatabase, categoryCodeOfKey(key)); },
                    ListFailure::Error);
}

void FrmLB::showItems(std::vector<platform::ListLine> lines) {
    LV1->clearLines();
    LV1->appendLines(std::move(lines));
}

void FrmLB::buttonClicked(int index) {
    switch (index) {
    case 0: reject(); break;
    case 1: print(); break;
    case 2: search(); break;
    case 3: flagPass(ItemFlag::Disabled); break;
    case 4: openSelectedItems(); break;
    case 5: addItem(); break;
    case 6: addCategory(); break;
    default: break;
    }
}

// Fits the caption of button 3 to the selection. With several lines selected the last one decides;
// with none the caption stays. It is only a hint: flagPass goes by the mark of each row. The skin
// is applied again only after a real change of caption.
void FrmLB::lineClicked() {
    for (int line : LV1->selectedLines()) {
        const QString caption = LV1->text(line, ItemDisabledMark).isEmpty() ? kDisable : kEnable;
        if (ImageButton1(3)->text() == caption) continue;
        ImageButton1(3)->setText(caption);
        applySkin(session_.SkinFile);
    }
}

// Works out where a new category or item goes: directly below the selected node. The root gives
// level "1" and an empty parent code; a category at level 2 gives "3" and its own code. An empty
// result means the caller must stop: silently when nothing is selected or the level isn't found,
// after a message when the parent is already at the deepest level. The level lookup can throw
// DbError, so callers keep this inside their try.
std::optional<FrmLB::NewRowPlace> FrmLB::placeOfNewRow() {
    const QString key = TV1->selectedKey();
    if (key.isEmpty()) return std::nullopt;
    if (key == CategoryRootKey) return NewRowPlace{key, QStringLiteral("1"), QString()};
    const QString code = categoryCodeOfKey(key);
    const std::optional<int> level = catalogueLevel(dbs_.CommonDatabase, code);
    if (!level) return std::nullopt;
    if (*level >= kMaxCatalogueLevel) {
        platform::information(this, levelLimitText());
        return std::nullopt;
    }
    return NewRowPlace{key, QString::number(*level + 1), code};
}

void FrmLB::WJB(FrmLBADD& editor) { applyLevelLength(editor); }

void FrmLB::WJBMX(FrmLBMXADD& editor) { applyLevelLength(editor); }

// Limits the code box to the length set for the editor's level and shows that length in Text4. The
// level is read from Text2, which must therefore be filled first. When no length is found, both
// boxes stay as they were.
void FrmLB::applyLevelLength(CatalogueEditor& editor) {
    const std::optional<int> length =
        levelCodeLength(dbs_.CommonDatabase, session_.CurSetCode, editor.Text2->text().toInt());
    if (!length) return;
    editor.TB1(0)->setMaxLength(*length);
    editor.Text4->setText(QString::number(*length));
}

// Text2 has to be set before applyLevelLength, which reads the level from it. The call returns
// once the editor is closed, so callers can keep the editor on the stack.
void FrmLB::showNewRowEditor(CatalogueEditor& editor, const NewRowPlace& place) {
    editor.Text1->setText(place.parentKey);
    editor.Text2->setText(place.level);
    editor.Text3->setText(place.parentCode);
    applyLevelLength(editor);
    platform::showModal(&editor);
}

void FrmLB::addCategory() {
    try {
        const std::optional<NewRowPlace> place = placeOfNewRow();
        if (!place) return;
        FrmLBADD editor(session_, dbs_, this, this);
        // Mode 0 is a new row; renameCategory uses 1 for an existing one.
        editor.TreeEditMode = 0;
        showNewRowEditor(editor, *place);
    } catch (const db::DbError& e) {
        showDbError(e);
    }
}

void FrmLB::addItem() {
    try {
        const std::optional<NewRowPlace> place = placeOfNewRow();
        if (!place) return;
        FrmLBMXADD editor(session_, dbs_, this, this);
        editor.ItemEditMode = 0;
        showNewRowEditor(editor, *place);
    } catch (const db::DbError& e) {
        showDbError(e);
    }
}

// Opens the category editor on an existing row. The root and an empty selection are ignored. The
// row is read afresh by the node's ID, so a category deleted meanwhile is reported instead of
// edited.
void FrmLB::renameCategory() {
    const QString key = TV1->selectedKey();
    if (key.isEmpty() || key == CategoryRootKey) return;
    try {
        const QString code = categoryCodeOfKey(key);
        const std::optional<CatalogueItem> row = readCatalogueItem(dbs_.CommonDatabase, categoryIdOfNode(*TV1, key));
        if (!row) {
            platform::information(this, QStringLiteral("对不起，编码为 ") + code + QStringLiteral(" 的物资类别已经不存在！"));
            return;
        }
        FrmLBADD editor(session_, dbs_, this, this);
        editor.TreeEditMode = 1;
        editor.rowId = row->id;
        editor.TB1(0)->setText(code);
        editor.TB1(1)->setText(common::trimBlanks(row->name));
        // Only the name may change here; the code stays visible but locked.
        editor.TB1(0)->setEnabled(false);
        platform::showModal(&editor);
    } catch (const db::DbError& e) {
        showDbError(e);
    }
}

// Disables the selected category together with what lies below it, after a question that says so.
// The root can't be disabled. The node's text is taken before the write because the closing
// message needs it and loadTree then rebuilds the tree.
void FrmLB::disableCategory() {
    const QString key = TV1->selectedKey();
    if (key.isEmpty() || key == CategoryRootKey) return;
    const QString text = TV1->selectedText();
    if (!platform::askYesNo(this, QStringLiteral("物资分类一旦停用，该分类下的物资明细也将被停用。\r    您确认要将 [") +
                                      text + QStringLiteral("] 停用吗？")))
        return;
    try {
        disableCategoryBranch(dbs_, categoryCodeOfKey(key));
    } catch (const CopyWriteError& e) {
        platform::information(this, copyFailureText(e));
    } catch (const db::DbError& e) {
        showDbError(e);
        return;
    }
    platform::information(this, QStringLiteral("停用成功！已经将 [") + text +
                                    QStringLiteral("] 停用！\r如果需要启用，请到[系统管理]中进行启用！"));
    applySkin(session_.SkinFile);
    loadTree();
}

// Opens the editors one after another: with three lines selected, the second appears when the
// first is closed. An item that no longer exists is reported and skipped, while a database error
// ends the whole run.
void FrmLB::openSelectedItems() {
    // The rows first: a save refills the list and its selection. Each is read
    // by its ID, which finds it whatever its code reads as.
    std::vector<std::pair<qint64, QString>> rows;
    for (int line : LV1->selectedLines()) rows.emplace_back(LV1->recordId(line), LV1->text(line, ItemCode));
    for (const auto& [id, code] : rows) {
        try {
            const std::optional<CatalogueItem> item = readCatalogueItem(dbs_.CommonDatabase, id);
            if (!item) {
                platform::information(this, QStringLiteral("对不起，编码为 [") + code + QStringLiteral("] 的物资已经不存在！"));
                continue;
            }
            FrmLBMXADD editor(session_, dbs_, this, this);
            editor.ItemEditMode = 1;
            editor.fill(*item);
            platform::showModal(&editor);
        } catch (const db::DbError& e) {
            showDbError(e);
            return;
        }
    }
}

// Turns one flag over for each selected row, asking row by row. The row's own mark decides the
// direction: "√" in the 合格 column makes set true, the question reads 取消物资合格标志, and setItemFlag
// receives false. In a mixed selection some rows are thus set and others cleared. Answering no
// skips only that row.
void FrmLB::flagPass(ItemFlag flag) {
    const FlagMark f = flagMark(flag);
    struct Row {
        qint64 id;
        QString code;
        QString name;
        bool set;
    };
    // The selected rows first: each refill below loses the selection.
    std::vector<Row> rows;
    for (int line : LV1->selectedLines())
        rows.push_back({LV1->text(line, ItemIdColumn).toLongLong(), LV1->text(line, ItemCode),
                        LV1->text(line, ItemName), LV1->text(line, f.column) == f.mark});
    for (const Row& r : rows) {
        if (!platform::askYesNo(this, QStringLiteral("您确认要将名称为 [") + r.name + QStringLiteral("] 的物资[") +
                                          flagCaption(r.set, f.word) + QStringLiteral("]吗？")))
            continue;
        try {
            setItemFlag(dbs_, flag, r.id, r.code, !r.set);
        } catch (const CopyWriteError& e) {
            // The list is refilled before the message, so it shows the stored state while the user
            // reads. The pass then ends and the remaining rows are not asked about.
            LVREF();
            platform::information(this, copyFailureText(e));
            return;
        } catch (const db::DbError& e) {
            showDbError(e);
            return;
        }
        LVREF();
    }
}

void FrmLB::search() {
    FrmLBCX w(session_, dbs_, *this, this);
    platform::showModal(&w);
}

void FrmLB::print() {
    FrmLBDY w(session_, dbs_, this);
    platform::showModal(&w);
}

// Builds the tree's menu anew. The first field of a tool is the name that treeToolClicked
// compares, so the two must change together. The bar is one tool value appended twice; its name
// matches no command there.
void FrmLB::LBTV() {
    ABTV->clear();
    ABTV->addBand(QStringLiteral("TBCONT"), kContextPicture);
    const QString cat = QStringLiteral("TreeView");
    const PopupBand::Tool bar{QStringLiteral("BAR"), 0, QString(), QStringLiteral("格式"), 5, QString()};
    ABTV->appendTool({QStringLiteral("AFL"), 1, QStringLiteral("添加物资分类"), cat, 0, QStringLiteral("NEW.BMP")});
    ABTV->appendTool({QStringLiteral("DFL"), 1, QStringLiteral("停用物资分类"), cat, 0, QStringLiteral("DELETE.BMP")});
    ABTV->appendTool({QStringLiteral("EFL"), 1, QStringLiteral("修改物资名称"), cat, 0, QStringLiteral("EDIT.GIF")});
    ABTV->appendTool(bar);
    ABTV->appendTool({QStringLiteral("AMX"), 1, QStringLiteral("添加物资明细"), cat, 0, QStringLiteral("NEW.BMP")});
    ABTV->appendTool(bar);
    ABTV->appendTool({QStringLiteral("FLB"), 1, QStringLiteral("查询物资基本信息"), cat, 0, QStringLiteral("find.GIF")});
}

// The three flags are plain bools in the order qualified, disabled, important, while the menu
// shows important before disabled. A swapped argument would compile and merely give wrong
// captions. The names must match those in listToolClicked.
void FrmLB::buildItemMenu(bool qualified, bool disabled, bool important) {
    ABLV->clear();
    ABLV->addBand(QStringLiteral("TBCONT"), kContextPicture);
    const QString cat = QStringLiteral("TreeView");
    const PopupBand::Tool bar{QStringLiteral("BAR"), 0, QString(), QStringLiteral("格式"), 5, QString()};
    ABLV->appendTool({QStringLiteral("WMX"), 1, QStringLiteral("查看物资详细资料"), cat, 0, QStringLiteral("FIND.GIF")});
    ABLV->appendTool(bar);
    ABLV->appendTool({QStringLiteral("SFHG"), 1, flagCaption(qualified, QStringLiteral("合格")), cat, 0,
                      QStringLiteral("HEGE.GIF")});
    ABLV->appendTool({QStringLiteral("SFZD"), 1, flagCaption(important, QStringLiteral("重要")), cat, 0,
                      QStringLiteral("ZD.BMP")});
    ABLV->appendTool({QStringLiteral("SFTY"), 1, flagCaption(disabled, QStringLiteral("停用")), cat, 0,
                      QStringLiteral("CANCEL.GIF")});
    ABLV->appendTool(bar);
    ABLV->appendTool({QStringLiteral("FMX"), 1, QStringLiteral("查找物资"), cat, 0, QStringLiteral("FIND.GIF")});
}

bool FrmLB::eventFilter(QObject* watched, QEvent* event) {
    const bool tree = watched == TV1->viewport();
    const bool list = watched == LV1->viewport();
    // The type is tested before the cast to QMouseEvent, which holds only for mouse events. Apart
    // from the swallowed right press on the tree, events go on to the base class, so selection and
    // clicks work as usual.
    if ((tree || list) && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint pos = m->position().toPoint();
        // A right click on a node does not select it: the menu's commands
        // act on the node selected before.
        if (tree && event->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton) return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            if (tree) treeMouseUp(m->button(), pos);
            else listMouseUp(m->button(), pos);
        }
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

// The menu opens only with the pointer over a node; a right click on empty space shows nothing.
// The position is relative to the viewport and is mapped to the screen for the popup.
void FrmLB::treeMouseUp(Qt::MouseButton button, const QPoint& pos) {
    LBTV();
    if (button == Qt::RightButton && !TV1->keyAt(pos).isEmpty()) ABTV->popup(TV1->viewport()->mapToGlobal(pos));
}

// Any button's release prepares the menu, but only the right one shows it. With no line selected
// the menu keeps its earlier contents. A 0 from lineAt means the pointer is over no line, and no
// menu appears.
void FrmLB::listMouseUp(Qt::MouseButton button, const QPoint& pos) {
    // The last selected row decides the captions.
    for (int line : LV1->selectedLines())
        buildItemMenu(LV1->text(line, ItemQualifiedMark) == QStringLiteral("√"),
                      LV1->text(line, ItemDisabledMark) == QStringLiteral("@"),
                      LV1->text(line, ItemImportantMark) == QStringLiteral("*"));
    if (button != Qt::RightButton) return;
    if (LV1->lineAt(pos) == 0) return;
    ABLV->popup(LV1->viewport()->mapToGlobal(pos));
}

// Maps tool names to commands. The names are compared exactly, and an unknown one does nothing.
void FrmLB::treeToolClicked(const QString& name) {
    if (name == QLatin1String("AFL")) addCategory();
    else if (name == QLatin1String("AMX")) addItem();
    else if (name == QLatin1String("EFL")) renameCategory();
    else if (name == QLatin1String("DFL")) disableCategory();
    else if (name == QLatin1String("FLB")) search();
}

// The three flag tools differ only in the flag they hand to flagPass; 停用 is the same command as
// button 3.
void FrmLB::listToolClicked(const QString& name) {
    if (name == QLatin1String("WMX")) openSelectedItems();
    else if (name == QLatin1String("SFHG")) flagPass(ItemFlag::Qualified);
    else if (name == QLatin1String("SFZD")) flagPass(ItemFlag::Important);
    else if (name == QLatin1String("SFTY")) flagPass(ItemFlag::Disabled);
    else if (name == QLatin1String("FMX")) search();
}

}  // namespace vurn::masterdata
