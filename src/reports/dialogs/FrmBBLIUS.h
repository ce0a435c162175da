#pragma once
// The material ledger dialog "选择明细物资生成流水账": one material and
// optionally one warehouse, both from their pickers (the boxes are locked),
// and a range of business dates. "&P 预 览" builds the ledger into the
// connection's private BB_LS in one transaction (WZLIUS), removes the
// all-zero lines when the settings hide them, and previews lsz.rpt; a
// failure rolls back, shows its reason and leaves the dialog as it was.

#include "common/material_target.h"
#include "reports/report_dialog.h"

#include <functional>
#include <optional>

namespace vurn::reports {

// The pickers the dialog opens; the program gives the catalogue's material
// picker and the warehouse list, tests give their own.
struct LedgerPickers {
    // Shows the material picker; the confirmed material goes into the boxes.
    std::function<void(QWidget* parent, common::MaterialBoxesTarget& boxes)> material;
    struct Warehouse {
        QString code;
        QString name;
    };
    // Shows the warehouse list; the chosen warehouse, or nothing.
    std::function<std::optional<Warehouse>(QWidget* parent)> warehouse;
};

class FrmBBLIUS : public ReportDialog, public common::MaterialBoxesTarget {
    Q_OBJECT
public:
    FrmBBLIUS(Session& session, db::Databases& databases, LedgerPickers pickers, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    // "对不起，由于流水账必须明细到单个物资，请选择具体明细物资！"
    static QString noMaterialText();


    void setMaterialBoxes(const QString& code, const QString& name, const QString& spec,
                          const QString& accountingUnit) override;

private:
    std::optional<prints::ReportRun> runFor(const prints::ReportConditions& c);

    LedgerPickers pickers_;
};

}  // namespace vurn::reports
