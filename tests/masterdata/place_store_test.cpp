// The place store without windows: every write reaches the common database
// and then the copy, each in one transaction; a refused copy leaves the
// common database's change and says so; a refused common database leaves
// both as they were; a change of a code nobody holds writes nothing.

#include "common/list_fill.h"
#include "db/column_width.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_store.h"

#include "support/installation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::masterdata;

namespace place_store_test {

// Pairs one write of the store with the table and statement kind that test::refuse blocks for it,
// so a single loop can drive the whole list through success, a refused copy and a refused common
// database. The event has to be the statement the write really runs on that table: with a wrong
// one nothing is refused and the test fails for want of an exception.
struct StoreWrite {
    const char* name;
    const char* table;
    const char* event;  // the statement the write runs on the table
    std::function<void(db::Databases&)> write;
};

// IDs are looked up in the common database at the moment of the write, since seed() deletes and
// inserts the rows anew and an ID noted earlier may no longer fit.
qint64 commonId(db::Databases& dbs, const char* sql) { return dbs.CommonDatabase.scalar(QString::fromUtf8(sql)).toLongLong(); }

// The writes are matched to what seed() leaves behind: the additions take codes it does not use
// (02, 002, 102, 2), the changes and disablings take ones it does (01, 001, 101, 1). A write added
// here must alter a column that rows() reads, because the test expects the table to look different
// afterwards.
const std::vector<StoreWrite>& storeWrites() {
    static const std::vector<StoreWrite> writes = {
        {"addWarehouse", "CK", "INSERT", [](db::Databases& d) { addWarehouse(d, {"02", "二号库", "张三", "东区"}); }},
        {"changeWarehouse", "CK", "UPDATE", [](db::Databases& d) { changeWarehouse(d, {"01", "主库", "李四", "西区"}); }},
        {"disableWarehouse", "CK", "UPDATE", [](db::Databases& d) { disableWarehouse(d, "01"); }},
        {"addPaymentKind", "FKLB", "INSERT", [](db::Databases& d) { addPaymentKind(d, {"002", "支票", "转账"}); }},
        {"changePaymentKind", "FKLB", "UPDATE", [](db::Databases& d) { changePaymentKind(d, {"001", "现款", "柜台"}); }},
        {"disablePaymentKind", "FKLB", "UPDATE",
         [](db::Databases& d) { disablePaymentKind(d, commonId(d, "SELECT ID FROM FKLB WHERE BH = '001'"), "001"); }},
        {"addUnit", "LLDW", "INSERT",
         [](db::Databases& d) {
             // The trailing pair is the parent's tree key and the unit's level; they end up in SJL
             // and JB, as the row ending in J1|102|1|2 shows in ReadsWhatTheEditorsShow.
             addUnit(d, {"02", "102", "二车间", "二车", "王五", "5551", "厂区二号", "北区"}, {"J1", 2});
         }},
        {"changeUnit", "LLDW", "UPDATE",
         [](db::Databases& d) { changeUnit(d, {"", "101", "一车间甲", "一甲", "赵六", "5552", "厂区一号", "南区"}); }},
        {"addTopUnit", "LLDW", "INSERT", [](db::Databases& d) { addTopUnit(d, "2", "2", "二公司", {"root", 1}); }},
        {"renameTopUnit", "LLDW", "UPDATE", [](db::Databases& d) { renameTopUnit(d, "1", "一总公司"); }},
        {"disableUnitCodes", "LLDW", "UPDATE", [](db::Databases& d) { disableUnitCodes(d, {"1", "101"}); }},
        {"restoreDisabled", "CK", "UPDATE",
         [](db::Databases& d) {
             // The ID comes from the common database and the code goes with it, for the same
             // record has another ID in the copy; a write that used the common ID there could hit
             // the row of another warehouse.
             restoreDisabled(d, DisabledKind::Warehouse, {{commonId(d, "SELECT ID FROM CK WHERE BH = '09'"), "09"}});
         }},
        {"deleteDisabled", "CK", "DELETE",
         [](db::Databases& d) {
             deleteDisabled(d, DisabledKind::Warehouse, {{commonId(d, "SELECT ID FROM CK WHERE BH = '09'"), "09"}});
         }},
    };
    return writes;
}

class PlaceStoreTest : public test::AccountSetTest {
protected:
    const db::Connection& common() { return inst->dbs.CommonDatabase; }
    const db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    // The same rows in both databases, inserted in a different order so that
    // their IDs differ.
    void seed() {
        // seed() runs three times for each write in the first test, so it starts by emptying the
        // tables; leftovers of the previous round would clash with the new rows or falsify the
        // comparison.
        for (const db::Connection* c : {&common(), &set()})
            for (const char* t : {"CK", "FKLB", "LLDW"}) c->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        const std::vector<std::pair<const char*, test::Row>> rows = {
            {"CK", {{"BH", "01"}, {"MC", "一号库"}, {"RY", "甲"}, {"BEI", ""}, {"SF", 0}}},
            {"CK", {{"BH", "09"}, {"MC", "旧库"}, {"SF", 1}}},
            {"FKLB", {{"BH", "001"}, {"MC", "现金"}, {"BEI", ""}, {"SF", 0}}},
            {"LLDW", {{"TBH", "1"}, {"BH", "1"}, {"FLM", "1"}, {"MC", "一公司"}, {"SJL", "root"}, {"MJ", 0}, {"JB", 1}, {"SF", 0}}},
            {"LLDW", {{"TBH", "01"}, {"BH", "101"}, {"FLM", "101"}, {"MC", "一车间"}, {"SJL", "J1"}, {"MJ", 1}, {"JB", 2}, {"SF", 0}}},
        };
        // FKLB gets a single row, and reversing one row changes nothing. The placeholder 000 takes
        // the first ID in the copy, so 001 gets a different one there than in the common database;
        // it is deleted again once 001 is in.
        test::insertRow(set(), db::DatabaseKind::AccountSet, "FKLB", {{"BH", "000"}, {"MC", "占位"}, {"SF", 1}});
        for (const auto& [table, row] : rows) test::insertRow(common(), db::DatabaseKind::Common, table, row);
        // Backwards: CK gets 01 then 09 in the common database but 09 then 01 here, and LLDW's 1
        // and 101 change places likewise.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            test::insertRow(set(), db::DatabaseKind::AccountSet, it->first, it->second);
        set().exec("DELETE FROM FKLB WHERE BH = '000'");
    }
    // A table's rows without their IDs, by code. A text the row lacks shows
    // as the empty text its copy holds.
    QStringList rows(const db::Connection& c, const QString& table) {
        const QString columns = table == "CK"     ? "BH, MC, RY, BEI, SF"
                                : table == "FKLB" ? "BH, MC, BEI, SF"
                                                  : "BH, TBH, MC, JC, LXR, DH, DZ, DQ, SF, SJL, FLM, MJ, JB";
        db::Statement s(c, "SELECT " + columns + " FROM " + table + " ORDER BY BH");
        s.exec();
        QStringList out;
        const QStringList names = columns.split(QStringLiteral(", "));
        const int n = int(names.size());
        while (s.next()) {
            QStringList cells;
            for (int i = 0; i < n; ++i) {
                // A column with a text width above 0 counts as text, and its NULL passes for an
                // empty text; in other columns NULL shows as ∅, so it is not mistaken for 0.
                const bool text = db::textColumnWidth(db::DatabaseKind::Common, table, names[i]) > 0;
                cells << (s.isNull(i) && !text ? QStringLiteral("∅") : s.text(i));
            }
            out << cells.join('|');
        }
        return out;
    }
};

TEST_P(PlaceStoreTest, EveryWriteReachesTheCommonDatabaseFirstThenTheCopy) {
    for (const StoreWrite& w : storeWrites()) {
        SCOPED_TRACE(w.name);
        const QString table = QLatin1String(w.table);
        seed();
        const QStringList before = rows(common(), table);
        // Without equal starting rows, equality after the write would not show that the write
        // itself reached the copy.
        ASSERT_EQ(rows(set(), table), before);
        w.write(inst->dbs);
        const QStringList after = rows(common(), table);
        EXPECT_NE(after, before);
        EXPECT_EQ(rows(set(), table), after);

        // The copy refused: the common database keeps the change.
        seed();
        test::refuse(set(), table, QLatin1String(w.event));
        EXPECT_THROW(w.write(inst->dbs), CopyWriteError);
        // The refusal has to be lifted before the next seed(), whose own statements on the table
        // it could block.
        test::allow(set(), table);
        // The expected rows stem from the first round; they still fit because the tables start out
        // alike and rows() leaves the new IDs out.
        EXPECT_EQ(rows(common(), table), after);
        EXPECT_EQ(rows(set(), table), before);

        // The common database refused: nothing anywhere, and not reported as a copy failure.
        seed();
        test::refuse(common(), table, QLatin1String(w.event));
        // CopyWriteError is caught ahead of db::DbError, so a failure blamed on the copy cannot
        // pass as the expected one.
        try {
            w.write(inst->dbs);
            ADD_FAILURE() << "no failure";
        } catch (const CopyWriteError&) {
            ADD_FAILURE() << "the copy was written after the common database refused";
        } catch (const db::DbError&) {
        }
        test::allow(common(), table);
        EXPECT_EQ(rows(common(), table), before);
        EXPECT_EQ(rows(set(), table), before);
    }
}

TEST_P(PlaceStoreTest, AChangeOfACodeNobodyHoldsWritesNothing) {
    seed();
    // The copy holds it, the common database does not.
    set().exec("INSERT INTO CK(BH,MC,SF) VALUES('07','副库',0)");
    set().exec("INSERT INTO FKLB(BH,MC,SF) VALUES('007','副',0)");
    set().exec("INSERT INTO LLDW(BH,MC,MJ,SF) VALUES('7','副',0,0)");
    // Each code sits in the copy alone. Had the copy been written in spite of the missing common
    // row, its row would change and the comparison with copy0 would show it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"CK", [&] { changeWarehouse(inst->dbs, {"07", "x", "y", "z"}); }},
        {"FKLB", [&] { changePaymentKind(inst->dbs, {"007", "x", "y"}); }},
        {"LLDW", [&] { changeUnit(inst->dbs, {"", "7", "x", "", "", "", "", ""}); }},
        {"LLDW", [&] { renameTopUnit(inst->dbs, "7", "x"); }},
    };
    for (const auto& [table, change] : changes) {
        const QStringList common0 = rows(common(), table), copy0 = rows(set(), table);
        EXPECT_THROW(change(), NoRowError) << table;
        EXPECT_EQ(rows(common(), table), common0);
        EXPECT_EQ(rows(set(), table), copy0);
    }
}

TEST_P(PlaceStoreTest, ACodeTakenIsFoundAndRefusedByTheCommonDatabase) {
    seed();
    EXPECT_TRUE(placeCodeExists(common(), PlaceTable::Warehouse, "01"));
    EXPECT_FALSE(placeCodeExists(common(), PlaceTable::Warehouse, "001"));
    EXPECT_TRUE(placeCodeExists(common(), PlaceTable::PaymentKind, "001"));
    EXPECT_TRUE(placeCodeExists(common(), PlaceTable::Unit, "101"));
    // 01 is what was typed for unit 101 (TBH); a unit's code is the full BH, so the typed part
    // alone does not count as taken.
    EXPECT_FALSE(placeCodeExists(common(), PlaceTable::Unit, "01"));
    try {
        addWarehouse(inst->dbs, {"01", "重复", "", ""});
        ADD_FAILURE() << "a code that exists was added";
    } catch (const CopyWriteError&) {
        ADD_FAILURE() << "reached the copy";
    } catch (const db::DbError& e) {
        // The kind tells a taken code from other database failures.
        EXPECT_EQ(e.kind(), db::DbError::Kind::DuplicateKey);
    }
    // These are the seeded 01 and 09; a third row would mean the addition got through to the copy.
    EXPECT_EQ(rows(set(), "CK").size(), 2);
}

TEST_P(PlaceStoreTest, ReadsWhatTheEditorsShow) {
    seed();
    addUnit(inst->dbs, {"02", "102", "二车间", "二车", "王五", "5551", "厂区二号", "北区"}, {"J1", 2});
    const qint64 id = commonId(inst->dbs, "SELECT ID FROM LLDW WHERE BH = '102'");
    const std::optional<StoredUnit> u = loadUnit(common(), id);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->id, id);
    const UnitEntry& e = u->entry;
    EXPECT_EQ(QStringList({e.typedCode, e.code, e.name, e.shortName, e.contact, e.phone, e.address, e.region}),
              QStringList({"02", "102", "二车间", "二车", "王五", "5551", "厂区二号", "北区"}));
    // Codes sort as text, 1, 101, 102, so the new unit is last. After the region come SF 0, SJL
    // J1, FLM 102 (the full code again), MJ 1 for an extended unit and JB 2.
    EXPECT_EQ(rows(common(), "LLDW").last(), "102|02|二车间|二车|王五|5551|厂区二号|北区|0|J1|102|1|2");
    EXPECT_FALSE(loadUnit(common(), id + 1000));
    EXPECT_EQ(unitName(common(), "1"), "一公司");
    EXPECT_EQ(unitRegions(common()), QStringList({"北区"}));  // the top units' NULL region is left out

    const qint64 kind = commonId(inst->dbs, "SELECT ID FROM FKLB WHERE BH = '001'");
    ASSERT_TRUE(loadPaymentKind(common(), kind));
    EXPECT_EQ(loadPaymentKind(common(), kind)->name, "现金");
    EXPECT_FALSE(loadPaymentKind(common(), kind + 1000));
    // Read from the copy, where the flag has three outcomes: false for a kind in use, true once
    // disablePaymentKind has reached the copy, nullopt for a code that is not there.
    EXPECT_EQ(paymentKindDisabled(set(), "001"), std::optional<bool>(false));
    disablePaymentKind(inst->dbs, kind, "001");
    EXPECT_EQ(paymentKindDisabled(set(), "001"), std::optional<bool>(true));
    EXPECT_EQ(paymentKindDisabled(set(), "009"), std::nullopt);
}

TEST_P(PlaceStoreTest, TextsAreHeldToTheirColumnsInBothEngines) {
    seed();
    // 260 characters meet a column of 200, and a name of 120 meets one of 100: the texts are cut
    // to the width and the write goes through. The characters used take one QChar each, so size()
    // counts characters.
    const QString remark(260, u'备');
    addWarehouse(inst->dbs, {"05", "五号库", "", remark});
    changePaymentKind(inst->dbs, {"001", QString(120, u'现'), remark});
    changeUnit(inst->dbs, {"", "101", "一车间", "", "", "", remark, ""});
    const std::pair<const char*, const char*> cells[] = {{"SELECT BEI FROM CK WHERE BH = '05'", "200"},
                                                        {"SELECT BEI FROM FKLB WHERE BH = '001'", "200"},
                                                        {"SELECT MC FROM FKLB WHERE BH = '001'", "100"},
                                                        {"SELECT DZ FROM LLDW WHERE BH = '101'", "200"}};
    for (const auto& [sql, width] : cells) {
        for (const db::Connection* c : {&common(), &set()})
            EXPECT_EQ(QString::number(c->scalar(QString::fromUtf8(sql)).toString().size()), width) << sql;
    }
}

// Each kind's table holds a record in use and two disabled ones, inserted
// against the order of their codes; the materials' disabled ones are a
// category and an item.
struct DisabledCase {
    DisabledKind kind;
    const char* table;
    const char* code;  // the code column
    std::vector<test::Row> rows;
    std::vector<QStringList> texts;  // the lines' texts but the ID, in order
};

// The expected texts follow from the rows: SF 0 drops out, the rest sorts by code, missing columns
// turn into empty texts. Names and remarks lose their outer blanks, the code does not: material
// "0102 " with the name " 螺纹钢 " is listed as "0102 " and "螺纹钢". For units the order is short name,
// region, address, contact, phone, unlike the column order in rows().
const std::vector<DisabledCase>& disabledCases() {
    static const std::vector<DisabledCase> cases = {
        {DisabledKind::Material, "WZLB", "WZBM",
         {{{"WZBM", "0102 "}, {"WZMC", " 螺纹钢 "}, {"WZGG", "Φ12"}, {"DW", "吨"}, {"CD", "首钢"}, {"PP", "甲"},
           {"MJ", 1}, {"SF", 1}},
          {{"WZBM", "0103"}, {"WZMC", "角钢"}, {"MJ", 1}, {"SF", 0}},
          {{"WZBM", "01"}, {"WZMC", "钢材"}, {"MJ", 0}, {"SF", 1}}},
         {{"01", "钢材", "", "", "", ""}, {"0102 ", "螺纹钢", "Φ12", "吨", "首钢", "甲"}}},
        {DisabledKind::PaymentKind, "FKLB", "BH",
         {{{"BH", "002"}, {"MC", "支票 "}, {"BEI", " 转账"}, {"SF", 1}},
          {{"BH", "003"}, {"MC", "汇票"}, {"SF", 0}},
          {{"BH", "001"}, {"MC", "现金"}, {"SF", 1}}},
         {{"001", "现金", ""}, {"002", "支票", "转账"}}},
        {DisabledKind::Unit, "LLDW", "BH",
         {{{"BH", "102"}, {"MC", "二车间"}, {"JC", "二车"}, {"DQ", "北区"}, {"DZ", "厂区二号"}, {"LXR", "王五"},
           {"DH", "5551"}, {"MJ", 1}, {"SF", 1}},
          {{"BH", "103"}, {"MC", "三车间"}, {"MJ", 1}, {"SF", 0}},
          {{"BH", "1"}, {"MC", "一公司"}, {"MJ", 0}, {"SF", 1}}},
         {{"1", "一公司", "", "", "", "", ""}, {"102", "二车间", "二车", "北区", "厂区二号", "王五", "5551"}}},
        {DisabledKind::Warehouse, "CK", "BH",
         {{{"BH", "09 "}, {"MC", "旧库"}, {"RY", "甲"}, {"BEI", "拆除"}, {"SF", 1}},
          {{"BH", "01"}, {"MC", "一号库"}, {"SF", 0}},
          {{"BH", "05"}, {"MC", "五号库"}, {"SF", 1}}},
         {{"05", "五号库", "", ""}, {"09 ", "旧库", "甲", "拆除"}}},
        {DisabledKind::Supplier, "GYS", "BH",
         {{{"BH", "G2"}, {"MC", "乙供方"}, {"LXR", "赵六"}, {"DH", "5552"}, {"SF", 1}},
          {{"BH", "G3"}, {"MC", "丙供方"}, {"SF", 0}},
          {{"BH", "G1"}, {"MC", "甲供方"}, {"SF", 1}}},
         {{"G1", "甲供方", "", ""}, {"G2", "乙供方", "赵六", "5552"}}},
    };
    return cases;
}

TEST_P(PlaceStoreTest, ReadsTheDisabledRecordsOfEachKindByCode) {
    for (const DisabledCase& c : disabledCases()) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        common().exec(QStringLiteral("DELETE FROM ") + table);
        set().exec(QStringLiteral("DELETE FROM ") + table);
        for (const test::Row& r : c.rows) test::insertRow(common(), db::DatabaseKind::Common, table, r);
        // The copy's rows count for nothing.
        test::insertRow(set(), db::DatabaseKind::AccountSet, table, {{c.code, "000"}, {"SF", 1}});

        const std::vector<platform::ListLine> lines = disabledRecordLines(inst->dbs, c.kind);
        ASSERT_EQ(lines.size(), c.texts.size());
        // A line must fill exactly the columns its list kind declares; for warehouses that is four
        // texts and the ID, five in all.
        const size_t columns = common::listColumns(disabledListKind(c.kind)).size();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString code = c.texts[i].first();
            const qint64 id = common()
                                  .scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(table, c.code), {code})
                                  .toLongLong();
            EXPECT_EQ(lines[i].texts, c.texts[i] + QStringList{QString::number(id)});
            EXPECT_EQ(size_t(lines[i].texts.size()), columns);
            EXPECT_EQ(lines[i].id, id);
            // The role carries the code as stored, "09 " with its blank, not a trimmed form.
            EXPECT_EQ(lines[i].data.value(platform::NumberRole).toString(), code);
            EXPECT_EQ(lines[i].icon, 2);
        }
    }
    // None disabled: no line.
    common().exec("UPDATE CK SET SF = 0");
    EXPECT_TRUE(disabledRecordLines(inst->dbs, DisabledKind::Warehouse).empty());
}

// Renaming the table away makes the read itself fail. The error has to come through: an empty
// result would look like a supplier table with nothing disabled.
TEST_P(PlaceStoreTest, AFailedReadOfDisabledRecordsThrows) {
    common().exec("ALTER TABLE GYS RENAME TO GYS_GONE");
    EXPECT_THROW(disabledRecordLines(inst->dbs, DisabledKind::Supplier), db::DbError);
}

// Each test above runs once for every entry of test::engines(), with the engine's name as suffix.
INSTANTIATE_TEST_SUITE_P(Engines, PlaceStoreTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_store_test
