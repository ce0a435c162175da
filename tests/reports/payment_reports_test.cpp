// The payment and receipt reports' computations on worked figures: the
// summary in each period mode, the detail with and without a payment kind,
// and the ledger day by day with its running balance, on both sides.

#include "print_fixture.h"
#include "reports/payment_reports.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using vurn::test::u;

namespace payment_reports_test {

// Feeds worked vouchers, opening amounts and instalments into an emptied account set, runs a
// report's fill into its table in the common database, and compares the rows read back, as texts,
// with figures worked by hand. SetUp clears the account set's tables, the small helpers store one
// record each, conditions builds the report's filter, and fill does the running and the reading.
// The stored data must be complete before fill is called, and each fill replaces the rows of the
// one before in the same table. The expected balances depend on the amounts in supplierFigures, so
// a change there reaches many tests.
class PaymentReportTest : public test::PrintFixture {
protected:
    // The base SetUp comes first because it provides the connections used here.
    void SetUp() override {
        test::PrintFixture::SetUp();
        // The deletions are committed together before a test stores anything. The expected rows
        // name every partner the report lists, so a supplier or unit left in these tables would
        // appear as an extra row and fail the comparison.
        db::Transaction tx(dbs_.AccountSetDatabase);
        for (const char* t : {"GYS", "LLDW", "FKLB", "GYSYF", "GYSFK", "LLDWYF", "LLDWFK"})
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
    }

    // The rows of the account set alone.
    test::SetBuilder set() const { return test::SetBuilder(dbs_.AccountSetDatabase); }
    void supplier(const char* code, const char* name, const char* shortName) {
        set().supplier({.code = u(code), .name = u(name), .shortName = u(shortName)});
    }
    void unit(const char* code, const char* name, const char* shortName) {
        set().unit({.code = u(code), .name = u(name), .shortName = u(shortName)});
    }
    // Nothing here stops the same code being stored twice, and the ledger test relies on that to
    // see which of two names a payment gets.
    void kind(const char* code, const char* name) { set().paymentKind({.code = u(code), .name = u(name)}); }
    // Takes dates as yyyy-MM-dd; for other text Qt returns an invalid QDate instead of raising an
    // error.
    static QDate day(const char* date) { return QDate::fromString(QString::fromLatin1(date), Qt::ISODate); }
    // A voucher of stock-in (supplier) or stock-out (unit) with its line amounts.
    void voucher(bool supplier, const char* number, const char* date, const char* partnerCode, bool posted, int year,
                 int month, const char* kindCode, const char* paid, std::vector<const char*> lines,
                 const char* subKind = "采购入库") {
        // Each amount becomes a line of its own with a quantity of 1, so {"300", "200"} gives one
        // voucher that adds 500 to the summary but prints two lines in the ledger. A null kindCode
        // stores no kind at all, which is a different case from a code such as K9 that is stored
        // but has no row in FKLB.
        std::vector<test::Row> rows;
        for (const char* amount : lines) rows.push_back(test::materialLine(u("0101"), Money::fromInt(1), Money::of(amount)));
        set().voucher(supplier ? db::DocumentKind::StockIn : db::DocumentKind::StockOut,
                      test::Head{.number = u(number), .date = day(date), .year = year, .month = month,
                                 .partner = u(partnerCode), .subKind = u(subKind), .posted = posted,
                                 .paymentKind = kindCode ? std::optional(u(kindCode)) : std::nullopt,
                                 .paid = Money::of(paid)},
                      rows);
    }
    void opening(bool supplier, const char* partnerCode, const char* date, const char* amount, bool audited) {
        set().voucher(supplier ? db::DocumentKind::OpeningPayable : db::DocumentKind::OpeningReceivable,
                      test::Head{.date = day(date), .partner = u(partnerCode), .audited = audited,
                                 .more = {{u("JE"), Money::of(amount)}}});
    }
    void instalment(bool supplier, const char* number, const char* partnerCode, const char* date, int year, int month,
                    const char* kindCode, const char* amount) {
        set().voucher(supplier ? db::DocumentKind::SupplierInstalment : db::DocumentKind::UnitInstalment,
                      test::Head{.number = u(number), .date = day(date), .year = year, .month = month,
                                 .partner = u(partnerCode), .paymentKind = u(kindCode),
                                 .more = {{u("JE"), Money::of(amount)}}});
    }

    // The supplier 甲 (S01) of the worked figures, a quiet supplier S02 and
    // the payment kind K1.
    void supplierFigures() {
        // S02 and T01 get no amounts here. They show that the summary still lists a partner
        // without movements, and they give the name and code filters something to leave out.
        supplier("S01", "甲建材公司", "甲");
        supplier("S02", "乙钢材公司", "乙");
        supplier("T01", "丙水泥厂", "丙");
        // K1 is the only kind stored here, so a payment under another code has no name to print.
        kind("K1", "现金");
        // Audited, so both the summary and the ledger count it: the summary opens with 500 where
        // the ledger opens with 577.
        opening(true, "S01", "2003-12-01", "500", true);
        opening(true, "S01", "2003-12-02", "77", false);  // unaudited: the ledger's only
        // Two lines make 500, less 100 paid on the voucher itself. Being in February, it belongs
        // to the opening of each March span.
        voucher(true, "C1", "2004-02-10", "S01", true, 2004, 2, "K1", "100", {"300", "200"});
        // Neither a kind nor a paid amount: the detail still lists it with 0.00, while the ledger
        // prints its line and no payment row.
        voucher(true, "C2", "2004-03-05", "S01", true, 2004, 3, nullptr, "0", {"1000"});
        voucher(true, "C3", "2004-04-02", "S01", true, 2004, 4, nullptr, "0", {"-1000"}, "采购入库");  // red ink
        // Its 999 in lines and 400 paid must show in the ledger alone. If the summary took
        // unposted vouchers, its increase over all vouchers would be 1,499 or more instead of 500.
        voucher(true, "C4", "2004-03-06", "S01", false, 2004, 3, "K1", "400", {"333", "333", "333"});  // unposted
        voucher(true, "C5", "2004-03-08", "S01", false, 2004, 3, nullptr, "25", {"25"});  // paid, no kind
        instalment(true, "H1", "S01", "2004-03-10", 2004, 3, "K9", "150");  // a kind FKLB lacks
        // Earlier in date than H1 but later in number, so the detail's order shows that
        // instalments are sorted by number and not by date.
        instalment(true, "H2", "S01", "2004-01-20", 2004, 1, "K1", "50");
    }

    // The detail of account period 2004-03 narrowed by the name box's code
    // and name, as texts.
    std::vector<QStringList> detailOfMarch(db::PartnerSide side, const char* code, const char* name) {
        // The period is fixed, so tests that use this helper vary only the side and the partner
        // boxes. The kind stays blank, which asks for payments of every kind.
        PaymentConditions c = conditions(DateMode::AccountPeriod, "2004", "3");
        c.partnerCode = QString::fromUtf8(code);
        c.partnerName = QString::fromUtf8(name);
        return fill(paymentDetailTable(),
                    [&](ReportRows& r) { FillPaymentDetail(paymentMember(side), dbs_.AccountSetDatabase, c, r); });
    }

    // Runs a fill into its private table and reads the rows back as texts
    // (amounts with two decimals), in the order they went in.
    std::vector<QStringList> fill(const ReportTable& table, const std::function<void(ReportRows&)>& compute,
                                  int* progressMax = nullptr, int* progressValue = nullptr) {
        db::Connection& common = dbs_.CommonDatabase;
        // The table keeps its rows between calls, so without this a second fill in the same test
        // would read back the first one's rows as well.
        common.exec(QStringLiteral("DELETE FROM ") + table.name);
        {
            // The inner block ends the writer's life before the rows are read. The callback
            // overwrites its two targets at each report of progress, so after the fill they hold
            // the last maximum and the last value; either pointer may be null when a test has no
            // interest in progress.
            ReportRows rows(common, table.name, table.columns, [&](int value, int maximum) {
                if (progressMax) *progressMax = maximum;
                if (progressValue) *progressValue = value;
            });
            compute(rows);
            // Rows still held by the writer must reach the table before the SELECT below reads it.
            rows.flush();
        }
        // SQL promises no row order without ORDER BY, so the rows of this table are read back by
        // their ID.
        const bool ordered = table.name == QStringLiteral("BB_FKLS");
        db::Statement s(common, QStringLiteral("SELECT %1 FROM %2%3")
                                    .arg(table.columns.join(u','), table.name, ordered ? QStringLiteral(" ORDER BY ID") : QString()));
        s.exec();
        std::vector<QStringList> out;
        while (s.next()) {
            QStringList row;
            // The SELECT was built by joining table.columns, so index i means the same column in
            // the list and in the result.
            for (int i = 0; i < table.columns.size(); ++i) {
                const QString& col = table.columns[i];
                // Amounts are brought to two decimals so that the comparison does not depend on
                // how an engine writes a number: 500 reads as 500.00. A new amount column has to
                // be added to this list, or it is compared as the engine's own text.
                const bool money = QStringList{"CJE", "RJE", "LJE", "JJE", "JE"}.contains(col);
                row << (money ? s.money(i).toString(2) : s.text(i));
            }
            out.push_back(row);
        }
        return out;
    }

    // Fills in the period and leaves the partner and kind boxes blank, so a test that sets nothing
    // more asks for every partner and every kind. The year, month and dates are handed over as
    // given, and each mode's cases supply just those that mode needs.
    PaymentConditions conditions(DateMode mode, const char* year = "", const char* month = "", QDate from = {},
                                 QDate to = {}) {
        PaymentConditions c;
        c.period = {mode, QString::fromLatin1(year), QString::fromLatin1(month), from, to};
        // A factor of 1 leaves the stored amounts as they are; tests of the factor replace it
        // afterwards.
        c.exchangeFactor = Money::fromInt(1);
        return c;
    }
};

// Decodes UTF-8 because names and voucher types are Chinese literals. An empty literal becomes an
// empty QString, which Qt treats as equal to a null one, so rows built here cannot tell a NULL
// column from empty text. The tests on NULLs therefore ask the database directly.
QStringList texts(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* t : list) out << QString::fromUtf8(t);
    return out;
}

// The last four columns are the opening, the increase, the payments and the closing balance, and
// each row must satisfy opening + increase - payments = closing: for all vouchers, 500 + 500 - 300
// = 700. C4 and C5 are unposted and the 77 is unaudited, so none of them may enter any figure.
TEST_P(PaymentReportTest, SummaryByEveryPeriodModeWithRedInkAndTheExchangeFactor) {
    supplierFigures();
    struct Case {
        const char* what;
        PaymentConditions c;
        std::vector<QStringList> rows;
    };
    auto factorTwo = conditions(DateMode::All);
    // The factor must scale all four amounts alike, or the closing balance would no longer follow
    // from the other three: 1,000 + 1,000 - 600 = 1,400.
    factorTwo.exchangeFactor = Money::fromInt(2);
    // Partners without movements still get a row of zeros in every case, whatever the period.
    const QStringList quiet = texts({"", "S02", "乙钢材公司", "乙", "0.00", "0.00", "0.00", "0.00"});
    const QStringList otherQuiet = texts({"", "T01", "丙水泥厂", "丙", "0.00", "0.00", "0.00", "0.00"});
    const Case cases[] = {
        // Every voucher: the audited opening; 500 + 1,000 - 1,000 posted; 100 paid + 150 + 50.
        {"all vouchers", conditions(DateMode::All),
         {texts({"", "S01", "甲建材公司", "甲", "500.00", "500.00", "300.00", "700.00"}), quiet, otherQuiet}},
        {"factor 2", factorTwo,
         {texts({"", "S01", "甲建材公司", "甲", "1000.00", "1000.00", "600.00", "1400.00"}), quiet, otherQuiet}},
        // March 2004: 2003 and January, February 2004 open it (500 + 500 - 100 - 50).
        {"2004-3", conditions(DateMode::AccountPeriod, "2004", "3"),
         {texts({"", "S01", "甲建材公司", "甲", "850.00", "1000.00", "150.00", "1700.00"}), quiet, otherQuiet}},
        // The red-ink voucher of April lowers April: 1,000 in the opening, -1,000 in the period.
        {"2004-4 red ink", conditions(DateMode::AccountPeriod, "2004", "4"),
         {texts({"", "S01", "甲建材公司", "甲", "1700.00", "-1000.00", "0.00", "700.00"}), quiet, otherQuiet}},
        // The voucher dated on the first date counts once, in the span.
        {"dates from the voucher's day", conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 5), QDate(2004, 3, 31)),
         {texts({"", "S01", "甲建材公司", "甲", "850.00", "1000.00", "150.00", "1700.00"}), quiet, otherQuiet}},
        // An opening amount dated in the span is the span's increase.
        {"dates over the opening", conditions(DateMode::BusinessDates, "", "", QDate(2003, 12, 1), QDate(2004, 2, 29)),
         {texts({"", "S01", "甲建材公司", "甲", "0.00", "1000.00", "150.00", "850.00"}), quiet, otherQuiet}},
    };
    // Each case is filled into the same table, which fill empties first, so the order of the cases
    // does not matter.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto rows = fill(paymentSummaryTable(), [&](ReportRows& r) {
            FillPaymentSummary(paymentMember(db::PartnerSide::Supplier), dbs_.AccountSetDatabase, k.c, r);
        });
        EXPECT_EQ(rows, k.rows);
    }
}

// A first date after the last: everything before the first date opens and
// closes the row, nothing lies within, on both sides. The opening is the one
// a span starting on the first date opens with.
TEST_P(PaymentReportTest, SummaryOverAFirstDateAfterTheLastOpensAndClosesBeforeTheFirst) {
    supplierFigures();
    unit("01", "一分公司", "一");
    // The unit's opening lies before both dates of its case, while L1 and R1 lie between the last
    // date and the first. That gap is where an opening capped at the last date would differ: 10
    // instead of 40.
    opening(false, "01", "2004-01-01", "10", true);
    voucher(false, "L1", "2004-03-02", "01", true, 2004, 3, "K1", "30", {"80"}, "领料出库");
    instalment(false, "R1", "01", "2004-03-03", 2004, 3, "K1", "20");
    // Dated after the unit's first date of 2004-03-10, so its 7 must stay out of the opening in
    // the reversed span and count only as an increase in the onward one.
    voucher(false, "L2", "2004-03-20", "01", true, 2004, 3, nullptr, "0", {"7"}, "领料出库");
    struct Case {
        db::PartnerSide side;
        QDate first, last;
        QStringList row;  // the first partner's
    } const cases[] = {
        // Before 2004-03-31: 500 audited, C1 500 and C2 1,000 posted, C1's 100
        // paid, H1 150 and H2 50. Capped at the last date it would be 1,850.
        {db::PartnerSide::Supplier, QDate(2004, 3, 31), QDate(2004, 3, 5),
         texts({"", "S01", "甲建材公司", "甲", "1700.00", "0.00", "0.00", "1700.00"})},
        // Before 2004-03-10: 10 + 80 - 30 - 20; L2 comes later. Capped: 10.
        {db::PartnerSide::Unit, QDate(2004, 3, 10), QDate(2004, 3, 1),
         texts({"", "01", "一分公司", "一", "40.00", "0.00", "0.00", "40.00"})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row[1].toStdString());
        // Runs the summary for k's side over the given span, so that the reversed and the onward
        // span differ in nothing but their last date.
        auto summary = [&](QDate first, QDate last) {
            return fill(paymentSummaryTable(), [&](ReportRows& r) {
                FillPaymentSummary(paymentMember(k.side), dbs_.AccountSetDatabase,
                                   conditions(DateMode::BusinessDates, "", "", first, last), r);
            });
        };
        const auto reversed = summary(k.first, k.last);
        // Stops the test here if no row came, since front() on an empty vector is undefined.
        ASSERT_FALSE(reversed.empty());
        EXPECT_EQ(reversed.front(), k.row);
        // A span in the right order, starting on the same first date, must open with the same
        // balance. Later vouchers, such as C3 of 2004-04-02 for the supplier, fall within it and
        // change the other columns, so only column 4, the opening, is compared.
        const auto onward = summary(k.first, QDate(2004, 12, 31));
        ASSERT_FALSE(onward.empty());
        EXPECT_EQ(onward.front()[4], k.row[4]) << "the balance before the first date";
    }
}

// The first half looks only at which partners are chosen, so it compares codes and ignores
// amounts. The second half repeats the summary on the unit side and adds a ledger day, because an
// unposted voucher counts in one and not in the other.
TEST_P(PaymentReportTest, PartnersByCodePrefixElseByNameAndTheUnitSide) {
    supplierFigures();
    struct Case {
        const char* code;
        const char* name;
        QStringList codes;
    } const cases[] = {
        {"S", "丙", {"S01", "S02"}},      // the code alone chooses
        {"  ", "钢材", {"S02"}},          // a blank code: the name
        {"", "", {"S01", "S02", "T01"}},  // every supplier
        {"S0%", "", {}},                  // a typed % is a plain character
    };
    // In the case "S" with 丙, the name alone would choose T01; getting S01 and S02 shows that a
    // code that is not blank switches the name off. With "S0%", a wildcard would find both S01 and
    // S02, so an empty list shows that the sign is matched literally.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        PaymentConditions c = conditions(DateMode::All);
        c.partnerCode = QString::fromUtf8(k.code);
        c.partnerName = QString::fromUtf8(k.name);
        QStringList codes;
        for (const QStringList& r : fill(paymentSummaryTable(), [&](ReportRows& rows) {
                 FillPaymentSummary(paymentMember(db::PartnerSide::Supplier), dbs_.AccountSetDatabase, c, rows);
             }))
            codes << r[1];
        EXPECT_EQ(codes, k.codes);
    }

    // Units: audited receivable 10, posted stock-out 80 received 30 on it, 20 in an instalment.
    unit("01", "一分公司", "一");
    opening(false, "01", "2004-01-01", "10", true);
    voucher(false, "L1", "2004-03-02", "01", true, 2004, 3, "K1", "30", {"80"}, "领料出库");
    // The same amounts as L1 but unposted. Were it counted, the summary would show 160 out and 80
    // received instead of 80 and 50.
    voucher(false, "L2", "2004-03-02", "01", false, 2004, 3, "K1", "30", {"80"}, "领料出库");
    instalment(false, "R1", "01", "2004-03-03", 2004, 3, "K1", "20");
    // Unposted (the ledger's only), with a kind and nothing received: a paid row of 0.
    voucher(false, "L3", "2004-03-03", "01", false, 2004, 3, "K1", "0", {"5"}, "领料出库");
    EXPECT_EQ(fill(paymentSummaryTable(),
                   [&](ReportRows& r) {
                       FillPaymentSummary(paymentMember(db::PartnerSide::Unit), dbs_.AccountSetDatabase,
                                          conditions(DateMode::All), r);
                   }),
              (std::vector<QStringList>{texts({"", "01", "一分公司", "一", "10.00", "80.00", "50.00", "40.00"})}));
    // The partner box is left blank, so this ledger covers every unit, which here is the single
    // unit 01. The balance runs 110 + 5 = 115, stays at 115 on the payment row of 0, and falls to
    // 95 with R1's 20.
    const auto ledger = fill(paymentLedgerTable(), [&](ReportRows& r) {
        FillPaymentLedger(paymentMember(db::PartnerSide::Unit), dbs_.AccountSetDatabase,
                          conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 3), QDate(2004, 3, 3)), r);
    });
    // Both stock-out vouchers before the day, posted or not: 10 + 160 - 60; then
    // the day's line, its paid row of 0 and the receipt.
    EXPECT_EQ(ledger, (std::vector<QStringList>{texts({"", "", "上期结转", "0.00", "0.00", "110.00", "", "01"}),
                                                texts({"2004-03-03", "L3", "领料出库", "5.00", "0.00", "115.00", "", "01"}),
                                                texts({"2004-03-03", "L3", "领料出库", "0.00", "0.00", "115.00", "现金", "01"}),
                                                texts({"2004-03-03", "R1", "分期付款", "0.00", "20.00", "95.00", "现金", "01"})}));
}

// Each row carries the partner's four columns, then the number, date, kind name, amount, year,
// month and type. Posted vouchers are listed even when nothing was paid on them, such as C2 with
// 0.00. The unposted C4 and C5 are left out although both hold a paid amount.
TEST_P(PaymentReportTest, DetailListsPostedVouchersThenInstalmentsWithTheirKindNames) {
    supplierFigures();
    struct Case {
        const char* what;
        PaymentConditions c;
        const char* kind;
        std::vector<QStringList> rows;
    };
    // February 2004 holds C1 alone, so the case has one row to check: 100 x 7.5 = 750.00.
    auto factor = conditions(DateMode::AccountPeriod, "2004", "2");
    factor.exchangeFactor = Money::of("7.5");
    const QStringList s01 = texts({"", "S01", "甲建材公司", "甲"});
    // Puts S01's four leading columns before the rest, as only S01 has payments in these figures.
    auto row = [&](std::initializer_list<const char*> rest) { return s01 + texts(rest); };
    const Case cases[] = {
        {"every payment", conditions(DateMode::All), "",
         {row({"C1", "2004-02-10", "现金", "100.00", "2004", "2", "采购入库"}),
          row({"C2", "2004-03-05", "", "0.00", "2004", "3", "采购入库"}),
          row({"C3", "2004-04-02", "", "0.00", "2004", "4", "采购入库"}),
          row({"H1", "2004-03-10", "", "150.00", "2004", "3", "分期付款"}),  // K9: no such kind
          row({"H2", "2004-01-20", "现金", "50.00", "2004", "1", "分期付款"})}},
        {"kind K1", conditions(DateMode::All), "K1",
         {row({"C1", "2004-02-10", "现金", "100.00", "2004", "2", "采购入库"}),
          row({"H2", "2004-01-20", "现金", "50.00", "2004", "1", "分期付款"})}},
        {"2004-3", conditions(DateMode::AccountPeriod, "2004", "3"), "",
         {row({"C2", "2004-03-05", "", "0.00", "2004", "3", "采购入库"}),
          row({"H1", "2004-03-10", "", "150.00", "2004", "3", "分期付款"})}},
        {"one day", conditions(DateMode::BusinessDates, "", "", QDate(2004, 1, 20), QDate(2004, 1, 20)), "",
         {row({"H2", "2004-01-20", "现金", "50.00", "2004", "1", "分期付款"})}},
        {"factor 7.5", factor, "", {row({"C1", "2004-02-10", "现金", "750.00", "2004", "2", "采购入库"})}},
        // A first date after the last: no day lies within.
        {"first date after the last", conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 31), QDate(2004, 3, 1)),
         "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PaymentConditions c = k.c;
        // The kind is set on a copy because the cases are const. With K1 the list keeps C1 and H2;
        // C2 and C3 drop out for having no kind and H1 for having K9.
        c.kindCode = QString::fromLatin1(k.kind);
        EXPECT_EQ(fill(paymentDetailTable(),
                       [&](ReportRows& r) {
                           FillPaymentDetail(paymentMember(db::PartnerSide::Supplier), dbs_.AccountSetDatabase, c, r);
                       }),
                  k.rows);
    }
}

// The detail's partners chosen by code prefix, else by name, on each side:
// each chosen partner's payments under its own names, no other partner's.
TEST_P(PaymentReportTest, DetailListsTheChosenPartnersPaymentsOnEachSide) {
    supplierFigures();
    kind("K2", "转账");
    // Gives S02 a payment in March, so that a prefix choosing two suppliers has to return payments
    // of both.
    voucher(true, "C6", "2004-03-20", "S02", true, 2004, 3, "K2", "60", {"70"});
    // T01 has an instalment and no voucher, so a partner must be listed on the strength of
    // instalments alone.
    instalment(true, "H3", "T01", "2004-03-21", 2004, 3, "K2", "30");
    unit("01", "一分公司", "一");
    unit("02", "二分公司", "二");
    voucher(false, "L1", "2004-03-02", "01", true, 2004, 3, "K1", "30", {"80"}, "领料出库");
    // Leaves unit 02 with its instalment R1 as the only payment the detail may show; the 30 on
    // this voucher must not appear.
    voucher(false, "L2", "2004-03-02", "02", false, 2004, 3, "K1", "30", {"80"}, "领料出库");  // unposted
    instalment(false, "R1", "02", "2004-03-03", 2004, 3, "K2", "20");
    // c2 holds voucher C6 of S02, while c2s01 below holds voucher C2 of S01.
    const QStringList c2 = texts({"", "S02", "乙钢材公司", "乙", "C6", "2004-03-20", "转账", "60.00", "2004", "3", "采购入库"});
    const QStringList h1 = texts({"", "S01", "甲建材公司", "甲", "H1", "2004-03-10", "", "150.00", "2004", "3", "分期付款"});
    const QStringList c2s01 = texts({"", "S01", "甲建材公司", "甲", "C2", "2004-03-05", "", "0.00", "2004", "3", "采购入库"});
    const QStringList h3 = texts({"", "T01", "丙水泥厂", "丙", "H3", "2004-03-21", "转账", "30.00", "2004", "3", "分期付款"});
    struct Case {
        const char* what;
        db::PartnerSide side;
        const char* code;
        const char* name;
        std::vector<QStringList> rows;
    } const cases[] = {
        {"every supplier", db::PartnerSide::Supplier, "", "", {c2s01, h1, c2, h3}},
        {"a code prefix", db::PartnerSide::Supplier, "S", "丙", {c2s01, h1, c2}},
        {"one code", db::PartnerSide::Supplier, "S02", "", {c2}},
        {"a name", db::PartnerSide::Supplier, " ", "水泥", {h3}},
        {"no such partner", db::PartnerSide::Supplier, "X", "", {}},
        {"every unit", db::PartnerSide::Unit, "", "",
         {texts({"", "01", "一分公司", "一", "L1", "2004-03-02", "现金", "30.00", "2004", "3", "领料出库"}),
          texts({"", "02", "二分公司", "二", "R1", "2004-03-03", "转账", "20.00", "2004", "3", "分期付款"})}},
    };
    // The expected rows are grouped by partner: S01's voucher and instalment both come before
    // S02's voucher. A list with all vouchers first and all instalments after would fail the case
    // with every supplier.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(detailOfMarch(k.side, k.code, k.name), k.rows);
    }
}

// Each partner opens with a brought-forward line, then come the days' rows, each with the balance
// after it: previous balance + increase - payment. Unlike the summary, the ledger takes unposted
// vouchers and unaudited opening amounts too.
TEST_P(PaymentReportTest, LedgerRunsDayByDayAndRestartsAtEachPartner) {
    supplierFigures();
    // Dated on the single day of the later cases, so S02 brings forward 0.00 and shows the 40 as a
    // row of that day.
    opening(true, "S02", "2004-03-06", "40", false);
    const PaymentMember& m = paymentMember(db::PartnerSide::Supplier);
    struct Case {
        const char* what;
        const char* code;
        QDate from, to;
        int days;
        std::vector<QStringList> rows;
    };
    // The balance after C2: 927 + 1,000. A ledger starting on 2004-03-06 must bring forward
    // exactly what the week's ledger shows at the end of the 5th.
    const QStringList bf1927 = texts({"", "", "上期结转", "0.00", "0.00", "1927.00", "", "S01"});
    // Shared by all three cases: 1,927 + 3 x 333 = 2,926, then 400 paid leaves 2,526. C4's three
    // equal lines must remain three rows and not be merged into one.
    const std::vector<QStringList> march6 = {
        texts({"2004-03-06", "C4", "采购入库", "333.00", "0.00", "2260.00", "", "S01"}),
        texts({"2004-03-06", "C4", "采购入库", "333.00", "0.00", "2593.00", "", "S01"}),
        texts({"2004-03-06", "C4", "采购入库", "333.00", "0.00", "2926.00", "", "S01"}),
        texts({"2004-03-06", "C4", "采购入库", "0.00", "400.00", "2526.00", "现金", "S01"}),
    };
    std::vector<QStringList> week = {
        // Before the 5th: 500 + 77 opening, C1's 500 less its 100 and H2's 50.
        texts({"", "", "上期结转", "0.00", "0.00", "927.00", "", "S01"}),
        texts({"2004-03-05", "C2", "采购入库", "1000.00", "0.00", "1927.00", "", "S01"}),
    };
    week.insert(week.end(), march6.begin(), march6.end());
    // A payment row appears when the voucher has a kind or a paid amount. C4 has both, C5 has only
    // the amount, and L3 in the unit test has only the kind. C2 has neither and so gets no second
    // row.
    week.push_back(texts({"2004-03-08", "C5", "采购入库", "25.00", "0.00", "2551.00", "", "S01"}));
    week.push_back(texts({"2004-03-08", "C5", "采购入库", "0.00", "25.00", "2526.00", "", "S01"}));  // paid, no kind
    week.push_back(texts({"2004-03-10", "H1", "分期付款", "0.00", "150.00", "2376.00", "", "S01"}));
    std::vector<QStringList> oneDay = {bf1927};
    oneDay.insert(oneDay.end(), march6.begin(), march6.end());
    std::vector<QStringList> twoPartners = oneDay;
    // S02 must start from its own brought-forward balance of 0.00 and not go on from S01's 2,526.
    twoPartners.push_back(texts({"", "", "上期结转", "0.00", "0.00", "0.00", "", "S02"}));
    twoPartners.push_back(texts({"2004-03-06", "", "期初余额", "40.00", "0.00", "40.00", "", "S02"}));
    // The days column is the expected progress, counted as chosen partners times days in the span:
    // the 5th to the 10th is 6 for one partner, and a single day for S01 and S02 is 2. The prefix
    // S0 leaves T01 out, which would otherwise make it 3.
    const Case cases[] = {
        {"a week", "S01", QDate(2004, 3, 5), QDate(2004, 3, 10), 6, week},
        {"start = end", "S01", QDate(2004, 3, 6), QDate(2004, 3, 6), 1, oneDay},
        {"two partners", "S0", QDate(2004, 3, 6), QDate(2004, 3, 6), 2, twoPartners},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PaymentConditions c = conditions(DateMode::BusinessDates, "", "", k.from, k.to);
        c.partnerCode = QString::fromLatin1(k.code);
        // Starts at -1 so that a fill that never reports progress fails the checks below.
        int max = -1, value = -1;
        EXPECT_EQ(fill(paymentLedgerTable(), [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, c, r); },
                       &max, &value),
                  k.rows);
        // The last value reported must equal the maximum, so that progress ends complete even
        // though some days print no rows.
        EXPECT_EQ(max, k.days);
        EXPECT_EQ(value, k.days);
    }

    // A kind restricts vouchers and instalments, in the brought-forward as in the days.
    PaymentConditions c = conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 5), QDate(2004, 3, 10));
    // The opening amounts carry no kind, so both the 500 and the 77 stay in the balance. C2 and C5
    // have no kind and H1 has K9, so with K1 chosen none of them appears. The factor of 2 applies
    // to the brought-forward as well as to the rows, or the running balance would mix two scales:
    // 1,854 + 3 x 666 - 800 = 3,052.
    c.partnerCode = QStringLiteral("S01");
    c.kindCode = QStringLiteral("K1");
    c.exchangeFactor = Money::fromInt(2);
    EXPECT_EQ(fill(paymentLedgerTable(), [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, c, r); }),
              (std::vector<QStringList>{
                  // 577 + 500 - 100 - 50, doubled.
                  texts({"", "", "上期结转", "0.00", "0.00", "1854.00", "", "S01"}),
                  texts({"2004-03-06", "C4", "采购入库", "666.00", "0.00", "2520.00", "", "S01"}),
                  texts({"2004-03-06", "C4", "采购入库", "666.00", "0.00", "3186.00", "", "S01"}),
                  texts({"2004-03-06", "C4", "采购入库", "666.00", "0.00", "3852.00", "", "S01"}),
                  texts({"2004-03-06", "C4", "采购入库", "0.00", "800.00", "3052.00", "现金", "S01"}),
              }));
}

// A kind box holding NULs (typed or pasted) asks for the kind without them,
// and one holding nothing else is blank: the detail and the ledger of each
// side give the same rows as for the clean box, on both engines.
TEST_P(PaymentReportTest, AKindBoxWithNulsGivesTheRowsOfTheBoxWithoutThem) {
    supplierFigures();
    unit("01", "一分公司", "一");
    // Gives the unit side a payment of kind K1, and R1 below one of kind K9, matching what
    // supplierFigures holds for suppliers. Each clean box in the cases then finds at least one
    // payment on either side.
    voucher(false, "L1", "2004-03-06", "01", true, 2004, 3, "K1", "30", {"80"}, "领料出库");
    instalment(false, "R1", "01", "2004-03-08", 2004, 3, "K9", "20");
    const QChar nul(u'\0');
    struct Case {
        const char* what;
        QString typed, clean;
    } const cases[] = {
        {"a NUL before the code", nul + QStringLiteral("K1"), QStringLiteral("K1")},
        {"a NUL inside the code", QStringLiteral("K") + nul + QStringLiteral("1"), QStringLiteral("K1")},
        {"a NUL after the code", QStringLiteral("K9") + nul, QStringLiteral("K9")},
        {"a NUL alone", QString(nul), QString()},
        {"NULs and blanks", nul + QStringLiteral("  ") + nul, QString()},
    };
    // Both sides run through the same cases, each with its own PaymentMember.
    for (const db::PartnerSide side : {db::PartnerSide::Supplier, db::PartnerSide::Unit}) {
        const PaymentMember& m = paymentMember(side);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(side == db::PartnerSide::Supplier ? "supplier: " : "unit: ") + k.what);
            auto detail = [&](const QString& kind) {
                PaymentConditions c = conditions(DateMode::All);
                c.kindCode = kind;
                return fill(paymentDetailTable(), [&](ReportRows& r) { FillPaymentDetail(m, dbs_.AccountSetDatabase, c, r); });
            };
            // The ledger is narrowed to one partner per side. The span of 2004-03-01 to 2004-03-10
            // takes in payments of both K1 and K9 for each of them.
            auto ledger = [&](const QString& kind) {
                PaymentConditions c = conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 1), QDate(2004, 3, 10));
                c.partnerCode = side == db::PartnerSide::Supplier ? QStringLiteral("S01") : QStringLiteral("01");
                c.kindCode = kind;
                return fill(paymentLedgerTable(), [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, c, r); });
            };
            // The clean rows are taken first and kept as copies, because the later fills empty the
            // same tables.
            const std::vector<QStringList> cleanDetail = detail(k.clean), cleanLedger = ledger(k.clean);
            // Two empty lists would compare equal and prove nothing, so the clean box must find
            // something first.
            EXPECT_FALSE(cleanDetail.empty());
            // An engine may reject the typed text with an error. Catching it here records a
            // failure under this case's trace and lets the remaining cases run.
            try {
                EXPECT_EQ(detail(k.typed), cleanDetail);
                EXPECT_EQ(ledger(k.typed), cleanLedger);
            } catch (const db::DbError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    }
}

// Rows stored in another order than the reports show them: the detail lists
// each partner's vouchers and then its instalments by number, the ledger a
// day's opening amounts, lines, payments and instalments, each by number and
// row.
TEST_P(PaymentReportTest, EachPartnersRowsComeInTheReportsOrderWhateverOrderTheyWereStoredIn) {
    // Everything falls on one day, so dates cannot settle the order. Numbers are stored from high
    // to low, instalments come between the vouchers, and the opening amount goes in last, so rows
    // returned as stored would differ from both expected lists.
    supplier("S01", "甲建材公司", "甲");
    kind("K1", "现金");
    instalment(true, "H9", "S01", "2004-03-05", 2004, 3, "K1", "9");
    voucher(true, "C9", "2004-03-05", "S01", true, 2004, 3, "K1", "90", {"900", "901"});
    instalment(true, "H8", "S01", "2004-03-05", 2004, 3, "K1", "8");
    voucher(true, "C8", "2004-03-05", "S01", true, 2004, 3, "K1", "80", {"800", "801"});
    opening(true, "S01", "2004-03-05", "5", true);
    const PaymentMember& m = paymentMember(db::PartnerSide::Supplier);
    const QStringList s01 = texts({"", "S01", "甲建材公司", "甲"});
    auto detail = [&](std::initializer_list<const char*> rest) { return s01 + texts(rest); };
    EXPECT_EQ(fill(paymentDetailTable(),
                   [&](ReportRows& r) {
                       FillPaymentDetail(m, dbs_.AccountSetDatabase, conditions(DateMode::AccountPeriod, "2004", "3"), r);
                   }),
              (std::vector<QStringList>{detail({"C8", "2004-03-05", "现金", "80.00", "2004", "3", "采购入库"}),
                                        detail({"C9", "2004-03-05", "现金", "90.00", "2004", "3", "采购入库"}),
                                        detail({"H8", "2004-03-05", "现金", "8.00", "2004", "3", "分期付款"}),
                                        detail({"H9", "2004-03-05", "现金", "9.00", "2004", "3", "分期付款"})}));
    // The opening amount has the ledger's own day, so it is a row of that day and the
    // brought-forward stays 0.00. All lines of C8 and C9 come before either payment: 5 + 1,701 +
    // 1,801 = 3,407, then 80, 90, 8 and 9 go off to leave 3,220. Any two rows exchanged would also
    // show in the balances between.
    PaymentConditions c = conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 5), QDate(2004, 3, 5));
    c.partnerCode = QStringLiteral("S01");
    EXPECT_EQ(fill(paymentLedgerTable(), [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, c, r); }),
              (std::vector<QStringList>{
                  texts({"", "", "上期结转", "0.00", "0.00", "0.00", "", "S01"}),
                  texts({"2004-03-05", "", "期初余额", "5.00", "0.00", "5.00", "", "S01"}),
                  texts({"2004-03-05", "C8", "采购入库", "800.00", "0.00", "805.00", "", "S01"}),
                  texts({"2004-03-05", "C8", "采购入库", "801.00", "0.00", "1606.00", "", "S01"}),
                  texts({"2004-03-05", "C9", "采购入库", "900.00", "0.00", "2506.00", "", "S01"}),
                  texts({"2004-03-05", "C9", "采购入库", "901.00", "0.00", "3407.00", "", "S01"}),
                  texts({"2004-03-05", "C8", "采购入库", "0.00", "80.00", "3327.00", "现金", "S01"}),
                  texts({"2004-03-05", "C9", "采购入库", "0.00", "90.00", "3237.00", "现金", "S01"}),
                  texts({"2004-03-05", "H8", "分期付款", "0.00", "8.00", "3229.00", "现金", "S01"}),
                  texts({"2004-03-05", "H9", "分期付款", "0.00", "9.00", "3220.00", "现金", "S01"}),
              }));
}

// Partners stored out of their codes' order, one code stored twice, and
// numbers whose characters' codes order them otherwise than a language
// would: the detail lists each partner by code (a code's rows under each of
// its rows), its vouchers and then its instalments, each by the characters'
// codes of their numbers (capitals before small letters, Latin before
// Chinese).
TEST_P(PaymentReportTest, DetailListsPartnersByCodeAndNumbersByTheirCharactersCodes) {
    // S03 is stored before S01 and again after it, so the test needs both the sort by code and a
    // fixed place for the two rows of one code.
    supplier("S03", "丙建材公司", "丙");
    supplier("S01", "甲建材公司", "甲");
    supplier("S03", "丙建材二公司", "丙二");
    kind("K1", "现金");
    // By character codes B comes before c, so B1 must be listed before c2 although it is stored
    // after it.
    voucher(true, "c2", "2004-03-05", "S03", true, 2004, 3, "K1", "2", {"20"});
    voucher(true, "B1", "2004-03-05", "S03", true, 2004, 3, "K1", "1", {"10"});
    // a0 comes before 甲1 by character code, yet is listed after it, because a partner's vouchers
    // all come before its instalments.
    instalment(true, "a0", "S01", "2004-03-05", 2004, 3, "K1", "3");
    voucher(true, "甲1", "2004-03-05", "S01", true, 2004, 3, "K1", "4", {"40"});
    voucher(true, "A9", "2004-03-05", "S01", true, 2004, 3, "K1", "5", {"50"});
    // The date, period and kind name are the same in every row of this test, so only the partner,
    // number, amount and type are passed in.
    auto row = [](std::initializer_list<const char*> partner, const char* number, const char* amount, const char* kind) {
        return texts(partner) + texts({number, "2004-03-05", "现金", amount, "2004", "3", kind});
    };
    // s03 and s03b share the code and differ in names. Payments are stored by partner code, so B1
    // and c2 are expected twice, once under each of the two rows.
    const std::initializer_list<const char*> s01{"", "S01", "甲建材公司", "甲"}, s03{"", "S03", "丙建材公司", "丙"},
        s03b{"", "S03", "丙建材二公司", "丙二"};
    EXPECT_EQ(fill(paymentDetailTable(),
                   [&](ReportRows& r) {
                       FillPaymentDetail(paymentMember(db::PartnerSide::Supplier), dbs_.AccountSetDatabase,
                                         conditions(DateMode::AccountPeriod, "2004", "3"), r);
                   }),
              (std::vector<QStringList>{row(s01, "A9", "5.00", "采购入库"), row(s01, "甲1", "4.00", "采购入库"),
                                        row(s01, "a0", "3.00", "分期付款"), row(s03, "B1", "1.00", "采购入库"),
                                        row(s03, "c2", "2.00", "采购入库"), row(s03b, "B1", "1.00", "采购入库"),
                                        row(s03b, "c2", "2.00", "采购入库")}));
}

// The ledger's partners stored out of their codes' order, and a payment
// kind's code stored twice: each partner in code order, a payment under the
// name of its code's last row.
TEST_P(PaymentReportTest, LedgerListsItsPartnersByCodeAndAKindByItsCodesLastRow) {
    supplier("S03", "丙建材公司", "丙");
    supplier("S01", "甲建材公司", "甲");
    supplier("T01", "丁建材公司", "丁");
    kind("K1", "支票");
    // The second row for K1 is the one whose name the ledger must print; 支票 must not appear, nor
    // may a payment be doubled for having two names.
    kind("K1", "现金");
    voucher(true, "C3", "2004-03-05", "S03", true, 2004, 3, "K1", "30", {"300"});
    voucher(true, "C1", "2004-03-05", "S01", true, 2004, 3, "K1", "10", {"100"});
    // T01 lies outside the prefix S0, so neither its 900 nor its 90 may appear.
    voucher(true, "C9", "2004-03-05", "T01", true, 2004, 3, "K1", "90", {"900"});
    PaymentConditions c = conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 5), QDate(2004, 3, 5));
    // The prefix chooses S01 and S03. Each begins with its own brought-forward line of 0.00, so
    // S03 ends at 300 - 30 = 270 without S01's 90.
    c.partnerCode = QStringLiteral("S0");
    EXPECT_EQ(fill(paymentLedgerTable(),
                   [&](ReportRows& r) {
                       FillPaymentLedger(paymentMember(db::PartnerSide::Supplier), dbs_.AccountSetDatabase, c, r);
                   }),
              (std::vector<QStringList>{
                  texts({"", "", "上期结转", "0.00", "0.00", "0.00", "", "S01"}),
                  texts({"2004-03-05", "C1", "采购入库", "100.00", "0.00", "100.00", "", "S01"}),
                  texts({"2004-03-05", "C1", "采购入库", "0.00", "10.00", "90.00", "现金", "S01"}),
                  texts({"", "", "上期结转", "0.00", "0.00", "0.00", "", "S03"}),
                  texts({"2004-03-05", "C3", "采购入库", "300.00", "0.00", "300.00", "", "S03"}),
                  texts({"2004-03-05", "C3", "采购入库", "0.00", "30.00", "270.00", "现金", "S03"}),
              }));
}

// Two partner rows sharing a code, the boxes choosing one of them by its
// name: only the chosen one's payments print, under its own names, on each
// side; a code prefix chooses both, each with the code's payments.
TEST_P(PaymentReportTest, DetailPrintsOnlyTheChosenOfTwoPartnersSharingACode) {
    kind("K1", "现金");
    supplier("S01", "甲建材公司", "甲");
    // The vouchers hold only the code S01, so they belong equally to both rows. Choosing one row
    // by name must print the payments once, under that row's names.
    supplier("S01", "乙钢材公司", "乙");
    voucher(true, "C1", "2004-03-05", "S01", true, 2004, 3, "K1", "100", {"300"});
    instalment(true, "H1", "S01", "2004-03-06", 2004, 3, "K1", "40");
    unit("01", "一分公司", "一");
    unit("01", "二分公司", "二");
    voucher(false, "L1", "2004-03-02", "01", true, 2004, 3, "K1", "30", {"80"}, "领料出库");
    // Each payment is given as code, number, date, amount and type, and p[0] to p[4] are set into
    // the detail's eleven columns in that order. The kind name and the period are fixed, since all
    // payments here are of K1 in March 2004.
    auto rows = [](const char* name, const char* shortName, std::vector<std::vector<const char*>> payments) {
        std::vector<QStringList> out;
        for (const auto& p : payments)
            out.push_back(texts({"", p[0], name, shortName, p[1], p[2], "现金", p[3], "2004", "3", p[4]}));
        return out;
    };
    // The first row's payments are listed in full before the second's. Sorting by code and number
    // alone would mix the two, as their codes and numbers are the same.
    const std::vector<QStringList> bothSuppliers = [&] {
        auto out = rows("甲建材公司", "甲", {{"S01", "C1", "2004-03-05", "100.00", "采购入库"},
                                            {"S01", "H1", "2004-03-06", "40.00", "分期付款"}});
        const auto second = rows("乙钢材公司", "乙", {{"S01", "C1", "2004-03-05", "100.00", "采购入库"},
                                                      {"S01", "H1", "2004-03-06", "40.00", "分期付款"}});
        out.insert(out.end(), second.begin(), second.end());
        return out;
    }();
    // In the case with both, the name box still holds 钢材, which fits only the second supplier.
    // Both are expected because a code, once given, decides alone.
    struct Case {
        const char* what;
        db::PartnerSide side;
        const char* code;
        const char* name;
        std::vector<QStringList> rows;
    } const cases[] = {
        {"the first by name", db::PartnerSide::Supplier, "", "甲建材",
         rows("甲建材公司", "甲", {{"S01", "C1", "2004-03-05", "100.00", "采购入库"},
                                  {"S01", "H1", "2004-03-06", "40.00", "分期付款"}})},
        {"the second by name", db::PartnerSide::Supplier, "", "钢材",
         rows("乙钢材公司", "乙", {{"S01", "C1", "2004-03-05", "100.00", "采购入库"},
                                  {"S01", "H1", "2004-03-06", "40.00", "分期付款"}})},
        {"both by the code", db::PartnerSide::Supplier, "S01", "钢材", bothSuppliers},
        {"a unit by name", db::PartnerSide::Unit, "", "二分",
         rows("二分公司", "二", {{"01", "L1", "2004-03-02", "30.00", "领料出库"}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(detailOfMarch(k.side, k.code, k.name), k.rows);
    }
}

// Two partner rows sharing a code, the later row stored first: the summary
// and the detail print them by their rows on both engines, the summary a
// missing name and short name as empty text.
TEST_P(PaymentReportTest, TwoPartnersSharingACodePrintByTheirRows) {
    kind("K1", "现金");
    // The row with ID 20 is stored before the one with ID 10, and 甲建材公司 must still print first.
    // S02 is given ID 5, lower than both, yet comes last in the summary: the code decides first
    // and the ID only between equal codes.
    for (const auto& [id, name] : {std::pair{20, "乙钢材公司"}, std::pair{10, "甲建材公司"}})
        set().supplier({.code = u("S01"), .name = u(name), .more = {{u("ID"), id}}});
    set().supplier({.code = u("S02"), .name = QString(), .more = {{u("ID"), 5}}});
    // One voucher and one instalment under the shared code count in full for each of its two rows:
    // 300 - (100 + 40) = 160 on both. S02 has no payments, so it appears in the summary and not in
    // the detail.
    voucher(true, "C1", "2004-03-05", "S01", true, 2004, 3, "K1", "100", {"300"});
    instalment(true, "H1", "S01", "2004-03-06", 2004, 3, "K1", "40");
    const PaymentMember& m = paymentMember(db::PartnerSide::Supplier);
    const PaymentConditions march = conditions(DateMode::AccountPeriod, "2004", "3");
    struct Case {
        const char* what;
        ReportTable table;
        std::function<void(ReportRows&)> compute;
        std::vector<QStringList> rows;
    } const cases[] = {
        {"summary", paymentSummaryTable(), [&](ReportRows& r) { FillPaymentSummary(m, dbs_.AccountSetDatabase, march, r); },
         {texts({"", "S01", "甲建材公司", "", "0.00", "300.00", "140.00", "160.00"}),
          texts({"", "S01", "乙钢材公司", "", "0.00", "300.00", "140.00", "160.00"}),
          texts({"", "S02", "", "", "0.00", "0.00", "0.00", "0.00"})}},
        {"detail", paymentDetailTable(), [&](ReportRows& r) { FillPaymentDetail(m, dbs_.AccountSetDatabase, march, r); },
         {texts({"", "S01", "甲建材公司", "", "C1", "2004-03-05", "现金", "100.00", "2004", "3", "采购入库"}),
          texts({"", "S01", "甲建材公司", "", "H1", "2004-03-06", "现金", "40.00", "2004", "3", "分期付款"}),
          texts({"", "S01", "乙钢材公司", "", "C1", "2004-03-05", "现金", "100.00", "2004", "3", "采购入库"}),
          texts({"", "S01", "乙钢材公司", "", "H1", "2004-03-06", "现金", "40.00", "2004", "3", "分期付款"})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(fill(k.table, k.compute), k.rows);
        // Joining with " IS NULL OR " and ending in " IS NULL" tests every column: for A and B it
        // reads A IS NULL OR B IS NULL. It reads the rows the fill above has just left in the
        // table, and is needed because the text comparison cannot tell NULL from empty.
        db::Statement nulls(dbs_.CommonDatabase, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL")
                                                     .arg(k.table.name, k.table.columns.join(QStringLiteral(" IS NULL OR "))));
        nulls.exec();
        ASSERT_TRUE(nulls.next());
        EXPECT_EQ(nulls.integer(0), 0);
    }
}

// The columns the reports leave empty hold empty text, never NULL: the
// summary's LB, the ledger's brought-forward line (its date, number and kind
// name) and its rows without a number or a kind name, and the detail's LB
// and the name of a kind FKLB lacks.
TEST_P(PaymentReportTest, ColumnsTheReportsLeaveEmptyHoldEmptyTextNotNull) {
    supplierFigures();
    const PaymentMember& m = paymentMember(db::PartnerSide::Supplier);
    // Starts after C1 and ends with H1, so the ledger holds a brought-forward line, voucher lines
    // and payments for the cases below.
    PaymentConditions dates = conditions(DateMode::BusinessDates, "", "", QDate(2004, 3, 1), QDate(2004, 3, 10));
    dates.partnerCode = QStringLiteral("S01");
    // Spans both opening amounts of S01, of 2003-12-01 and 2003-12-02, so that they print as rows
    // and are not brought forward.
    PaymentConditions openings = conditions(DateMode::BusinessDates, "", "", QDate(2003, 11, 30), QDate(2003, 12, 2));
    openings.partnerCode = QStringLiteral("S01");
    // The key picks out the kind of row whose columns should be empty, since other rows of the
    // same table fill them. C2 serves for the voucher lines because it has no payment row, and H1
    // for the detail because its kind K9 has no name.
    struct Case {
        const char* what;
        ReportTable table;
        std::function<void(ReportRows&)> compute;
        const char* keyColumn;  // the rows checked: those whose key column holds the key; nullptr: every row
        const char* key;
        QStringList empty;  // their columns that hold empty text
    } const cases[] = {
        {"summary", paymentSummaryTable(),
         [&](ReportRows& r) { FillPaymentSummary(m, dbs_.AccountSetDatabase, conditions(DateMode::All), r); }, nullptr,
         nullptr, {"LB"}},
        {"detail", paymentDetailTable(),
         [&](ReportRows& r) { FillPaymentDetail(m, dbs_.AccountSetDatabase, conditions(DateMode::All), r); }, "DJH",
         "H1", {"LB", "FK"}},
        {"ledger's brought-forward line", paymentLedgerTable(),
         [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, dates, r); }, "ZL", "上期结转",
         {"RQ", "BH", "FK"}},
        {"ledger's voucher lines", paymentLedgerTable(),
         [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, dates, r); }, "BH", "C2", {"FK"}},
        {"ledger's opening amounts", paymentLedgerTable(),
         [&](ReportRows& r) { FillPaymentLedger(m, dbs_.AccountSetDatabase, openings, r); }, "ZL", "期初余额",
         {"BH", "FK"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(fill(k.table, k.compute).empty());
        // Reads the table again as the fill left it, because the rows fill returned are already
        // texts and no longer show whether a column was NULL.
        db::Statement s(dbs_.CommonDatabase, QStringLiteral("SELECT %1 FROM %2").arg(k.table.columns.join(u','), k.table.name));
        s.exec();
        int checked = 0;
        while (s.next()) {
            // No text column of any row is NULL.
            for (const QString& column : k.table.columns) {
                // The columns the table names in zeroColumns are left out of the NULL check.
                if (k.table.zeroColumns.contains(column)) continue;
                EXPECT_FALSE(s.isNull(column)) << column.toStdString();
            }
            // The NULL check above has already covered this row; only the check for empty text is
            // limited to the rows with the key.
            if (k.keyColumn && s.text(QString::fromLatin1(k.keyColumn)) != QString::fromUtf8(k.key)) continue;
            ++checked;
            // A NULL read as a null QString would pass this comparison too, so it is the isNull
            // check above that tells the two apart.
            for (const QString& column : k.empty) EXPECT_EQ(s.text(column), QString()) << column.toStdString();
        }
        // A key that matched no row would let the case pass without checking any empty column.
        EXPECT_GT(checked, 0);
    }
}

// Each TEST_P above runs once for every engine that test::engines() returns, with the engine's
// name in the test's name. An expected row must therefore hold on all of them, including its order
// and the text of its amounts.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentReportTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace payment_reports_test
