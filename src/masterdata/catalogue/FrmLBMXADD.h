#pragma once
// The material item editor "添加物资明细": the basic page (code, name,
// size and model with its symbol palette, the two units and their factor,
// origin, brand, price) and the auxiliary page (stock limits, qualified and
// important), switched by a side bar. Adds items under the node the catalogue
// window chose, one after the other when the user wants, or edits one.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/catalogue/catalogue_editor.h"
#include "platform/control_array.h"
#include "platform/shortcut_bar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmLB;
struct CatalogueItem;

class FrmLBMXADD : public CatalogueEditor {
    Q_OBJECT
public:
    // `catalogue` is the window whose list follows the saves (may be null).
    FrmLBMXADD(Session& session, db::Databases& databases, FrmLB* catalogue, QWidget* parent = nullptr);

    // 0 adds an item, 1 edits one; no other value saves.
    int ItemEditMode = 0;

    platform::ShortcutBar* ActiveBar = nullptr;
    QGroupBox* JB = nullptr;  // "物资基本信息"
    QGroupBox* FZ = nullptr;  // "物资辅助信息"
    // TB1: 0 code, 1 name, 2 size and model, 3 common unit, 4 accounting
    // unit, 5 factor, 6 origin, 7 brand, 8 price, 9 maximum, 10 minimum
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QCheckBox> Check1;  // 0 qualified, 1 important
    QPushButton* IB2 = nullptr;                // "…": the symbol palette

    // The catalogue list refilled for the tree's selected node.
    void REFLBLV();
    // The side bar's two tools and its band.
    void AddTools();
    void AddShortcutBand();

    void showBasicPage();
    void showAuxiliaryPage();
    bool basicPageShown() const { return !JB->isHidden(); }

    // The edit state's boxes from a stored item.
    void fill(const CatalogueItem& item);

    void save() override;
    void openPalette();

private:
    void saveNew();
    void saveEdit();
    void refuse(const QString& message, int box);
    CatalogueItem typedItem() const;
    bool refuseFigureBeyondRange();
    void toolClicked(const platform::ShortcutTool& tool);
    void toggle(int check);

    Session& session_;
    db::Databases& dbs_;
    FrmLB* catalogue_;
};

}  // namespace vurn::masterdata
