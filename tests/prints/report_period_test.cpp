// The report period without a database: its check, the last date it
// reaches and its caption in each wording; and which tables and columns a
// report may fill.

#include "prints/report_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vurn;
using namespace vurn::prints;

namespace {

// --- The period: its check and its caption, without a database.

TEST(ReportPeriod, TheCheckRefusesWhatCannotRunAndNothingElse) {
    const QDate d1(2006, 3, 1), d2(2006, 3, 31);
    struct Case {
        DateMode mode;
        const char* year;
        const char* month;
        QDate from, to;
        QString refusal;  // empty: runs
    } const cases[] = {
        {DateMode::AccountPeriod, "20x3", "6", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "2003", "6x", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "", "6", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "2003", "", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "2003", "13", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "2003", "0", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "-2003", "6", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "２００３", "6", d1, d2, periodNotNumberText()},  // full-width digits
        {DateMode::AccountPeriod, "20035", "6", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "0", "6", d1, d2, periodNotNumberText()},
        {DateMode::AccountPeriod, "2003", "1", d2, d1, {}},  // the dates are not read by month
        {DateMode::AccountPeriod, " 2003 ", " 12 ", d1, d2, {}},
        {DateMode::AccountPeriod, "2003", "06", d1, d2, {}},
        {DateMode::BusinessDates, "20x3", "13", d1, d2, {}},  // the year and month are not read by dates
        {DateMode::BusinessDates, "2006", "3", d1, d1, {}},
        {DateMode::BusinessDates, "2006", "3", d2, d1, {}},  // a first date after the last: an empty period
        {DateMode::All, "20x3", "x", d2, d1, {}},
    };
    for (const Case& c : cases) {
        ReportPeriod p{c.mode, QString::fromUtf8(c.year), QString::fromUtf8(c.month), c.from, c.to};
        SCOPED_TRACE(p.yearText.toStdString() + "/" + p.monthText.toStdString() + " mode " + std::to_string(int(c.mode)));
        const auto refusal = refusePeriod(p);
        EXPECT_EQ(refusal.value_or(QString()), c.refusal);
    }
    EXPECT_EQ(periodNotNumberText(), QStringLiteral("对不起，账套年月必须是数字，请重新输入！"));

    // The payment ledgers refuse a first date after the last; what came before the first date and the dates together
    // reach the last date, or the day before the first when it lies after.
    struct Dates {
        DateMode mode;
        QDate from, to;
        bool refused;
        QDate through;
    } const dates[] = {
        {DateMode::BusinessDates, d1, d2, false, d2},
        {DateMode::BusinessDates, d1, d1, false, d1},
        {DateMode::BusinessDates, d2, d1, true, d2.addDays(-1)},
        {DateMode::AccountPeriod, d2, d1, false, d2.addDays(-1)},
        {DateMode::All, d2, d1, false, d2.addDays(-1)},
    };
    for (const Dates& k : dates) {
        SCOPED_TRACE(k.from.toString(Qt::ISODate).toStdString() + " " + std::to_string(int(k.mode)));
        const ReportPeriod p{k.mode, QStringLiteral("2006"), QStringLiteral("3"), k.from, k.to};
        EXPECT_EQ(refuseReversedDates(p).value_or(QString()), k.refused ? firstDateAfterLastText() : QString());
        EXPECT_EQ(p.throughDate(), k.through);
    }
    const ReportPeriod ok{DateMode::AccountPeriod, QStringLiteral(" 2003 "), QStringLiteral("06"), d1, d2};
    EXPECT_EQ(ok.year(), 2003);
    EXPECT_EQ(ok.month(), 6);
}

TEST(ReportPeriod, CaptionsInBothStylesAndAnotherWording) {
    const QDate from(2003, 6, 1), to(2003, 6, 30);
    PeriodWording payments = PeriodWording::styleA();
    payments.allVouchers = QStringLiteral("全部下账凭单");
    payments.dateSeparator = QStringLiteral(" 至 ");
    struct Case {
        PeriodWording wording;
        DateMode mode;
        QString caption;
    } const cases[] = {
        {PeriodWording::styleA(), DateMode::All, QStringLiteral("全部凭单")},
        {PeriodWording::styleA(), DateMode::AccountPeriod, QStringLiteral("时间段 2003 年 6 月 ")},
        {PeriodWording::styleA(), DateMode::BusinessDates, QStringLiteral("时间段 2003-06-01 - 2003-06-30")},
        {PeriodWording::styleB(), DateMode::AccountPeriod, QStringLiteral("时间段为 2003 年 6 月")},
        {PeriodWording::styleB(), DateMode::BusinessDates, QStringLiteral("时间段为 2003-06-01 至 2003-06-30")},
        {payments, DateMode::All, QStringLiteral("全部下账凭单")},
        {payments, DateMode::AccountPeriod, QStringLiteral("时间段 2003 年 6 月 ")},
        {payments, DateMode::BusinessDates, QStringLiteral("时间段 2003-06-01 至 2003-06-30")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(ReadReportPeriod({c.mode, QStringLiteral("2003"), QStringLiteral("6"), from, to}, c.wording), c.caption);
    }
    // The year and month as typed, untrimmed.
    EXPECT_EQ(ReadReportPeriod({DateMode::AccountPeriod, QStringLiteral("2003 "), QStringLiteral("06"), from, to},
                            PeriodWording::styleB()),
              QStringLiteral("时间段为 2003  年 06 月"));
}

TEST(ReportTable, OnlyThePrivateTablesAndTheirOwnColumns) {
    EXPECT_NO_THROW(checkReportTable({QStringLiteral("bb_crklj"), {QStringLiteral("BH"), QStringLiteral("SL")}, {}}));
    const ReportTable refused[] = {
        {QStringLiteral("WZLB"), {QStringLiteral("WZBM")}, {}},                  // a master table
        {QStringLiteral("BB_NOSUCH"), {QStringLiteral("BH")}, {}},               // not a table
        {QStringLiteral("BB_CRKLJ"), {QStringLiteral("BH; DROP TABLE X")}, {}},  // not a column
        {QStringLiteral("BB_CRKLJ"), {QStringLiteral("BH")}, {QStringLiteral("ZZ")}},
        {QStringLiteral("BB_CRKLJ"), {}, {}},
    };
    for (const ReportTable& t : refused) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_THROW(checkReportTable(t), std::invalid_argument);
    }
}

}  // namespace
