#pragma once
// The supplier print window: a code prefix or a name fragment (or a supplier
// chosen with the picker), the qualified filter and one of three A4 lists.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/suppliers/supplier_print.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace vurn::masterdata {

class FrmGYSDY : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmGYSDY(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    platform::ControlArray<QLineEdit> TB1;        // 0 code prefix, 1 name fragment
    QToolButton* IB1 = nullptr;                   // "…": the supplier picker
    platform::ControlArray<QRadioButton> Option1;  // 0 suppliers, 1 supplied, 2 produced materials
    platform::ControlArray<QRadioButton> Option2;  // 0 all, 1 qualified, 2 not qualified
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 cancel, 2 preview

    // The preview button's work, to another destination when asked.
    bool preview(platform::report::Destination destination = platform::report::Destination::Preview,
                 const QString& pdfPath = QString());

private:
    void reset();
    void pickSupplier();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
