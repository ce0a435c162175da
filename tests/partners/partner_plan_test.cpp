// The plans the engines choose for the payment ledger of a few suppliers over
// a year, on a small analyzed set of many suppliers: the heads must be found
// through the supplier's index, never by walking the date index (every head
// of the span, each looked up) or the whole table.

#include "partners/partner_accounts.h"

#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

using namespace vurn;
using db::Connection;
using partners::PartnerStatement;

constexpr int kSuppliers = 150;

QString supplierCode(int i) { return QStringLiteral("G%1").arg(i, 3, 10, QChar('0')); }

// Two years of each supplier: a stock-in voucher of one line and an
// instalment every month, and an opening payable.
void fillTwoYears(Connection& c) {
    db::Transaction tx(c);
    db::Statement head(c, QStringLiteral("INSERT INTO RKDT (BH, RQ, ZN, ZY, GBH, CBH, ZL, FKBH, FK, XZ, CZ) "
                                         "VALUES (?, ?, ?, ?, ?, '01', ?, 'K1', ?, ?, 0)"));
    db::Statement line(c, QStringLiteral("INSERT INTO RKDM (BH, WZBM, SL, JE) VALUES (?, '0101', ?, ?)"));
    db::Statement instalment(c, QStringLiteral("INSERT INTO GYSFK (RBH, RQ, ZN, ZY, GYSBH, FKBH, JE) "
                                               "VALUES (?, ?, ?, ?, ?, 'K1', ?)"));
    db::Statement opening(c, QStringLiteral("INSERT INTO GYSYF (GYSBH, RQ, JE, SH) VALUES (?, ?, ?, 1)"));
    int n = 0;
    for (int s = 0; s < kSuppliers; ++s) {
        const QString code = supplierCode(s);
        opening.exec({code, QDate(2003, 12, 31), Money::fromInt(1000)});
        for (int m = 0; m < 24; ++m) {
            const int year = 2004 + m / 12, month = m % 12 + 1;
            const QDate day(year, month, 1 + (s + m) % 28);
            const QString number = QStringLiteral("C%1").arg(++n, 6, 10, QChar('0'));
            head.exec({number, day, year, month, code, test::u8("采购入库"), Money::fromInt(5), db::Flag{true}});
            line.exec({number, Money::fromInt(2), Money::fromInt(20)});
            instalment.exec({QStringLiteral("H%1").arg(n, 6, 10, QChar('0')), day, year, month, code, Money::fromInt(3)});
        }
    }
    tx.commit();
    db::refreshAccountSetStatistics(c);
}

class PartnerPlanTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = db_->connect();
        db::createAccountSetSchema(c_);
        fillTwoYears(c_);
    }
    std::unique_ptr<test::ScratchDatabase> db_;
    Connection c_;
};

TEST_P(PartnerPlanTest, TheLedgerOfAFewSuppliersReadsTheirHeadsThroughTheSupplierIndex) {
    partners::PartnerRequest r;
    r.side = db::PartnerSide::Supplier;
    r.period = {prints::DateMode::BusinessDates, {}, {}, QDate(2005, 1, 1), QDate(2005, 12, 31)};
    const partners::PartnerRules& rules = partners::paymentLedgerRules();
    struct Case {
        const char* name;
        std::vector<db::Value> codes;
    };
    const Case cases[] = {{"one supplier", {supplierCode(7)}},
                          {"three suppliers", {supplierCode(3), supplierCode(70), supplierCode(140)}}};
    for (const Case& k : cases) {
        r.partners.codes = k.codes;
        r.part = partners::SpanPart::Within;
        // Brought forward, then the days; on PostgreSQL the two as one.
        const std::vector<partners::SourceRule> sources{rules.openings, rules.voucherLines, rules.paidOnVouchers,
                                                        rules.instalments};
        std::vector<PartnerStatement> statements{
            partners::figuresStatement(c_.engine(), r, rules, {partners::SpanPart::Before}),
            partners::entriesStatement(r, sources, partners::EntryOrder::None)};
        if (c_.isPostgres())
            statements.push_back(partners::figuresAndEntriesStatement(r, rules, partners::SpanPart::Before, sources));
        for (const PartnerStatement& s : statements) {
            const QStringList plan = test::planOf(c_, s.sql, s.binds);
            const QString shown = plan.join(u'\n');
            SCOPED_TRACE(std::string(k.name) + "\n" + s.sql.toStdString() + "\n" + shown.toStdString());
            for (const char* table : {"RKDT", "GYSFK"}) {
                const QString t = QString::fromLatin1(table);
                QRegularExpression reads, walks;
                if (c_.engine() == db::Engine::Sqlite) {
                    // "SEARCH RKDT USING INDEX IX_RKDT_GBH_RQ (GBH=? AND RQ<?)"
                    reads.setPattern(QStringLiteral("^(SCAN|SEARCH) %1\\b").arg(t));
                    walks.setPattern(QStringLiteral("^(SCAN|SEARCH) %1\\b(?!.*INDEX IX_%1_(GBH|GYSBH)_RQ)").arg(t));
                } else {
                    // "Index Scan using ix_rkdt_gbh_rq on rkdt", "Bitmap Index Scan on ix_rkdt_gbh_rq"
                    reads.setPattern(QStringLiteral("\\bix_%1_(gbh|gysbh)_rq\\b|Scan.* on %1\\b").arg(t.toLower()));
                    walks.setPattern(QStringLiteral("Seq Scan on %1\\b|\\bix_%1_rq\\b").arg(t.toLower()));
                }
                EXPECT_FALSE(plan.filter(reads).isEmpty()) << table << " is read";
                EXPECT_TRUE(plan.filter(walks).isEmpty()) << table << " is read past its supplier index";
            }
        }
    }
}

// The figures of every partner over every row (the outstanding-amounts
// summary): SQLite must not walk the heads in partner order or look each
// head's lines up through the number index, which reads the lines at random
// and costs more per line as the tables outgrow the cache; the lines are
// summed by voucher in their index's order and the heads read as stored.
TEST_P(PartnerPlanTest, TheFiguresOfEveryPartnerReadTheLinesInTheirOrder) {
    partners::PartnerRequest r;
    r.side = db::PartnerSide::Supplier;
    r.part = partners::SpanPart::Within;
    for (const partners::PartnerRules* rules : {&partners::paymentQueryRules(), &partners::instalmentBalanceRules()}) {
        const PartnerStatement s = partners::figuresStatement(c_.engine(), r, *rules, {partners::SpanPart::Within});
        const QStringList plan = test::planOf(c_, s.sql, s.binds);
        SCOPED_TRACE(s.sql.toStdString() + "\n" + plan.join(u'\n').toStdString());
        if (c_.engine() == db::Engine::Sqlite) {
            EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("^SCAN RKDT USING"))).isEmpty())
                << "the heads are walked through an index";
            EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("^SEARCH RKDM USING INDEX"))).isEmpty())
                << "each head looks its lines up";
            EXPECT_FALSE(plan.filter(QRegularExpression(QStringLiteral("^SCAN RKDM\\b"))).isEmpty())
                << "the lines are read";
        } else {
            EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("Index.* Scan using ix_rkdm_bh"))).isEmpty())
                << "each head looks its lines up";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerPlanTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
