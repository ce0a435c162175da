#pragma once
// The reversal window: one frame per kind of voucher that can be reversed
// (provisional-price stock-in in a frame of its own), each listing the posted
// and not yet reversed vouchers of its kind from the current account year's
// months before the current one, with the lines of the chosen ones beside
// them. The reverse button hands the selected vouchers to the reversal
// engine, which takes each one's effect back out of the stock book and writes
// its red-ink counter-voucher in the current month, one transaction per
// voucher; a voucher that is not posted, or reversed meanwhile, is passed
// over with its message, and a refusal of the negative-stock rule ends the
// run. A month closed by another workstation, or a voucher the list offers
// no longer since it did, ends the run with the set's period, and every
// kind's list reloads. The query dialog FrmCZCX narrows the list shown until that kind
// reloads.

#include "ledger/kind_lists_window.h"
#include "ledger/reversal.h"
#include "ledger/reversal_lists.h"

namespace vurn::ledger {

class FrmCZGL : public KindListsWindow {
    Q_OBJECT
public:
    FrmCZGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Empties the kind's lists and lists its reversible vouchers again. A
    // text outside the eight changes nothing.
    void ReloadReversalList(const QString& kindText) {
        reloadKind(kindText);
        finishFill(kindText);
    }
    // Reverses the selected vouchers of the kind's list, top to bottom as
    // shown, each re-read from its stored head, showing each refusal as it
    // comes. A text outside the eight does nothing.
    ReversalRun ReverseVouchersOfKind(const QString& kindText);
    // The query dialog's search: empties the shown kind's lists and lists
    // the vouchers of that kind that match. Nothing when no frame is shown.
    void narrowShownKind(const ReversalNarrowing& narrowing);

protected:
    common::BoundQuery headQuery(const KindFrame& f, const common::HeadPage& page) override;
    RunEnd runSelected(KindFrame& f) override;
    // "冲账查询": the query dialog, modal.
    void secondButtonClicked() override;

private:
    common::FillResult fill(KindFrame& f, const std::optional<ReversalNarrowing>& narrowing);
};

}  // namespace vurn::ledger
