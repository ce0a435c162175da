#pragma once
// Fills an account set, on either engine, with what the stock reports and
// queries read: vouchers of every kind over two account years (reversed
// vouchers with their red-ink counter-vouchers, stocktake rows, opening
// balances), the stock book they make, opening payables and receivables
// with instalments, and monthly and whole-project plans. The benchmarks use
// a million voucher lines; the tests a small set of the same make.

#include "ledger_generator.h"

namespace vurn::bench {

struct ReportSetSize {
    // Voucher lines of every kind together: opening-balance lines, stocktake
    // rows and counter-voucher lines included (the last voucher may go a few
    // lines beyond).
    qint64 voucherLines = 1000000;
    int linesPerVoucher = 5;
    // The set starts in startMonth of firstYear and runs to December of the
    // year after; the current period is that December.
    int firstYear = 2025;
    int startMonth = 3;
    CatalogueSize catalogue = nestedCatalogue();
    // Percent of the posted vouchers of earlier months of the current year
    // that are reversed.
    int reversedPercent = 4;
    // false: half of the current month's vouchers and stocktake rows are
    // left unposted; true: every voucher is posted.
    bool everythingPosted = false;
    // true: the materials of the second and third top categories get the
    // factors XS 0.5 and 1.2345; false: every factor stays 1.
    bool variedFactors = true;
    int instalmentsPerPartner = 4;
    int projectPlans = 20;
    int monthPlansPerPeriod = 2;
    int planLines = 25;
    unsigned seed = 7;

    // A set of 3,000 lines for tests: every kind, red-ink pairs, two years.
    // everythingPosted also keeps every factor 1, so the stock book equals the sums.
    static ReportSetSize small(bool everythingPosted);

    static CatalogueSize nestedCatalogue() {
        CatalogueSize s;
        s.nestedPartnerCodes = true;
        return s;
    }
};

struct ReportSet {
    Catalogue catalogue;
    QStringList paymentKinds;
    int startYear = 0;
    int startMonth = 0;
    int currentYear = 0;
    int currentMonth = 0;
    qint64 voucherLines = 0;  // as counted in ReportSetSize::voucherLines
    int reversedVouchers = 0;
};

// Writes the whole set in one transaction through prepared statements of
// many rows each; the stock book KC holds the effect of the posted vouchers.
ReportSet generateReportSet(db::Connection& c, const ReportSetSize& size = {});

}  // namespace vurn::bench
