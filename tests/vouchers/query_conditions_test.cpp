// The stock-in query's conditions on both engines: each box alone, all
// empty, blanks, typed quotes and wildcards, and the date range.
#include "query_fixture.h"

#include "vouchers/query_conditions.h"
#include "vouchers/stockin/FrmRKCXDY.h"

namespace vurn::vouchers {
namespace query_conditions_test {

using test::u8;

// Boxes in the dialog's order: number, manual number, arrival, contract,
// invoice, kind, supplier name, warehouse name.
constexpr int kBoxes = 8;

class QueryConditionsTest : public QueryTest {
protected:
    // The vouchers listed with one box filled (the others empty) and a range.
    QStringList find(int box, const QString& text, QDate from = QDate(2025, 12, 15), QDate to = QDate(2026, 1, 31)) {
        QueryInput input;
        for (int i = 0; i < kBoxes; ++i) input.texts << (i == box ? text : QString());
        input.from = from;
        input.to = to;
        return listed(querySelection(inst->engine(), common::VoucherKind::StockIn, conditions(), input));
    }
    struct FindCase {
        int box;
        const char* text;
        std::vector<const char*> found;
    };
    void expectFound(const std::vector<FindCase>& cases) {
        for (const auto& c : cases) EXPECT_EQ(find(c.box, u8(c.text)), numbers(c.found)) << c.box << " " << c.text;
    }
    static std::vector<QueryCondition> conditions() {
        std::vector<QueryCondition> out;
        for (const QueryField& f : FrmRKCXDY::description().fields) out.push_back(f.condition);
        return out;
    }
};

TEST_P(QueryConditionsTest, AllEmptyListsEveryVoucherOfTheRangeWhateverItsPeriod) {
    // Vouchers without the searched columns, or whose supplier and warehouse
    // rows are gone, stay; both ends of the range count.
    const QStringList all{u8("C1202601001"), u8("J1202601002"), u8("Z1202512001")};
    EXPECT_EQ(find(-1, QString()), all);
    // A box of blanks only is empty.
    for (int box = 0; box < kBoxes; ++box) EXPECT_EQ(find(box, u8("  ")), all) << box;
    // A range that ends before it starts finds nothing.
    EXPECT_EQ(find(-1, QString(), QDate(2026, 1, 31), QDate(2026, 1, 30)), QStringList());
    EXPECT_EQ(find(-1, QString(), QDate(2026, 1, 31), QDate(2026, 1, 31)), QStringList{u8("J1202601002")});
}

TEST_P(QueryConditionsTest, EachBoxAloneNarrowsTheList) {
    expectFound({
        {0, "2601", {"C1202601001", "J1202601002"}},
        {0, "z12", {"Z1202512001"}},  // ignoring case
        {1, "S-", {"C1202601001", "Z1202512001"}},
        {1, "S-100", {"C1202601001"}},
        {1, " S-100", {}},  // the text as typed, its blank included
        {2, "D0", {"C1202601001", "Z1202512001"}},
        {3, "HT", {"C1202601001"}},
        {4, "FP", {"C1202601001"}},
        {5, "暂估入库", {"Z1202512001"}},
        {5, "甲方供货", {"J1202601002"}},
        {5, "采购", {}},  // the kind is equal, not contained
        {5, "其它入库", {}},
        {6, "华北", {"C1202601001"}},
        {6, "建材", {"Z1202512001"}},
        {7, "二号", {"Z1202512001"}},
        {7, "库", {"C1202601001", "Z1202512001"}},
    });
}

TEST_P(QueryConditionsTest, TypedQuotesAndWildcardsAreMatchedLiterally) {
    expectFound({
        {3, "'", {"Z1202512001"}},
        {3, "O'Neil", {"Z1202512001"}},
        {3, "'; DELETE FROM RKDT; --", {}},
        {0, "' OR '1'='1", {}},
        {5, "' OR ZL IS NOT NULL OR ZL='", {}},
        {4, "%", {"Z1202512001"}},
        {4, "_", {"Z1202512001"}},
        {4, "0%_o", {"Z1202512001"}},
        {1, "\\", {}},
    });
    EXPECT_EQ(inst->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT")).toLongLong(), 5);
}

TEST_P(QueryConditionsTest, LettersBeyondAsciiMatchWhateverTheirCase) {
    db::Connection& set = inst->dbs.AccountSetDatabase;
    set.exec(QStringLiteral("UPDATE RKDT SET HTH = ? WHERE BH = ?"), {u8("ＡＢＣ合同"), u8("C1202601001")});
    set.exec(QStringLiteral("UPDATE GYS SET MC = ? WHERE BH = ?"), {u8("Äpfel-Großhandel"), u8("G02")});
    expectFound({
        {3, "ａｂｃ", {"C1202601001"}},
        {3, "ＡＢＣ合", {"C1202601001"}},
        {3, "abc", {}},  // full-width letters are not ASCII ones
        {6, "ä", {"Z1202512001"}},
        {6, "Ä", {"Z1202512001"}},
        {6, "ÄPFEL-GROẞ", {"Z1202512001"}},
        {6, "GROSS", {}},
    });
}

TEST_P(QueryConditionsTest, BoxesTogetherMustAllHold) {
    QueryInput input;
    input.texts = QStringList{u8("C12"), u8("S-"), QString(), QString(), QString(), u8("采购入库"), u8("华北"), u8("一号")};
    input.from = QDate(2025, 1, 1);
    input.to = QDate(2026, 12, 31);
    EXPECT_EQ(listed(querySelection(inst->engine(), common::VoucherKind::StockIn, conditions(), input)),
              (QStringList{u8("C1202601001"), u8("C1202602001")}));
    input.texts[6] = u8("东方");
    EXPECT_EQ(listed(querySelection(inst->engine(), common::VoucherKind::StockIn, conditions(), input)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryConditionsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace query_conditions_test
}  // namespace vurn::vouchers
