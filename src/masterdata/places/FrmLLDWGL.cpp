/*
 * Shows a tree of units beside a list of the units under one node, and turns buttons, menu tools
 * and double clicks into edits, disabling, search and printing. load() rebuilds the tree and then
 * fills the list from the root key, while a click on a node refills only the list. Commands work
 * on the current selection of the tree or the list and open a modal window or run a write.
 * Afterwards the editor's callback, or the code behind the write, refills what may have changed.
 * Writes go through writePlace, whose result decides whether a refill is needed.
 */
#include "masterdata/places/FrmLLDWGL.h"

#include "common/text.h"
#include "common/list_fill.h"
#include "masterdata/master_list.h"
#include "masterdata/places/FrmLLDWADD.h"
#include "masterdata/places/FrmLLDWCX.h"
#include "masterdata/places/FrmLLDWDJ.h"
#include "masterdata/places/FrmLLDWGLDY.h"
#include "masterdata/places/place_window_parts.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/unit_tree.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/pictures.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>

namespace vurn::masterdata {

using platform::placeTwips;

// The controls and menus are built first and load() runs last, because it writes to TV1 and LV1
// and both must exist by then.
FrmLLDWGL::FrmLLDWGL(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("领料单位信息一览"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(9720, 5580);

    auto* frame = new QGroupBox(QStringLiteral("领料单位信息"), this);
    placeTwips(frame, 120, 150, 8205, 5355);
    TV1 = new platform::TreeView(frame);
    placeTwips(TV1, 60, 210, 2295, 5055);
    TV1->setImages({platform::markIcon(platform::Mark::Folder), platform::markIcon(platform::Mark::OpenFolder)});
    TV1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TV1, &platform::TreeView::nodeClicked, this, &FrmLLDWGL::nodeClicked);
    LV1 = addMasterList(frame, common::ListKind::Unit, placeListIcons());
    placeTwips(LV1, 2400, 210, 5715, 5055);
    LV1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The clicked line number is dropped: editUnits() goes by the selected lines, so with three
    // lines selected it opens three editors in turn.
    connect(LV1, &platform::ListView::lineDoubleClicked, this, [this](int) { editUnits(); });

    // An entry with a null name becomes a separator. The other names are the keys toolClicked()
    // compares, so a new tool needs a branch there and a picture in buildMenu().
    treeMenu_ = buildMenu({{"AFL", "添加顶级领料单位"}, {"DFL", "停用顶级领料单位"}, {"EFL", "修改顶级领料单位"},
                           {nullptr, nullptr}, {"AMX", "添加扩展领料单位"}, {nullptr, nullptr},
                           {"FLB", "查询领料单位基本信息"}});
    listMenu_ = buildMenu({{"WLLDW", "查看领料单位详细资料"}, {nullptr, nullptr}, {"ALLDW", "新增领料单位资料"},
                           {"ELLDW", "修改领料单位资料"}, {"SFTY", "停用领料单位"}, {nullptr, nullptr},
                           {"FMX", "查找领料单位"}});
    // A right click over a node or a row pops its menu up. It does not
    // select the node: the tree's commands act on the node selected before.
    TV1->viewport()->installEventFilter(this);
    // An empty key means the click hit no node, and then no menu appears. The point is in viewport
    // coordinates, so the viewport has to map it to the screen.
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (TV1->keyAt(at).isEmpty()) return;
        treeMenu_->popup(TV1->viewport()->mapToGlobal(at));
    });
    connect(LV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Line numbers start at 1, so 0 means the click hit no row. A selection is needed as well,
        // because the edit and disable tools work on the selected lines.
        if (LV1->lineAt(at) == 0 || LV1->selectedLines().isEmpty()) return;
        listMenu_->popup(LV1->viewport()->mapToGlobal(at));
    });

    addPlaceLegend(this, Label1, 8385, 240, QStringLiteral("[可以使用]"), QStringLiteral("[停止使用]"));

    struct Button {
        int index;
        const char* caption;
        int top;
    };
    // The index ties a button to its case in the switch below and is unrelated to its place. The
    // entries run from top to bottom, so the tab order, which follows creation, does too.
    const Button buttons[] = {{5, "顶级单位", 1980}, {4, "扩展单位", 2460}, {3, "&E 修 改", 3000}, {2, "&D 停 用", 3480},
                              {6, "&F 查 询", 4020}, {1, "&P 打 印", 4500}, {0, "&Q 退 出", 5040}};
    for (const Button& b : buttons) {
        auto* w = ImageButton1.add(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
        placeTwips(w, 8400, b.top, 1155, 465);
        // Buttons in a dialog are auto-default unless told otherwise, and Enter could then set off
        // a command.
        w->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        case 1: print(); break;
        case 2: disableUnits(); break;
        case 3: editUnits(); break;
        case 4: addExtendedUnit(); break;
        case 5: addTopUnit(); break;
        case 6: search(); break;
        default: break;
        }
    });
    // Ctrl+A adds a top unit although its caption marks no letter.
    keys().bind(u'A', ImageButton1(5));

    applySkin(session_.SkinFile);
    load();
}

// Returning true swallows the right press before the tree sees it, so the selection stays put. The
// context menu request is a separate event and still arrives. Everything else goes to the base
// class.
bool FrmLLDWGL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TV1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return platform::WorkingWindow::eventFilter(watched, event);
}

QMenu* FrmLLDWGL::buildMenu(const QList<std::pair<const char*, const char*>>& tools) {
    auto* menu = new QMenu(this);
    const QHash<QString, QString> pictures = {
        {"WLLDW", "FIND.GIF"}, {"ALLDW", "NEW.BMP"}, {"ELLDW", "EDIT.GIF"}, {"SFTY", "CANCEL.GIF"},
        {"FMX", "FIND.GIF"},   {"AFL", "NEW.BMP"},   {"DFL", "DELETE.BMP"}, {"EFL", "EDIT.GIF"},
        {"AMX", "NEW.BMP"},    {"FLB", "find.GIF"}};
    for (const auto& [name, caption] : tools) {
        if (!name) {
            menu->addSeparator();
            continue;
        }
        const QString tool = QLatin1String(name);
        QAction* a = menu->addAction(platform::loadPictureIcon(pictures.value(tool)), QString::fromUtf8(caption));
        a->setData(tool);
        // The name is captured by value because the action fires long after this loop has ended.
        connect(a, &QAction::triggered, this, [this, tool] { toolClicked(tool); });
    }
    return menu;
}

// Several tools share a command: WLLDW and ELLDW both open the editor, and ALLDW, though it sits
// in the list's menu, takes its parent from the tree's selected node like AMX. An unknown name
// does nothing.
void FrmLLDWGL::toolClicked(const QString& tool) {
    if (tool == QLatin1String("WLLDW") || tool == QLatin1String("ELLDW")) editUnits();
    else if (tool == QLatin1String("ALLDW") || tool == QLatin1String("AMX")) addExtendedUnit();
    else if (tool == QLatin1String("SFTY")) disableUnits();
    else if (tool == QLatin1String("FMX") || tool == QLatin1String("FLB")) search();
    else if (tool == QLatin1String("AFL")) addTopUnit();
    else if (tool == QLatin1String("DFL")) disableTopUnit();
    else if (tool == QLatin1String("EFL")) renameTopUnit();
}

void FrmLLDWGL::load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        fillUnitTree(*TV1, dbs_);
    } catch (const db::DbError& e) {
        // Override cursors stack, so each exit must take off the one set above. It happens before
        // the message, which would otherwise show under the wait cursor. The list keeps its old
        // lines on this path.
        QApplication::restoreOverrideCursor();
        platform::warning(this, e.userText());
        return;
    }
    QApplication::restoreOverrideCursor();
    showListLines(UnitRootKey);
}

void FrmLLDWGL::showListLines(const QString& nodeKey) {
    // The query is handed over as a function and runs inside showMasterLines, which also reports a
    // failure, so callers need no try block of their own.
    showMasterLines(this, *LV1, [&] { return unitLines(dbs_, nodeKey); }, ListFailure::Plain);
}

void FrmLLDWGL::nodeClicked(const QString& key) { showListLines(key); }

void FrmLLDWGL::refreshUnitList() { showListLines(TV1->selectedKey()); }

// Returns nothing in two cases, a failed read or a level beyond the limit. The user has been told
// in both, so callers just return. With a node of level 8 selected, the new unit would be level 9
// and is refused.
std::optional<UnitParent> FrmLLDWGL::newUnitParent() {
    std::optional<UnitParent> parent;
    try {
        parent = unitParentOf(dbs_.CommonDatabase, TV1->selectedKey());
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return std::nullopt;
    }
    if (!parent) platform::information(this, QStringLiteral("对不起，本系统支持最大级别为8级，无法对第9级进行操作！"));
    return parent;
}

// The parent's details must be set before the editor is shown; a level of 3 travels as the text
// "3". Only the list is refilled after a save, because the tree holds top units and an extended
// unit does not alter it.
void FrmLLDWGL::addExtendedUnit() {
    const std::optional<UnitParent> parent = newUnitParent();
    if (!parent) return;
    FrmLLDWADD editor(session_, dbs_, this);
    editor.UnitEditMode = 0;
    editor.Text1 = parent->key;
    editor.Text2 = QString::number(parent->level);
    editor.Text3 = parent->code;
    editor.saved = [this] { refreshUnitList(); };
    platform::showModal(&editor);
}

void FrmLLDWGL::addTopUnit() {
    const std::optional<UnitParent> parent = newUnitParent();
    if (!parent) return;
    FrmLLDWDJ editor(session_, dbs_, this);
    editor.TreeEditMode = 0;
    editor.Text1 = parent->key;
    editor.Text2 = QString::number(parent->level);
    editor.Text3 = parent->code;
    // A new top unit changes the tree, so the full load() runs here where addExtendedUnit()
    // refills only the list. The editor is modal and local, so the captured window outlives it.
    editor.LLDWTVREF = [this] { load(); };
    platform::showModal(&editor);
}

void FrmLLDWGL::editUnits() {
    QList<std::pair<qint64, QString>> rows;
    for (int line : LV1->selectedLines()) rows.append({LV1->recordId(line), LV1->text(line, 0)});
    for (const auto& [id, code] : rows) {
        FrmLLDWADD editor(session_, dbs_, this);
        try {
            if (!editor.showUnit(id)) {
                // Another workstation deleted it since the list was filled.
                platform::information(this, QStringLiteral("对不起，编号为 [") + code +
                                                QStringLiteral("] 的领料单位已经不存在！"));
                // A vanished unit costs only its own turn and the next one still opens, while a
                // database error below ends the whole run.
                continue;
            }
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
        editor.saved = [this] { refreshUnitList(); };
        platform::showModal(&editor);
    }
}

// Codes and names are copied first because the list is refilled inside the loop. Each unit gets
// its own question, and answering no skips just that unit.
void FrmLLDWGL::disableUnits() {
    QList<std::pair<QString, QString>> rows;
    for (int line : LV1->selectedLines()) rows.append({LV1->text(line, 0), LV1->text(line, 1)});
    for (const auto& [code, name] : rows) {
        if (!platform::askYesNo(this, QStringLiteral("您确认要将名称为 [") + name + QStringLiteral("] 的领料单位停用吗？")))
            continue;
        // Each code is a write of its own, so units disabled earlier in the run stay disabled when
        // a later one fails.
        const PlaceWrite w = writePlace(this, [&] { disableUnitCodes(dbs_, {code}); });
        if (w != PlaceWrite::Done) {
            // A result other than Done can still have changed the common database, and then the
            // list must be refilled. Either way the remaining units are left alone.
            if (written(w)) showListLines(UnitRootKey);
            return;
        }
        platform::information(this, QStringLiteral("名称为 [") + name + QStringLiteral("] 的领料单位已经停用！\r") +
                                        placeRestoreHint());
        showListLines(UnitRootKey);
    }
}

void FrmLLDWGL::renameTopUnit() {
    const QString code = unitCodeOfKey(TV1->selectedKey());
    if (code.isEmpty()) return;
    FrmLLDWDJ editor(session_, dbs_, this);
    try {
        // The name is read from the database instead of the node's text, so the editor starts from
        // the stored value. The code comes from the node's key, and a key without one has already
        // ended the command.
        editor.showTopUnit(code, common::trimBlanks(unitName(dbs_.CommonDatabase, code)));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    editor.LLDWTVREF = [this] { load(); };
    platform::showModal(&editor);
}

// Unlike disableUnits(), this asks once and then passes the codes of the whole subtree to a single
// write. The codes are gathered only after the user agrees, and a failed read ends the command
// with nothing written.
void FrmLLDWGL::disableTopUnit() {
    const QString code = unitCodeOfKey(TV1->selectedKey());
    if (code.isEmpty()) return;
    const QString text = TV1->selectedText();
    if (!platform::askYesNo(this, QStringLiteral("顶级领料单位一旦停用，该单位下的扩展领料单位也将被停用。\r    您确认要将 [") +
                                      text + QStringLiteral("] 停用吗？")))
        return;
    QStringList subtree;
    try {
        subtree = unitSubtreeCodes(dbs_.CommonDatabase, code);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    const PlaceWrite w = writePlace(this, [&] { disableUnitCodes(dbs_, subtree); });
    if (w != PlaceWrite::Done) {
        // The tree is rebuilt as well as the list, since a top unit may have left it.
        if (written(w)) load();
        return;
    }
    platform::information(this, QStringLiteral("停用成功！已经将 [") + text + QStringLiteral("] 停用！\r") + placeRestoreHint());
    load();
}

void FrmLLDWGL::search() {
    // The dialog receives this window's own list by reference, so it works on the lines shown here
    // and not on a copy.
    FrmLLDWCX dialog(session_, dbs_, *LV1, this);
    platform::showModal(&dialog);
}

void FrmLLDWGL::print() {
    FrmLLDWGLDY window(session_, dbs_, this);
    platform::showModal(&window);
}

}  // namespace vurn::masterdata
