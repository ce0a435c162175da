#pragma once
// The catalogue window "物资信息一览": the category tree under the company's
// root, the material items of the selected branch with their three flag
// marks, the buttons, the tree's pop-up menu and the item list's pop-up menu.
// From here categories and items are added, renamed, edited, disabled,
// flagged, searched and printed.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/catalogue/popup_band.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/tree_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class CatalogueEditor;
class FrmLBADD;
class FrmLBMXADD;

class FrmLB : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here: the tree from the database, the list empty.
    FrmLB(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    platform::TreeView* TV1 = nullptr;
    platform::ListView* LV1 = nullptr;
    // 0 退出, 1 打印, 2 查找, 3 设置停用/取消停用, 4 修改, 5 新增明细, 6 新增分类
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLabel> Image1;  // the legend's pictures
    platform::ControlArray<QLabel> Label1;  // and their texts
    PopupBand* ABTV = nullptr;  // the tree's pop-up menu
    PopupBand* ABLV = nullptr;  // the item list's pop-up menu

    // Rebuilds the tree's pop-up band.
    void LBTV();
    // Refills the list with the items of the node selected in the tree.
    void LVREF();
    // Give the editors the code length of the new row's level.
    void WJB(FrmLBADD& editor);
    void WJBMX(FrmLBMXADD& editor);

    // The item menu's eight variants: NH/HG qualified, NT/TY disabled,
    // NZ/ZD important, as the row's marks say.
    void ABNHNTNZ() { buildItemMenu(false, false, false); }
    void ABNHNTZD() { buildItemMenu(false, false, true); }
    void ABNHTYNZ() { buildItemMenu(false, true, false); }
    void ABNHTYZD() { buildItemMenu(false, true, true); }
    void ABHGNTNZ() { buildItemMenu(true, false, false); }
    void ABHGNTZD() { buildItemMenu(true, false, true); }
    void ABHGTYNZ() { buildItemMenu(true, true, false); }
    void ABHGTYZD() { buildItemMenu(true, true, true); }

    // Replaces the list's lines (the search window's results).
    void showItems(std::vector<platform::ListLine> lines);

    // The tree from the database again, the root expanded, the list empty.
    void loadTree();
    // Only the categories the tree does not show yet, after the last sibling.
    void addNewCategoriesToTree();

    // The commands, as the buttons, menus and keys run them.
    void addCategory();
    void addItem();
    void renameCategory();
    void disableCategory();
    void openSelectedItems();
    void flagPass(ItemFlag flag);
    void search();
    void print();

    // "对不起，本系统支持最大级别为8级，无法对第9级进行操作！"
    static QString levelLimitText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NewRowPlace {
        QString parentKey;
        QString level;
        QString parentCode;
    };
    std::optional<NewRowPlace> placeOfNewRow();
    void buildItemMenu(bool qualified, bool disabled, bool important);
    void buttonClicked(int index);
    void lineClicked();
    void treeMouseUp(Qt::MouseButton button, const QPoint& pos);
    void listMouseUp(Qt::MouseButton button, const QPoint& pos);
    void treeToolClicked(const QString& name);
    void listToolClicked(const QString& name);
    void showDbError(const db::DbError& e);
    void applyLevelLength(CatalogueEditor& editor);
    void showNewRowEditor(CatalogueEditor& editor, const NewRowPlace& place);

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
