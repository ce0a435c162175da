#pragma once
// The requisitioning-unit window: the tree of top units beside the list of
// extended units, with the editors, disabling, the search and the print.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/places/unit_tree.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/tree_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>

class QMenu;

namespace vurn::masterdata {

class FrmLLDWGL : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLLDWGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Builds the tree and lists every extended unit.
    void load();
    // Lists the extended units under the selected node (all for the root).
    void refreshUnitList();
    void nodeClicked(const QString& key);

    // The commands of the buttons and the pop-up tools, by tool name:
    // WLLDW, ALLDW, ELLDW, SFTY, FMX (list); AFL, DFL, EFL, AMX, FLB (tree).
    void toolClicked(const QString& toolName);
    void addExtendedUnit();
    void addTopUnit();
    void editUnits();
    void disableUnits();
    void renameTopUnit();
    void disableTopUnit();
    void search();
    void print();

    // The pop-up menus as they are built (tool names in their actions' data).
    QMenu* listMenu() const { return listMenu_; }
    QMenu* treeMenu() const { return treeMenu_; }

    platform::TreeView* TV1 = nullptr;
    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    // 0 退出, 1 打印, 2 停用, 3 修改, 4 扩展单位, 5 顶级单位, 6 查询
    platform::ControlArray<QPushButton> ImageButton1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a unit added now goes; nothing (after the message) at level 8.
    std::optional<UnitParent> newUnitParent();
    QMenu* buildMenu(const QList<std::pair<const char*, const char*>>& tools);
    void showListLines(const QString& nodeKey);

    Session& session_;
    db::Databases& dbs_;
    QMenu* listMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
};

}  // namespace vurn::masterdata
