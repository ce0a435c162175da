#pragma once
// The stocktake count sheet of one warehouse: the warehouse picker loads its
// stock rows with their stored figures, "&D 盘 点" lets the counted quantity,
// amount and remark be typed, and the save turns every difference into one
// unposted gain or loss row of the current period, replacing an unposted
// earlier count of the warehouse.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "base/session.h"
#include "common/entry_grid.h"
#include "common/grid_loaders.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "vouchers/stocktake/stocktake_rows.h"

namespace vurn::vouchers {

class FrmPYK : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmPYK(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    enum Button { Quit = 0, Print, Count, Save, Add };
    void command(int index);

    // The "…" button: the warehouse picker loads the sheet.
    void pickWarehouse();
    // The sheet's lines as the save reads them: book figures as stored, and
    // the counted figures as stored while their cells still show the preset
    // text, else the number a cell begins with (0 for none or an empty cell).
    std::vector<stocktake::CountLine> countLines() const;
    // Recomputes the counted total into TB1(5).
    void recomputeTotal();
    bool counting() const { return counting_; }

    platform::ControlArray<QLineEdit> TB1;  // 1 code, 2 name, 3 maker, 4 auditor, 5 total
    platform::ControlArray<QLabel> Label2;
    platform::ControlArray<QPushButton> ImageButton1;
    QPushButton* IB2 = nullptr;
    QDateEdit* DTP1 = nullptr;
    QLabel* Label1 = nullptr;  // the title
    QLabel* Label4 = nullptr;  // [base currency]
    common::EntryGrid* MFG1 = nullptr;

signals:
    // The stocktake list refills itself.
    void listReloadRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEmpty();
    void startCounting();
    void save();
    // Shows the loaded rows of a warehouse (the sheet already holds them).
    void takeRows(std::vector<common::StocktakeRow> rows);

    Session& session_;
    db::Databases& dbs_;
    // The stock rows of the sheet's data rows 1.., with their stored figures.
    std::vector<common::StocktakeRow> book_;
    bool counting_ = false;
};

}  // namespace vurn::vouchers
