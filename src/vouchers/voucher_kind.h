#pragma once
// What each of the ten voucher kinds is made of, as data: its tables, its
// number and the letters of its sub-kinds (from the kind catalogue,
// db/document_kinds.h), its line grid, its list, its print and its posting,
// and the texts it shows. The store, the entry windows, the
// management lists and the query dialogs read a kind's record; a kind's own
// window adds to it, never a copy of these rules.

#include "common/grid_layouts.h"
#include "common/list_kind.h"
#include "common/list_queries.h"
#include "common/voucher_number.h"
#include "ledger/posting_rules.h"
#include "prints/voucher_print.h"

#include <QString>

#include <optional>
#include <vector>

namespace vurn::vouchers {

using common::VoucherKind;

using db::SubKind;

// The texts a kind shows. Those with "%1" take the voucher's number.
struct VoucherMessages {
    QString saved;               // "编号为 [%1] 的凭单保存成功！"
    QString deleted;             // "编号为 [%1] 凭单删除成功！"
    QString postedNoEdit;        // the entry window's edit of a posted voucher
    QString postedNoDelete;      // the entry window's delete of a posted voucher
    QString listPostedNoDelete;  // the management list's delete of a posted voucher
    QString notSaved;            // print (or delete) of a voucher that is not stored
    QString duplicateNumber;     // a number another voucher holds
    QString confirmSave;         // "您确认要保存编号为 [%1] 的凭单吗？"
    QString confirmSaveEdit;     // the question before saving an edit; empty: confirmSave
    QString confirmDelete;       // the entry window's question before a delete
    QString numberEmpty;         // a blank number box
    QString confirmDeleteLine;   // the question before a line is emptied; %1 the material's name
    // A stored voucher that another workstation deleted meanwhile, and a
    // delete of a voucher that was never stored.
    QString gone;
    QString deleteNotSaved;
};

struct VoucherKindDescription {
    VoucherKind kind = VoucherKind::StockIn;

    // Copied from the kind's record in the kind catalogue (db::documentKind),
    // up to the grid. Stocktake rows have no lines and no number: each row
    // is its own voucher.
    QString headTable;
    QString lineTable;     // empty: no lines
    QString numberColumn;  // joins head and lines; empty: no number
    // The head's posted flag (the arrival's audited flag), which refuses
    // edits and deletes once set.
    QString flagColumn;    // "XZ"; "SHBIT"
    QString reversedColumn;  // "CZ"; empty where the head has none
    // The head's kind text column and its choices, the first the default.
    // A kind whose numbers never change with the choice has one letter for all.
    QString kindColumn;              // "ZL"; empty: no kind choice
    std::vector<SubKind> subKinds;   // empty: the one letter below
    QString letter;                  // the letter of a kind without choices
    // The line column that names a line's material; a line without it is
    // never stored.
    QString lineCodeColumn;          // "WZBM"
    // A second material code a line needs as well (the incoming side of a
    // two-sided line); empty: none.
    QString pairedLineCodeColumn;    // "RWZBM"
    // Vouchers are stamped with the account period this many months before
    // the current one (opening balances: the month before).
    int periodMonthsBack = 0;

    common::GridKind grid = common::GridKind::StockIn;
    common::ListKind list = common::ListKind::StockIn;

    // Print: the kinds with a voucher print of the shared print tables name
    // it; the others carry their template name (and title when known) only.
    std::optional<prints::VoucherKind> print;
    QString printTemplate;  // "dy_dj.rpt"; empty: the kind prints no voucher
    QString printTitle;     // "物 资 入 库 凭 单"; empty: the template's own
    // The management list's template where it differs from the entry window's.
    QString listPrintTemplate;  // empty: printTemplate

    VoucherMessages messages;

    // How posting moves stock; nullptr for arrivals, which never touch stock.
    const ledger::PostingRule* posting() const { return ledger::postingRule(kind); }
    const common::GridLayout& gridLayout() const { return common::gridLayout(grid); }
    // The line column the total sums ("JE"; "RJE" for adjustments); empty
    // when the grid's total column is not stored.
    QString totalLineColumn() const;

    bool hasLines() const { return !lineTable.isEmpty(); }
    bool isNumbered() const { return !numberColumn.isEmpty(); }
    // The letter for a kind text; the default letter for an unknown or
    // empty text.
    QString letterOf(const QString& kindText) const;
    QString defaultKindText() const;
};

// The ten kinds, in the order of common::VoucherKind.
const std::vector<VoucherKindDescription>& voucherKinds();
const VoucherKindDescription& voucherKind(VoucherKind kind);

// A message of the kind with the number put in.
QString withNumber(const QString& message, const QString& number);

}  // namespace vurn::vouchers
