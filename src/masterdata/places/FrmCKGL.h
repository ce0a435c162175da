#pragma once
// The warehouse list: the warehouse master list in the management mode, the
// warehouse picker in every other mode (see place_pickers.h).

#include "base/session.h"
#include "common/capitals.h"
#include "db/databases.h"
#include "masterdata/places/place_pickers.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace vurn::common {
class EntryGrid;
}

namespace vurn::masterdata {

class FrmCKGL : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmCKGL(Session& session, db::Databases& databases, WarehouseRequest mode, QWidget* parent = nullptr);

    // The stocktake mode loads the chosen warehouse's stock into this sheet.
    void setCountSheet(common::EntryGrid* sheet) { countSheet_ = sheet; }

    // Refills the list from the common database; false (after its message) on failure.
    bool refresh();
    // The double-click and 修改: the mode's choice.
    void choose();
    void add();
    void disable();

    const std::optional<PickedPlace>& chosen() const { return chosen_; }
    const VoucherTotal& sheetTotal() const { return sheetTotal_; }
    // The loaded stock rows with their stored figures, in the sheet's order.
    const std::vector<common::StocktakeRow>& sheetRows() const { return sheetRows_; }

    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 停用, 2 修改, 3 增加

private:
    void edit(const QStringList& row);
    void loadStocktake(int line);

    Session& session_;
    db::Databases& dbs_;
    WarehouseRequest mode_;
    common::EntryGrid* countSheet_ = nullptr;
    std::optional<PickedPlace> chosen_;
    VoucherTotal sheetTotal_;
    std::vector<common::StocktakeRow> sheetRows_;
};

}  // namespace vurn::masterdata
