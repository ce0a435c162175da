// The plans the engines choose for the movement totals over a year, on a
// small analyzed set: SQLite must not walk a line table's material index
// merely to order a wide grouping (a random head lookup per line), and
// PostgreSQL must read each line table once in its one statement.

#include "reports/movement_totals.h"

#include "db/row_reader.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

namespace {

using namespace vurn;
using db::Connection;
using reports::MovementGrouping;
using reports::MovementKind;
using reports::MovementRequest;
using prints::MovementSpan;

// A year of stock-in and requisition vouchers: 120 of each, ten lines of
// 300 materials each, spread over the months and three warehouses.
void fillAYearOfLines(Connection& c) {
    db::Transaction tx(c);
    struct Source {
        const char* head;
        const char* lines;
        const char* partner;
    };
    for (const Source& s : {Source{"RKDT", "RKDM", "GBH"}, Source{"LLDT", "LLDM", "LBH"}}) {
        db::Statement head(c, QStringLiteral("INSERT INTO %1 (BH, RQ, ZN, ZY, %2, CBH, ZL, XZ, CZ) "
                                             "VALUES (?, ?, 2004, ?, ?, ?, ?, ?, 0)")
                                  .arg(QString::fromLatin1(s.head), QString::fromLatin1(s.partner)));
        db::Statement line(c, QStringLiteral("INSERT INTO %1 (BH, WZBM, SL, JE) VALUES (?, ?, ?, ?)")
                                  .arg(QString::fromLatin1(s.lines)));
        for (int v = 0; v < 120; ++v) {
            const int month = v % 12 + 1;
            const QString number = QStringLiteral("%1%2").arg(QString::fromLatin1(s.head).left(1)).arg(v, 4, 10, QChar('0'));
            head.exec({number, QDate(2004, month, 1 + v % 28), month, QStringLiteral("%1").arg(v % 7, 2, 10, QChar('0')),
                       QStringLiteral("%1").arg(v % 3 + 1, 2, 10, QChar('0')), test::u8("采购入库"), db::Flag{true}});
            for (int l = 0; l < 10; ++l)
                line.exec({number, QStringLiteral("%1").arg((v * 10 + l) % 300, 4, 10, QChar('0')), Money::fromInt(l + 1),
                           Money::fromInt(10 * (l + 1))});
        }
    }
    tx.commit();
    db::refreshAccountSetStatistics(c);
}

// A wide grouping's plan: on SQLite no line table walked by its material
// index ("SCAN L USING INDEX IX_RKDM_WZBM" and the like), on PostgreSQL
// each line table read at most once.
void expectEachLineTableOnceWithoutItsMaterialIndex(db::Engine e, const QStringList& plan) {
    if (e == db::Engine::Sqlite) {
        static const QRegularExpression orderedByMaterialIndex(QStringLiteral("SCAN \\w+ USING (COVERING )?INDEX \\w*WZBM"),
                                                               QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(plan.join(QStringLiteral("\n")).contains(orderedByMaterialIndex));
        return;
    }
    for (const char* table : {"rkdm", "lldm"}) {
        const QRegularExpression scan(QStringLiteral("Scan.* on %1\\b").arg(QString::fromLatin1(table)),
                                      QRegularExpression::CaseInsensitiveOption);
        EXPECT_LE(plan.filter(scan).size(), 1) << table;
    }
}

class MovementPlanTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = db_->connect();
        db::createAccountSetSchema(c_);
        fillAYearOfLines(c_);
    }
    std::unique_ptr<test::ScratchDatabase> db_;
    Connection c_;
};

TEST_P(MovementPlanTest, WideGroupingsScanEachLineTableOnceWithoutItsMaterialIndex) {
    const std::vector<MovementGrouping> groupings{MovementGrouping::Material, MovementGrouping::MaterialWarehouse,
                                                  MovementGrouping::MaterialMonth, MovementGrouping::MaterialSubKind};
    const std::vector<MovementSpan> spans{MovementSpan::wholeYear(2004), MovementSpan::yearToDate(2004, 12),
                                          MovementSpan::upToPeriodEnd(2004, 12), MovementSpan::any()};
    for (MovementGrouping g : groupings)
        for (const MovementSpan& span : spans) {
            MovementRequest r;
            r.kinds = {MovementKind::StockIn, MovementKind::StockOut};
            r.grouping = g;
            r.span = span;
            const auto statements = reports::movementTotalsStatements(c_.engine(), r);
            ASSERT_EQ(statements.size(), c_.engine() == db::Engine::Sqlite ? 2u : 1u);
            for (const auto& s : statements) {
                const QStringList plan = test::planOf(c_, s.sql, s.binds);
                const std::string shown = plan.join(QStringLiteral("\n")).toStdString();
                SCOPED_TRACE("grouping " + std::to_string(int(g)) + " span " + std::to_string(int(span.type)) + "\n" + shown);
                expectEachLineTableOnceWithoutItsMaterialIndex(c_.engine(), plan);
            }
        }
}

// The opening, the period and the year to date of a report in one request:
// still one statement per source table, each line table read once and never
// walked in material order, whether the spans join into one or not.
TEST_P(MovementPlanTest, SeveralSpansScanEachLineTableOnceWithoutItsMaterialIndex) {
    const std::vector<std::vector<MovementSpan>> sets{
        {MovementSpan::beforePeriod(2004, 6), MovementSpan::period(2004, 6), MovementSpan::yearToDate(2004, 6)},
        {MovementSpan::beforeDate(QDate(2004, 6, 1)), MovementSpan::dates(QDate(2004, 6, 1), QDate(2004, 6, 30)),
         MovementSpan::upToDate(QDate(2004, 6, 30))},
        {MovementSpan::period(2004, 2), MovementSpan::period(2004, 9), MovementSpan::wholeYear(2004)},
    };
    for (MovementGrouping g : {MovementGrouping::Material, MovementGrouping::MaterialWarehouse})
        for (size_t n = 0; n < sets.size(); ++n) {
            MovementRequest r;
            r.kinds = {MovementKind::StockIn, MovementKind::StockOut};
            r.grouping = g;
            r.spans = sets[n];
            const auto statements = reports::movementTotalsStatements(c_.engine(), r);
            ASSERT_EQ(statements.size(), c_.engine() == db::Engine::Sqlite ? 2u : 1u);
            for (const auto& s : statements) {
                const QStringList plan = test::planOf(c_, s.sql, s.binds);
                SCOPED_TRACE("grouping " + std::to_string(int(g)) + " set " + std::to_string(n) + "\n" +
                             plan.join(QStringLiteral("\n")).toStdString());
                expectEachLineTableOnceWithoutItsMaterialIndex(c_.engine(), plan);
            }
        }
}

// A net figure of several kinds up to a date: each line table read once,
// and on SQLite never walked in material order to sum a kind's lines.
TEST_P(MovementPlanTest, NetFiguresScanEachLineTableOnceWithoutItsMaterialIndex) {
    for (const MovementSpan& span : {MovementSpan::upToDate(QDate(2004, 6, 30)), MovementSpan::any()}) {
        const auto s = reports::materialNetFiguresStatement(
            c_.engine(), span, {}, {{MovementKind::StockIn}, {MovementKind::StockOut, true}});
        const QStringList plan = test::planOf(c_, s.sql, s.binds);
        SCOPED_TRACE("span " + std::to_string(int(span.type)) + "\n" + plan.join(QStringLiteral("\n")).toStdString());
        expectEachLineTableOnceWithoutItsMaterialIndex(c_.engine(), plan);
    }
}

// Every kind at once on the server: each source table read once, the
// opening balance's three kinds, a transfer's two sides and the stocktake's
// gains and losses included (an adjustment's two sides are two materials,
// so its lines are read once for each).
TEST_P(MovementPlanTest, EveryKindReadsEachSourceTableOnceOnTheServer) {
    if (c_.engine() != db::Engine::Postgres) return;  // SQLite reads each kind in a part of its own
    const std::vector<std::vector<MovementSpan>> sets{
        {MovementSpan::period(2004, 6)},
        {MovementSpan::beforePeriod(2004, 6), MovementSpan::period(2004, 6), MovementSpan::yearToDate(2004, 6)},
    };
    for (MovementGrouping g : {MovementGrouping::Material, MovementGrouping::None, MovementGrouping::MaterialSubKind})
        for (size_t n = 0; n < sets.size(); ++n) {
            MovementRequest r;
            r.grouping = g;
            if (sets[n].size() == 1) r.span = sets[n].front();
            else r.spans = sets[n];
            const auto statements = reports::movementTotalsStatements(c_.engine(), r);
            ASSERT_EQ(statements.size(), 1u);
            const QStringList plan = test::planOf(c_, statements.front().sql, statements.front().binds);
            SCOPED_TRACE("grouping " + std::to_string(int(g)) + " set " + std::to_string(n) + "\n" +
                         plan.join(QStringLiteral("\n")).toStdString());
            for (const char* table : {"qcyem", "qcyet", "ckdm", "ckdt", "pyk", "rkdm", "thdm", "lldm", "tkdm", "pfdm"}) {
                const QRegularExpression scan(QStringLiteral("Scan.* on %1\\b").arg(QString::fromLatin1(table)),
                                              QRegularExpression::CaseInsensitiveOption);
                EXPECT_EQ(plan.filter(scan).size(), 1) << table;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementPlanTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
