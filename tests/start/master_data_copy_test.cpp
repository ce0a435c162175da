/*
 * Runs the master data copy on each database engine and checks what lands in the account set's
 * tables. The fixture opens an installation, the tests put rows into the common database, call
 * copy(), and read the set back with plain SQL. The first tests compare against values written out
 * by hand. The largest one compares against a slow reference copy, made by copyRowByRow into a
 * second set and read out by copies. Other tests cover the currency fields written to the session
 * and a copy that fails part way.
 */
#include "start/master_data_copy.h"

#include "db/schema.h"
#include "support/installation.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::Installation;

namespace {

class MasterDataCopyTest : public ::testing::TestWithParam<Engine> {
protected:
    // GoogleTest builds a new fixture for each test and parameter, so no rows carry over. The
    // installation and CurSetCode both use set "1", and the currency test relies on that code to
    // pick its ZT row.
    void SetUp() override {
        inst_ = std::make_unique<Installation>(GetParam(), QStringLiteral("1"));
        inst_->session.CurSetCode = QStringLiteral("1");
        // openSet is called twice: the tests query through a handle of their own, while the copy
        // under test writes through the one in dbs.
        accountSet_ = inst_->openSet();
        inst_->dbs.AccountSetDatabase = inst_->openSet();
    }
    const Connection& common() { return inst_->dbs.CommonDatabase; }
    void copy() { CopyMasterDataToAccountSet(inst_->session, inst_->dbs); }
    // Returns only the first column of the query. NULL is turned into the marker "<NULL>", so an
    // expected "" proves an empty text and not a missing one. A query that can give several rows
    // needs an ORDER BY for the comparison to be stable.
    QStringList column(const QString& sql) {
        QStringList out;
        Statement st(accountSet_, sql);
        st.exec();
        while (st.next()) out << (st.isNull(0) ? QStringLiteral("<NULL>") : st.text(0));
        return out;
    }

    // Members are destroyed in reverse order, so accountSet_ goes before the installation it was
    // opened from. Keep this order of declaration.
    std::unique_ptr<Installation> inst_;
    Connection accountSet_;
};

TEST_P(MasterDataCopyTest, MaterialsAreCopiedInCodeOrderWithTheirValues) {
    const char* insert = "INSERT INTO WZLB(WZBM, WZMC, WZGG, DW, DJ, XS, JB, MJ, SF, HG, ZD, MAXSL, MINSL) "
                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The rows go in as 0201, 01, 0101, so a copy that followed the source's own order would fail
    // the check on codes below.
    common().exec(insert, {"0201", "钢筋", Null{}, "吨", Money::of("3500"), Money::of("1"), 2, Flag{true}, Flag{false},
                           Null{}, Flag{true}, Null{}, Money::of("0.125")});
    common().exec(insert, {"01", "金属", "", Null{}, Null{}, Null{}, 1, Flag{false}, Null{}, Flag{true}, Null{},
                           Null{}, Null{}});
    // The quote marks, % and _ in this row must arrive unchanged, which they would not if values
    // were pasted into SQL text without escaping.
    common().exec(insert, {"0101", "O'Neil 型材", "Φ12 \"特\" %_", "根", Money::of("12.5"), Null{}, 2, Null{},
                           Flag{true}, Flag{true}, Flag{false}, Money::of("100"), Null{}});
    copy();

    // Sorting by ID shows the order in which the set numbered the rows. As text, "01" sorts before
    // "0101" because it is a prefix of it.
    EXPECT_EQ(column("SELECT WZBM FROM WZLB ORDER BY ID"), (QStringList{"01", "0101", "0201"}));
    EXPECT_EQ(column("SELECT WZMC FROM WZLB ORDER BY ID"), (QStringList{"金属", "O'Neil 型材", "钢筋"}));
    // A NULL text becomes an empty text; an empty one stays empty.
    EXPECT_EQ(column("SELECT WZGG FROM WZLB ORDER BY ID"), (QStringList{"", "Φ12 \"特\" %_", ""}));
    EXPECT_EQ(column("SELECT DW FROM WZLB ORDER BY ID"), (QStringList{"", "根", "吨"}));
    // A NULL flag becomes 0.
    EXPECT_EQ(column("SELECT MJ FROM WZLB ORDER BY ID"), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(column("SELECT SF FROM WZLB ORDER BY ID"), (QStringList{"0", "1", "0"}));
    EXPECT_EQ(column("SELECT HG FROM WZLB ORDER BY ID"), (QStringList{"1", "1", "0"}));
    // A number is exact; a NULL number stays NULL.
    Statement st(accountSet_, QStringLiteral("SELECT DJ, XS, JB, MAXSL, MINSL FROM WZLB ORDER BY ID"));
    st.exec();
    // The rows follow in code order: 01 with its NULL price, then 0101 with 12.5, then 0201 with
    // 3500.
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.isNull("DJ"));
    EXPECT_TRUE(st.isNull("XS"));
    EXPECT_EQ(st.integer("JB"), 1);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.money("DJ"), Money::of("12.5"));
    EXPECT_EQ(st.money("MAXSL"), Money::of("100"));
    EXPECT_TRUE(st.isNull("MINSL"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.money("DJ"), Money::of("3500"));
    EXPECT_EQ(st.money("MINSL"), Money::of("0.125"));
    EXPECT_EQ(st.integer("JB"), 2);
}

TEST_P(MasterDataCopyTest, SuppliersUnitsWarehousesAndPaymentKinds) {
    common().exec("INSERT INTO GYS(BH, MC, JC, ZJ, HG, ZD, XYDJ, SF, EMAIL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {"G1", "宏达", Null{}, Null{}, Null{}, Flag{true}, 3, Flag{false}, "a@b.cn"});
    common().exec("INSERT INTO LLDW(BH, MC, SF, MJ, JB, TBH) VALUES(?, ?, ?, ?, ?, ?)",
                  {"L1", "一队", Null{}, Flag{true}, Null{}, Null{}});
    common().exec("INSERT INTO FKLB(BH, MC, SF) VALUES(?, ?, ?)", {"F1", "现金", Flag{true}});
    common().exec("INSERT INTO CK(BH, MC) VALUES(?, ?)", {"K2", "新库"});
    // These two rows exist only in the set. They must be gone after the copy, which shows that it
    // replaces a table's content and does not merge into it.
    accountSet_.exec("INSERT INTO CK(BH, MC) VALUES(?, ?)", {"K1", "已删除的库"});
    accountSet_.exec("INSERT INTO FKLB(BH, MC) VALUES(?, ?)", {"F0", "旧"});
    copy();

    Statement g(accountSet_, QStringLiteral("SELECT JC, ZJ, HG, ZD, XYDJ, SF, EMAIL, BEI FROM GYS"));
    g.exec();
    ASSERT_TRUE(g.next());
    // The NULL check comes first because comparing the text alone might not tell NULL from empty.
    EXPECT_FALSE(g.isNull("JC"));
    EXPECT_EQ(g.text("JC"), "");
    // ZJ is a number and keeps its NULL, while the flag HG, also NULL in the source, becomes 0.
    EXPECT_TRUE(g.isNull("ZJ"));
    EXPECT_FALSE(g.isNull("HG"));
    EXPECT_EQ(g.integer("HG"), 0);
    EXPECT_EQ(g.integer("ZD"), 1);
    EXPECT_EQ(g.integer("XYDJ"), 3);
    EXPECT_EQ(g.text("EMAIL"), "a@b.cn");
    EXPECT_EQ(g.text("BEI"), "");
    EXPECT_FALSE(g.next());

    Statement l(accountSet_, QStringLiteral("SELECT SF, MJ, JB, TBH FROM LLDW"));
    l.exec();
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.integer("SF"), 0);
    EXPECT_EQ(l.integer("MJ"), 1);
    EXPECT_TRUE(l.isNull("JB"));
    EXPECT_EQ(l.text("TBH"), "");

    EXPECT_EQ(column("SELECT BH FROM CK"), QStringList{"K2"});  // a warehouse gone from the common list is gone here
    EXPECT_EQ(column("SELECT BH FROM FKLB"), QStringList{"F1"});
}

TEST_P(MasterDataCopyTest, CurrencyAndFactorOfTheSet) {
    common().exec("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)", {1, "一号", "港币", Money::of("0.8512")});
    // Code 11 starts with the current code 1, so a lookup that matched only part of the code could
    // pick up this row's 7 in place of 0.8512.
    common().exec("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)", {11, "十一号", "美元", Money::of("7")});
    copy();
    EXPECT_EQ(inst_->session.BaseCurrency, "港币");
    EXPECT_EQ(inst_->session.ExchangeFactor, Money::of("0.8512"));

    // A set without a ZT row keeps the values of the login before.
    inst_->session.CurSetCode = QStringLiteral("2");
    copy();
    EXPECT_EQ(inst_->session.BaseCurrency, "港币");
    EXPECT_EQ(inst_->session.ExchangeFactor, Money::of("0.8512"));
}

TEST_P(MasterDataCopyTest, AFailureLeavesThePreviousCopiesWhole) {
    common().exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"01", "新"});
    accountSet_.exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"09", "上次登录的"});
    common().exec("INSERT INTO GYS(BH, MC) VALUES(?, ?)", {"G1", "宏达"});
    // The last table cannot be written.
    accountSet_.exec("ALTER TABLE GYS RENAME TO GYS_GONE");
    // The exception alone is not enough. If the materials had been replaced for good before GYS
    // failed, the next check would find 01 in place of 09.
    EXPECT_THROW(copy(), DbError);
    EXPECT_EQ(column("SELECT WZBM FROM WZLB"), QStringList{"09"});
}

// The copy as one INSERT a row writes it: every column of the set's table
// but ID, materials in code order and the rest in ID order, a missing text
// empty, a flag 0 or 1, a number as it is. The set numbers the rows itself.
void copyRowByRow(const Connection& common, const Connection& set) {
    for (const char* name : {"WZLB", "FKLB", "LLDW", "CK", "GYS"}) {
        // The result is dereferenced at once, so each name in the list must be a table of the
        // account set schema.
        const TableDef& t = *findTable(DatabaseKind::AccountSet, QString::fromLatin1(name));
        QStringList columns, marks;
        std::vector<ColumnType> types;
        for (const ColumnDef& c : t.columns) {
            if (c.type == ColumnType::Identity) continue;
            // The three lists grow together, so index i means the same column in the SELECT, in
            // types and in the INSERT. The names come from the set's schema and must exist in the
            // common table too.
            columns << c.name;
            marks << QStringLiteral("?");
            types.push_back(c.type);
        }
        const QString list = columns.join(QStringLiteral(", "));
        set.exec(QStringLiteral("DELETE FROM ") + t.name);
        // ID as second key settles the order of materials that share a code.
        Statement source(common, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                     .arg(list, t.name, t.name == "WZLB" ? QStringLiteral("WZBM, ID") : QStringLiteral("ID")));
        source.exec();
        while (source.next()) {
            std::vector<Value> values;
            for (int i = 0; i < int(types.size()); ++i) {
                // The order of the branches matters: text and flags are handled before the general
                // NULL test, so their NULLs become "" and 0, and only the remaining types pass a
                // NULL on. Those are read with integer(), with no Money value in between.
                if (types[size_t(i)] == ColumnType::Text) values.emplace_back(source.isNull(i) ? QStringLiteral("") : source.text(i));
                else if (types[size_t(i)] == ColumnType::Flag) values.emplace_back(Flag{source.flag(i)});
                else if (source.isNull(i)) values.emplace_back(Null{});
                else values.emplace_back(source.integer(i));
            }
            set.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(t.name, list, marks.join(QStringLiteral(", "))), values);
        }
    }
}

// Every row of the five copies, every column with its ID, as text.
std::vector<QStringList> copies(const Connection& set) {
    // Each row starts with its table name, so equal rows of different tables stay distinct. ID is
    // included, so two sets match only if their rows were also numbered alike.
    std::vector<QStringList> out;
    for (const char* name : {"WZLB", "FKLB", "LLDW", "CK", "GYS"}) {
        Statement st(set, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromLatin1(name)));
        st.exec();
        while (st.next()) {
            QStringList row{QString::fromLatin1(name)};
            for (int i = 0; i < st.columnCount(); ++i) row << (st.isNull(i) ? QStringLiteral("<NULL>") : st.text(i));
            out.push_back(row);
        }
    }
    return out;
}

TEST_P(MasterDataCopyTest, TheCopyHoldsWhatARowByRowCopyHolds) {
    // Materials stored out of code order, some deleted (gaps in the IDs),
    // texts NULL, empty, Chinese, beyond the BMP, with the characters a bulk
    // load marks (tab, line break, backslash, "\N"), a code at its full
    // width; flags NULL, 0, 1 and 2; figures NULL, negative and large.
    const char* material = "INSERT INTO WZLB(WZBM, WZMC, WZGG, JZDW, CD, PP, SJL, FLM, MJ, SF, HG, ZD, DJ, DW, XS, JB, "
                           "BH, MAXSL, MINSL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QString longCode = QString(30, QLatin1Char('9'));
    const QString longName = QString(200, QChar(0x94A2));
    common().exec(material, {"0302", "螺纹钢\t二级", "Φ12\n长", "吨", "鞍山", "鞍钢", "LWG", "a\\b", Flag{true}, Flag{false},
                             Null{}, 2, Money::of("3500.1234"), "吨", Money::of("1"), 2, "B1", Money::of("-5"), Null{}});
    common().exec(material, {"01", Null{}, "", Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{},
                             Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}});
    common().exec(material, {"0199", "删除的", "", "", "", "", "", "", 0, 0, 0, 0, 0, "", 0, 1, "", 0, 0});
    // The C++ literal "\\N" is a backslash and an N. It must arrive as that text; if it were
    // loaded as NULL, copies() would show "<NULL>".
    common().exec(material, {longCode, longName, "\\N", "😀", "", "", "", "", 1, 1, 1, 1,
                             Money::fromRaw(900000000000000000LL), "根", Money::of("0.0001"), 3, "", Null{},
                             Money::of("99999999")});
    common().exec(material, {"0101", "O'Neil 型材", "\"特\" %_", "根", "", "", "", "", 0, 1, 0, 1, Money::of("12.5"), "根",
                             Null{}, 2, Null{}, Money::of("100"), Money::of("0.125")});
    // This was the third material inserted, so its removal leaves a gap in the middle of the
    // source IDs.
    common().exec("DELETE FROM WZLB WHERE WZBM = ?", {"0199"});
    common().exec("INSERT INTO GYS(BH, MC, JC, DQ, ZJ, DZ, YB, DH, MO, LXR, XYDJ, UIL, EMAIL, BEI, SF, HG, ZD) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {"G1", "宏达", Null{}, "华东", Money::of("-100.5"), "上海\r\n路", Null{}, "021", "", "王", 3, "http://a",
                   "a@b.cn", Null{}, Null{}, Flag{true}, 2});
    common().exec("INSERT INTO GYS(BH, MC) VALUES(?, ?)", {"G0", Null{}});
    common().exec("INSERT INTO LLDW(BH, MC, DZ, DH, LXR, JC, DQ, SF, SJL, FLM, MJ, JB, TBH) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {"L1", "一队", Null{}, "", "李", "一", "北", Null{}, "YD", "", Flag{true}, Null{}, Null{}});
    common().exec("INSERT INTO LLDW(BH, MC, JB) VALUES(?, ?, ?)", {"L2", "二队", 2});
    common().exec("INSERT INTO FKLB(BH, MC, BEI, SF) VALUES(?, ?, ?, ?)", {"F1", "现金", Null{}, Flag{true}});
    common().exec("INSERT INTO CK(BH, MC, BEI, RY, SF) VALUES(?, ?, ?, ?, ?)", {"K2", "新库", "备\\注", Null{}, 0});

    // The set copied before holds rows of its own, which go: the new rows
    // take the IDs the set gives next, in both copies alike.
    Connection other = inst_->newAccountSetDatabase(QStringLiteral("2"));
    createAccountSetSchema(other);
    // Both sets get the same old rows, because IDs are compared too and a different starting point
    // could shift the numbering of one set.
    for (const Connection* set : {&accountSet_, &other}) {
        set->exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"09", "上次登录的"});
        set->exec("INSERT INTO CK(BH, MC) VALUES(?, ?)", {"K1", "已删除的库"});
    }
    copy();
    copyRowByRow(common(), other);
    const std::vector<QStringList> copied = copies(accountSet_);
    EXPECT_EQ(copied, copies(other));
    // Guards against two copies that agree because both lost rows. Four materials remain of five,
    // with one payment kind, two LLDW rows, one warehouse and two suppliers: 4 + 1 + 2 + 1 + 2 =
    // 10.
    EXPECT_EQ(copied.size(), 10u);

    // A second login, after the catalogue changed, again alike.
    common().exec("DELETE FROM WZLB WHERE WZBM = ?", {"0101"});
    // "00" is inserted last but sorts before "01", so it must receive the first of the new
    // material IDs.
    common().exec("INSERT INTO WZLB(WZBM, WZMC) VALUES(?, ?)", {"00", "新加的"});
    copy();
    copyRowByRow(common(), other);
    EXPECT_EQ(copies(accountSet_), copies(other));
}

// Runs every test above once for each engine that engines() returns. The lambda supplies the name
// suffix, which GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, MasterDataCopyTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
