// The plan query of each frame: each box alone, the maker from the start of
// the name, all boxes empty listing every plan (NULL columns included), and
// wildcards and quotes matched as typed.

#include "plan_fixture.h"

#include "plans/plan_query.h"

namespace vurn::plans::test_plans {
namespace {

// Runs the query built by planQuery for both kinds of plan on each engine and compares the plan
// numbers that come back. One helper writes plan heads straight into the kind's head table, so a
// column can be left without a value; the other executes the built SQL with its bound values and
// collects BH in the order the rows arrive. Because whole lists are compared, each case checks the
// sort order as well as the filter.
class PlanQueryTest : public PlanTest {
protected:
    void head(PlanKind kind, const char* number, const char* name, const char* maker, const char* auditor,
              const QDate& date) {
        test::Row r{{"BH", QString::fromUtf8(number)}, {"RQ", date}, {"SH", 0}, {"ZN", 2026}, {"ZY", 3}};
        // A null pointer leaves the column out of the insert. Such a row must still be listed when
        // its box is empty, which a LIKE on NULL would prevent.
        if (name) r.emplace("MC", u8(name));
        if (maker) r.emplace("ZDR", u8(maker));
        if (auditor) r.emplace("SHR", u8(auditor));
        test::insertRow(set(), db::DatabaseKind::AccountSet, planKind(kind).headTable, r);
    }
    QStringList numbers(PlanKind kind, const PlanQueryInput& in) {
        const common::BoundQuery q = planQuery(set().engine(), kind, in);
        db::Statement s(set(), q.sql);
        s.exec(q.values);
        QStringList out;
        while (s.next()) out << s.text(QStringLiteral("BH"));
        return out;
    }
};

// The four rows are chosen to tell the rules apart: 王张三 holds 张三 but does not begin with it, so
// the maker case finds P0101 alone.
TEST_P(PlanQueryTest, EachBoxAloneMakerByPrefixEmptyListsAll) {
    for (PlanKind kind : {PlanKind::Project, PlanKind::Month}) {
        SCOPED_TRACE(planKind(kind).headTable.toStdString());
        head(kind, "P0101", "一号楼工程", "张三丰", "李四", QDate(2026, 1, 3));
        head(kind, "P0202", "二号楼工程", "王张三", nullptr, QDate(2026, 1, 5));
        head(kind, "P100%", "百分之百_楼", "赵六", "李四光", QDate(2026, 1, 1));
        head(kind, "Q'01", nullptr, nullptr, "O'Brien", QDate(2026, 1, 4));
        struct Case {
            const char* what;
            PlanQueryInput in;
            QStringList expected;  // newest date first
        } cases[] = {
            {"all empty", {}, {"P0202", "Q'01", "P0101", "P100%"}},
            {"blanks only", {QStringLiteral("  "), QStringLiteral(" "), {}, {}}, {"P0202", "Q'01", "P0101", "P100%"}},
            {"number anywhere", {QStringLiteral("01"), {}, {}, {}}, {"Q'01", "P0101"}},
            {"number is case-blind", {QStringLiteral("q"), {}, {}, {}}, {"Q'01"}},
            {"name", {{}, u8("号楼"), {}, {}}, {"P0202", "P0101"}},
            {"maker from the start", {{}, {}, u8("张三"), {}}, {"P0101"}},
            {"maker's end finds none", {{}, {}, u8("三丰"), {}}, {}},
            {"auditor anywhere", {{}, {}, {}, u8("李四")}, {"P0101", "P100%"}},
            {"boxes together", {QStringLiteral("P"), u8("楼"), {}, u8("光")}, {"P100%"}},
            {"percent literally", {QStringLiteral("%"), {}, {}, {}}, {"P100%"}},
            {"underscore literally", {{}, QStringLiteral("_"), {}, {}}, {"P100%"}},
            {"quote literally", {{}, {}, {}, QStringLiteral("O'B")}, {"Q'01"}},
            {"blanks around a text count", {QStringLiteral(" 01"), {}, {}, {}}, {}},
        };
        // For the boxes together, P and 楼 each fit P0101, P0202 and P100%, and 光 leaves only
        // P100%.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(numbers(kind, c.in), c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanQueryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
}  // namespace vurn::plans::test_plans
