#pragma once
// The category editor "添加物资类别": adds categories under the node the
// catalogue window chose (one after the other, the dialog stays open), or
// renames the chosen category. The catalogue window fills the hidden boxes
// and the mode before it shows the dialog.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/catalogue/catalogue_editor.h"
#include "platform/control_array.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmLB;
struct CatalogueRefusal;

class FrmLBADD : public CatalogueEditor {
    Q_OBJECT
public:
    // `catalogue` is the window whose tree follows the saves (may be null).
    FrmLBADD(Session& session, db::Databases& databases, FrmLB* catalogue, QWidget* parent = nullptr);

    // 0 adds a category, 1 renames one; no other value saves.
    int TreeEditMode = 0;

    // TB1: 0 code, 1 name
    platform::ControlArray<QLabel> Label1;

    // The catalogue tree rebuilt from scratch / with the new categories added.
    void LBTVREFED();
    void LBTVREF();

    void save() override;

private:
    void saveNew();
    void saveRename();
    void refuse(const CatalogueRefusal& r);

    Session& session_;
    db::Databases& dbs_;
    FrmLB* catalogue_;
};

}  // namespace vurn::masterdata
