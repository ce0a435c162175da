#pragma once
// The payment-kind list: the payment and receipt kinds kept in the
// management mode, the payment-kind picker in every other mode (see
// place_pickers.h).

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/places/place_pickers.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace vurn::masterdata {

class FrmFKGL : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmFKGL(Session& session, db::Databases& databases, PaymentKindRequest mode, QWidget* parent = nullptr);

    bool refresh();
    void choose();
    void add();
    void disable();

    const std::optional<PickedPlace>& chosen() const { return chosen_; }

    platform::ListView* LV1 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 停用, 2 修改, 3 增加

private:
    void edit(const QString& code, qint64 id);
    // The kind's disabled flag as the account set holds it (the common one
    // when the copy lacks the kind).
    bool disabledKind(int line) const;

    Session& session_;
    db::Databases& dbs_;
    PaymentKindRequest mode_;
    std::optional<PickedPlace> chosen_;
};

}  // namespace vurn::masterdata
