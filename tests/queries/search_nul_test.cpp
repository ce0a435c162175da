// A NUL character typed or pasted into a search box: no stored text holds
// one, so the pattern drops it and both engines answer as for the text
// without it (PostgreSQL would otherwise refuse the statement).
#include "db/dialect.h"
#include "material_query_fixture.h"

using namespace vurn;
using namespace vurn::queries;
using test::u8;

namespace search_nul_test {

using namespace vurn::test::material_query;

const QChar kNul(u'\0');

TEST(SearchPattern, DropsNulAndEscapesWildcards) {
    EXPECT_EQ(db::dialect::containsPattern(QString(kNul) + u8("钢") + kNul + u8("%_")), u8("%钢\\%\\_%"));
    EXPECT_EQ(db::dialect::startsWithPattern(QString(kNul)), QStringLiteral("%"));
}

class SearchNulTest : public MaterialQueryTest {};

TEST_P(SearchNulTest, ANulInEveryBoxAnswersAsTheTextWithoutIt) {
    world();
    // One text per box that finds some rows and leaves others out.
    const std::pair<QueryBox, const char*> boxes[] = {
        {MaterialCodeBox, "02"},  {MaterialNameBox, "泥"},      {SpecBox, "Φ25"},         {BrandBox, "冀东"},
        {OriginBox, "北京"},      {VoucherNumberBox, "K"},      {ManualNumberBox, "S8"},  {WarehouseCodeBox, "10"},
        {WarehouseNameBox, "二号"}, {SupplierBox, "no such"},       {ContractBox, "HT3"},     {InvoiceBox, "FP2"},
        {UnitBox, "no such"},        {BuildingBox, "3号"},         {BlockBox, "1栋"},
    };
    static_assert(std::size(boxes) == QueryBoxCount);
    for (const auto& [b, text] : boxes) {
        const QString plain = u8(text);
        const QString withNul = QString(kNul) + plain.left(1) + kNul + plain.mid(1) + kNul;
        SCOPED_TRACE(std::to_string(int(b)) + " " + text);
        const QStringList want = identities(byCondition(), u8("全部账类"), box(b, plain));
        EXPECT_NE(want, kAll) << "the text narrows the rows";
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), box(b, withNul)), want);
        if (b <= OriginBox) {
            EXPECT_EQ(identities(byName(), u8("全部账类"), box(b, withNul)), want);
        }
    }
}

// A warehouse code filled by the picker matches exactly: the NUL goes as it
// goes from a pattern.
TEST_P(SearchNulTest, ANulInAPickedWarehouseAnswersAsTheCodeWithoutIt) {
    world();
    for (const char* code : {"1", "21"}) {
        SCOPED_TRACE(code);
        const QString plain = QString::fromLatin1(code);
        QueryConditions picked = box(WarehouseCodeBox, plain);
        picked.warehousePicked = true;
        const QStringList want = identities(byCondition(), u8("全部账类"), picked);
        EXPECT_NE(want, kAll) << "the code narrows the rows";
        picked.boxes[WarehouseCodeBox] = plain.left(1) + kNul + plain.mid(1) + kNul;
        EXPECT_EQ(identities(byCondition(), u8("全部账类"), picked), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchNulTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace search_nul_test
