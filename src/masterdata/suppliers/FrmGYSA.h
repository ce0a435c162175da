#pragma once
// The supplier entry window: the supplier's fields on two pages, the
// materials it supplies and produces on two grid pages, switched by the side
// bar. The management window opens it empty to add a supplier, or filled to
// change one (SupplierEditMode 1, the code box disabled).

#include "base/session.h"
#include "common/entry_grid.h"
#include "db/databases.h"
#include "masterdata/suppliers/supplier_store.h"
#include "platform/control_array.h"
#include "platform/shortcut_bar.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace vurn::masterdata {

class FrmGYSA : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmGYSA(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // 0 add, 1 change; set by the management window before it shows the
    // window, and to 1 by an addition that reached the common database only.
    int SupplierEditMode = 0;

    // Called after every save that reached the common database: the
    // management window refills its lists.
    std::function<void()> saved;

    // Fills the window with a stored supplier for changing: the code box
    // disabled, the fields, and each grid's rows followed by one empty row
    // (a grid without rows keeps its empty layout).
    void loadForEditing(const LoadedSupplier& s);

    // The grids laid out empty: with one empty row (…2) or headings only (…1).
    void GYMFGREF2();
    void SCMFGREF2();
    void GYMFGREF1();
    void SCMFGREF1();

    // The row and column of the editable cell last entered in either grid.
    int MX() const;
    int MY() const;

    // The fields and grid rows as SupplierEntry.
    SupplierEntry entry() const;

    // Shows the page whose side-bar tool has that caption.
    void showPage(const QString& caption);

    platform::ShortcutBar* ActiveBar = nullptr;
    QGroupBox* JB = nullptr;
    QGroupBox* FZ = nullptr;
    QGroupBox* GY = nullptr;
    QGroupBox* SC = nullptr;
    platform::ControlArray<QLineEdit> TB1;  // 0 code .. 10 mail address
    QPlainTextEdit* TB2 = nullptr;          // remark
    QComboBox* CB1 = nullptr;               // region
    QComboBox* Combo1 = nullptr;            // credit level
    platform::ControlArray<QCheckBox> Check1;  // 0 qualified, 1 important
    platform::ControlArray<QLabel> Label1;
    common::EntryGrid* MFGGY = nullptr;  // supplied materials
    common::EntryGrid* MFGSC = nullptr;  // produced materials
    // 0 quit, 1 cancel, 2 save, 3/4 clear all / delete one supplied, 5/6 produced.
    platform::ControlArray<QPushButton> ImageButton1;

private:
    void buttonClicked(int index);
    void save();
    void cancel();
    void clearAll(bool produced);
    void deleteOne(bool produced);
    void prepareNextAddition();
    void fillRegions();
    void pickMaterials(bool produced);

    Session& session_;
    db::Databases& dbs_;
    common::EntryGrid* lastGrid_ = nullptr;
    // Whether the account set holds supplied or produced material rows of
    // the supplier being edited, as loaded or since cleared: a save replaces
    // them even when the grids are empty.
    bool setHoldsSupplied_ = false;
    bool setHoldsProduced_ = false;
    // The common row an edit replaces: the supplier loaded, or the one the
    // last save wrote.
    qint64 storedId_ = 0;
};

}  // namespace vurn::masterdata
