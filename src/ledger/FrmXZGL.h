#pragma once
// The posting manager: one frame per kind of voucher that touches stock, each
// listing the unposted vouchers of its kind (any period) with the lines of
// the chosen ones beside them, and posting the selected vouchers into the
// stock book. A run stops at the first voucher the negative-stock rule
// refuses; the vouchers posted before it stay posted.

#include "ledger/kind_lists_window.h"

namespace vurn::ledger {

class FrmXZGL : public KindListsWindow {
    Q_OBJECT
public:
    FrmXZGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Empties the kind's lists and lists its unposted vouchers again. A text
    // outside the nine changes nothing.
    void ReloadPostingList(const QString& kindText) {
        reloadKind(kindText);
        finishFill(kindText);
    }
    // Posts the selected vouchers of the kind's list, top to bottom as shown,
    // showing each voucher's refusal as it comes. A text outside the nine
    // does nothing.
    RunResult PostVouchersOfKind(const QString& kindText) { return actOnKind(kindText); }

protected:
    common::BoundQuery headQuery(const KindFrame& f, const common::HeadPage& page) override;
    RunResult runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) override;
};

}  // namespace vurn::ledger
