#pragma once
// The cancel-posting window: one frame per kind of voucher that touches
// stock, each listing the vouchers of its kind posted in the current account
// year and month (opening balances: every posted one, whatever its period)
// with the lines of the chosen ones beside them, and taking the posting of
// the selected vouchers back out of the stock book through the stock
// engine's un-post, one transaction per voucher. A run stops at the first
// voucher the negative-stock rule refuses; the vouchers cancelled before it
// stay cancelled.

#include "ledger/kind_lists_window.h"

namespace vurn::ledger {

class FrmQXXZGL : public KindListsWindow {
    Q_OBJECT
public:
    FrmQXXZGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Empties the kind's lists and lists its posted vouchers again. A text
    // outside the nine changes nothing.
    void ReloadCancelList(const QString& kindText) {
        reloadKind(kindText);
        finishFill(kindText);
    }
    // Un-posts the selected vouchers of the kind's list, top to bottom as
    // shown, each re-read from its stored head, showing each refusal as it
    // comes. A text outside the nine does nothing.
    RunResult CancelPostingOfKind(const QString& kindText) { return actOnKind(kindText); }

protected:
    common::BoundQuery headQuery(const KindFrame& f, const common::HeadPage& page) override;
    RunResult runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) override;
};

}  // namespace vurn::ledger
