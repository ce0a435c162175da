// Saving, loading and checking suppliers, the mark commands, the material
// look-up and the search statement, on both engines.

#include "masterdata/master_write.h"
#include "masterdata/suppliers/supplier_store.h"
#include "supplier_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::masterdata;

namespace supplier_store_test {

// Tests the supplier store at the level below the windows. checkSupplier judges an entry,
// saveSupplier writes it to the common database and then to the account set's copy, and
// loadSupplier reads it back; marks, clearing, the material look-up and the search are tested
// beside them. The supplier row is in GYS of both databases, its materials in GYS_WZ of the
// account set, with GS 0 for supplied and 1 for produced. An edit needs the ID of the stored row
// and replaces it, so toEdit fetches the ID anew for each edit.
class SupplierStoreTest : public test::SupplierTest {
protected:
    void save(const SupplierEntry& e, bool editing) {
        // A failed ASSERT leaves this helper and not the calling test: the save is skipped and the
        // test goes on.
        ASSERT_EQ(checkSupplier(inst->dbs.CommonDatabase, e, editing), QString());
        saveSupplier(inst->dbs, editing ? toEdit(e) : e, editing);
    }
};

TEST_P(SupplierStoreTest, AddStoresBothCopiesAndOnlyRowsWithACode) {
    save(sampleEntry(), false);
    const QStringList common = suppliers(inst->dbs.CommonDatabase);
    ASSERT_EQ(common.size(), 1);
    // Reading from the end: SF 0 is an active supplier, the remark is empty, 3 is the credit
    // level, and 1|0 are the marks qualified and important. The capital typed as 500 comes back as
    // 500.00.
    EXPECT_EQ(common[0], QStringLiteral("G001|华东建材有限公司|华东|上海|500.00|||021-1234567|王经理|"
                                        "https://huadong.example.com|sales@huadong.example.com||1|0|3||0"));
    // The copy must equal the common row in all columns but the ID, which suppliers() leaves out.
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), common);
    // The row without a code is not stored; blank figures are 0.
    EXPECT_EQ(materials(QStringLiteral("G001")),
              (QStringList{QStringLiteral("0|0101|320.500|10.0000|汽运|含税"), QStringLiteral("0|0102|0.000|0.0000||"),
                           QStringLiteral("1|0201|4100.000|2.0000||")}));
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase, "SELECT COUNT(*) FROM GYS_WZ WHERE FK <> ''"), 0);
    EXPECT_EQ(count(inst->dbs.CommonDatabase, "SELECT COUNT(*) FROM GYS WHERE BH = 'G001'"), 1);
}

TEST_P(SupplierStoreTest, FiguresAreTheLeadingNumberAndTheRegionPromptStoresNoRegion) {
    SupplierEntry e = sampleEntry();
    // The prompt is what the region box shows before a choice; it must reach DQ as an empty text.
    e.region = regionPrompt();
    // Reading stops at the first character that can't belong to the number. The 万 is dropped and
    // not multiplied in, so 12.5 is stored.
    e.capital = QStringLiteral("12.5万");
    e.creditLevel = QStringLiteral("5");
    // Blanks inside a figure are skipped, so " 1 200.5元" gives 1200.5, while "abc" has no leading
    // number and gives 0.
    e.supplied = {{QStringLiteral("0101"), QStringLiteral(" 1 200.5元"), QStringLiteral("abc"), {}, {}}};
    e.produced.clear();
    save(e, false);
    db::Statement s(inst->dbs.CommonDatabase, QStringLiteral("SELECT DQ, ZJ, XYDJ FROM GYS"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QString());
    EXPECT_EQ(formatAmount(s.money(1)), QStringLiteral("12.50"));
    EXPECT_EQ(s.integer(2), 5);
    EXPECT_EQ(materials(QStringLiteral("G001")), QStringList{QStringLiteral("0|0101|1200.500|0.0000||")});
}

// The capital, a material's price and its minimum quantity read an exponent
// after the number, blanks anywhere skipped; beyond the money range the save
// is refused, naming the box or the line.
TEST_P(SupplierStoreTest, FiguresReadAnExponentExactly) {
    // Stored once; each accepted case below then edits this same supplier.
    save(sampleEntry(), false);
    // "1e" has no digits after the e and stays 1, and "e5" has no number before it and gives 0.
    // Four decimals are kept: 1.5e-4 is 0.00015 and rounds to 0.0002, 1e-5 rounds to 0. The upper
    // limit lies between 9.2e14, which is stored, and 1e15, which is refused.
    struct Case {
        const char* text;
        const char* stored;  // empty: refused
    } cases[] = {
        {"1.5e3", "1500"},   {"2e-2", "0.02"},       {" 2 E + 3 ", "2000"}, {"-1.5e-2", "-0.015"},
        {"1e", "1"},         {"e5", "0"},            {"1e-5", "0"},         {"1.5e-4", "0.0002"},
        {"12.5e1万", "125"}, {"9.2e14", "920000000000000"},
        {"1e15", ""},        {"1e999999999", ""},    {"-9.3e14", ""},
    };
    using Field = QString& (*)(masterdata::SupplierEntry&);
    // Runs the same cases through three figures. Each reader returns a reference to its box in the
    // entry, so the loop can write the text there, and carries its own refusal: the capital is
    // named by its box, a material figure by its list, line and box.
    const struct {
        Field field;
        const char* refusal;
        const char* sql;
    } readers[] = {
        {[](masterdata::SupplierEntry& e) -> QString& { return e.capital; },
         "对不起，注册资金的数值超出了允许的范围，请修改后再保存！", "SELECT ZJ FROM GYS"},
        {[](masterdata::SupplierEntry& e) -> QString& { return e.supplied[0].price; },
         "对不起，[物资供应] 第 1 行的价格的数值超出了允许的范围，请修改后再保存！",
         "SELECT DJ FROM GYS_WZ WHERE WZBM = '0101'"},
        {[](masterdata::SupplierEntry& e) -> QString& { return e.produced[0].quantity; },
         "对不起，[物资生产] 第 1 行的最少数量的数值超出了允许的范围，请修改后再保存！",
         "SELECT SL FROM GYS_WZ WHERE WZBM = '0201'"},
    };
    for (const auto& r : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.sql) + " <- " + c.text);
            // A fresh entry per case, so a refused figure can't spoil the next one.
            SupplierEntry e = sampleEntry();
            r.field(e) = QString::fromUtf8(c.text);
            const QString problem = checkSupplier(inst->dbs.CommonDatabase, e, true);
            // An empty expectation means refusal. Nothing is saved then, so there is no stored
            // value to compare and the case ends here.
            if (*c.stored == 0) {
                EXPECT_EQ(problem, QString::fromUtf8(r.refusal));
                continue;
            }
            ASSERT_EQ(problem, QString());
            // The previous round gave the row a new ID, so it has to be looked up again before
            // this edit.
            saveSupplier(inst->dbs, toEdit(e), true);
            // Materials are stored in the account set alone; the capital is read from the common
            // database.
            const db::Connection& db = QByteArray(r.sql).contains("GYS_WZ") ? inst->dbs.AccountSetDatabase
                                                                             : inst->dbs.CommonDatabase;
            db::Statement s(db, QString::fromUtf8(r.sql));
            s.exec();
            ASSERT_TRUE(s.next());
            EXPECT_EQ(s.money(0), Money::of(c.stored)) << s.money(0).toPlainString().toStdString();
        }
    }
}

TEST_P(SupplierStoreTest, EditReplacesTheSupplierAndReactivatesIt) {
    save(sampleEntry(), false);
    // Disabled first, so that the edit has something to reactivate.
    setSupplierMark(inst->dbs, supplierId(QStringLiteral("G001")), QStringLiteral("G001"), SupplierMark::Disabled, true);
    const qint64 oldId = count(inst->dbs.CommonDatabase, "SELECT ID FROM GYS");

    SupplierEntry e = sampleEntry();
    e.name = QStringLiteral("华东建材集团");
    // Drops 0101 from the supplied list. Together with the produced 0202 added below, this shows
    // that an edit replaces the material rows: one goes, one comes and none is doubled.
    e.supplied.erase(e.supplied.begin());
    e.produced.push_back({QStringLiteral("0202"), QStringLiteral("3900"), {}, {}, {}});
    save(e, true);

    for (const db::Connection* c : {&inst->dbs.CommonDatabase, &inst->dbs.AccountSetDatabase}) {
        const QStringList rows = suppliers(*c);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].startsWith(QStringLiteral("G001|华东建材集团|")));
        // The last column is SF, 0 for active.
        EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|0"))) << "active again";
    }
    // The row is replaced and not updated in place, so an ID remembered from before an edit no
    // longer finds the supplier.
    EXPECT_NE(count(inst->dbs.CommonDatabase, "SELECT ID FROM GYS"), oldId);
    EXPECT_EQ(materials(QStringLiteral("G001")),
              (QStringList{QStringLiteral("0|0102|0.000|0.0000||"), QStringLiteral("1|0201|4100.000|2.0000||"),
                           QStringLiteral("1|0202|3900.000|0.0000||")}));
}

// An edit whose writing fails leaves what each database held.
TEST_P(SupplierStoreTest, FailedEditLeavesTheSupplierAsItWas) {
    save(sampleEntry(), false);
    // Another supplier's rows must survive every clean-up.
    save(sampleEntry(QStringLiteral("G002")), false);
    // Snapshots of all that the two failures below could damage.
    const QStringList common = suppliers(inst->dbs.CommonDatabase);
    const QStringList set = suppliers(inst->dbs.AccountSetDatabase);
    const QStringList rows = materials(QStringLiteral("G001"));

    SupplierEntry e = sampleEntry();
    e.name = QStringLiteral("改过的名称");
    // The supplied rows go but the produced 0201 stays, so the second attempt below still has a
    // GYS_WZ row to insert and runs into the refusal.
    e.supplied.clear();

    // The common database refuses the new row: nothing changes anywhere.
    test::refuse(inst->dbs.CommonDatabase, QStringLiteral("GYS"), QStringLiteral("INSERT"));
    // The type of the error tells how far the save got. CopyWriteError means that the common
    // database took the change and the copy did not, so it would be wrong here; a plain DbError is
    // the expected end.
    try {
        saveSupplier(inst->dbs, toEdit(e), true);
        ADD_FAILURE() << "the failed edit was reported as saved";
    } catch (const CopyWriteError&) {
        ADD_FAILURE() << "the copy was written after the common database failed";
    } catch (const db::DbError&) {
    }
    // Lifted before the next step, which needs the common database to accept the edit.
    test::allow(inst->dbs.CommonDatabase, QStringLiteral("GYS"));
    EXPECT_EQ(suppliers(inst->dbs.CommonDatabase), common);
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), set);
    EXPECT_EQ(materials(QStringLiteral("G001")), rows);

    // The copy refuses a material row: the common database holds the edit,
    // the account set keeps its supplier and its rows whole.
    test::refuse(inst->dbs.AccountSetDatabase, QStringLiteral("GYS_WZ"), QStringLiteral("INSERT"));
    // After this error the two databases differ on purpose: the edit stands in the common one, and
    // the account set has gone back to its old supplier and materials.
    EXPECT_THROW(saveSupplier(inst->dbs, toEdit(e), true), CopyWriteError);
    test::allow(inst->dbs.AccountSetDatabase, QStringLiteral("GYS_WZ"));
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase), set);
    EXPECT_EQ(materials(QStringLiteral("G001")), rows);
    // Index 0 is G001, since suppliers() orders by code and G002 comes after it.
    EXPECT_TRUE(suppliers(inst->dbs.CommonDatabase)[0].startsWith(QStringLiteral("G001|改过的名称|")));
    // The two supplied rows and one produced row of G002; the row without a code was never stored.
    EXPECT_EQ(materials(QStringLiteral("G002")).size(), 3);
}

TEST_P(SupplierStoreTest, ChecksComeInTheWindowsOrderBeforeAnythingIsWritten) {
    save(sampleEntry(), false);
    // Known to the account set only. The case that adds G009 is accepted, so the check for an
    // existing code asks the common database.
    test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GYS"),
                    {{"BH", "G009"}, {"MC", "只在账套"}});
    // One character over the limit of 200 for a remark. The cases cut it to 101 for the name and
    // to 51 for region and transport, again one over each limit.
    const QString longText(201, u'长');
    struct Case {
        const char* what;
        bool editing;
        // A std::function and not a plain function pointer, because some of the cases capture
        // longText.
        std::function<void(SupplierEntry&)> change;
        const char* message;  // empty: accepted
    } cases[] = {
        {"code and name empty", false, [](SupplierEntry& e) { e.code = QStringLiteral("  "); e.name.clear(); },
         "对不起，供应商编号不得为空，请输入！"},
        {"name blank", false, [](SupplierEntry& e) { e.code = QStringLiteral("G003"); e.name = QStringLiteral("  "); },
         "对不起，供应商名称不得为空，请输入！"},
        {"code exists", false, [](SupplierEntry&) {}, "对不起，该供应商编号已经存在，请重新输入！"},
        {"code only in the account set", false, [](SupplierEntry& e) { e.code = QStringLiteral("G009"); }, ""},
        {"editing keeps the code", true, [](SupplierEntry& e) { e.code.clear(); }, ""},
        {"editing with a blank name", true, [](SupplierEntry& e) { e.name.clear(); },
         "对不起，供应商名称不得为空，请输入！"},
        {"remark too long", true, [&](SupplierEntry& e) { e.remark = longText; },
         "对不起，备注说明的内容超过了 200 个字符，请修改后再保存！"},
        {"name too long", true, [&](SupplierEntry& e) { e.name = longText.left(101); },
         "对不起，名称的内容超过了 100 个字符，请修改后再保存！"},
        {"region too long", true, [&](SupplierEntry& e) { e.region = longText.left(51); },
         "对不起，所在地区的内容超过了 50 个字符，请修改后再保存！"},
        {"transport too long", true, [&](SupplierEntry& e) { e.produced[0].transport = longText.left(51); },
         "对不起，[物资生产] 第 1 行的运输方式的内容超过了 50 个字符，请修改后再保存！"},
        {"a long remark on a row without a code", true, [&](SupplierEntry& e) { e.supplied[2].remark = longText; },
         ""},
        {"capital beyond the money range", true, [](SupplierEntry& e) { e.capital = QStringLiteral("9999999999999999"); },
         "对不起，注册资金的数值超出了允许的范围，请修改后再保存！"},
        {"price beyond the money range", true,
         [](SupplierEntry& e) { e.supplied[1].price = QStringLiteral("9999999999999999"); },
         "对不起，[物资供应] 第 2 行的价格的数值超出了允许的范围，请修改后再保存！"},
    };
    // Nothing is saved in this loop. Every case starts from the sample, whose code G001 is already
    // stored, so an adding case that should get past the code must set another one. With code and
    // name both empty the code is reported, which fixes the order of these two checks.
    for (const Case& c : cases) {
        SupplierEntry e = sampleEntry();
        c.change(e);
        EXPECT_EQ(checkSupplier(inst->dbs.CommonDatabase, e, c.editing), QString::fromUtf8(c.message)) << c.what;
    }
}

TEST_P(SupplierStoreTest, AClashWithTheUniqueCodeIsAnExistingCode) {
    save(sampleEntry(), false);
    try {
        // An add and not an edit, so the common database itself has to turn down the second G001.
        saveSupplier(inst->dbs, sampleEntry(), false);  // past the check, as a second workstation would be
        ADD_FAILURE() << "a second supplier with the code was stored";
    } catch (const CopyWriteError&) {
        ADD_FAILURE() << "the copy was written";
    } catch (const db::DbError& e) {
        // The caller hands in the wording for an existing code, and userText must return exactly
        // that for a clash of codes.
        EXPECT_EQ(e.userText(supplierExistsText()), supplierExistsText());
    }
    // The failed add stopped at the common database, so the copy still has its one row.
    EXPECT_EQ(suppliers(inst->dbs.AccountSetDatabase).size(), 1);
}

TEST_P(SupplierStoreTest, LoadingKeepsRowsWhoseMaterialLeftTheCatalogue) {
    save(sampleEntry(), false);
    // Taken from the account set's catalogue, which names the materials of a loaded supplier.
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {QStringLiteral("0101")});
    // Loading goes by the ID of the common row and not by the code.
    const auto s = loadSupplier(inst->dbs, supplierId(QStringLiteral("G001")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->entry.name, QStringLiteral("华东建材有限公司"));
    // The capital comes back formatted, 500.00, and not as the 500 that was typed.
    EXPECT_EQ(s->entry.capital, QStringLiteral("500.00"));
    EXPECT_EQ(s->entry.creditLevel, QStringLiteral("3"));
    EXPECT_TRUE(s->entry.qualified);
    EXPECT_FALSE(s->entry.important);
    ASSERT_EQ(s->suppliedLines.size(), 2u);
    // Cell 2 holds the code, cells 3 to 7 come from the catalogue (name, spec, unit, brand,
    // origin), and price, quantity, transport and remark follow. With the catalogue row gone those
    // five are blank, but the code and the supplier's own figures stay.
    EXPECT_EQ(s->suppliedLines[0], (QStringList{"", "", "0101", "", "", "", "", "", "320.500", "10.0000", "汽运", "含税"}));
    // Takes cells 2 to 7, the code and the five catalogue cells, of a material that is still
    // listed.
    EXPECT_EQ(s->suppliedLines[1].mid(2, 6), (QStringList{"0102", "黄沙", "中砂", "方", "本地", "中国"}));
    ASSERT_EQ(s->producedLines.size(), 1u);
    EXPECT_EQ(s->producedLines[0][2], QStringLiteral("0201"));
    EXPECT_EQ(s->entry.code, QStringLiteral("G001"));
    EXPECT_EQ(s->entry.storedId, supplierId(QStringLiteral("G001")));
    // No supplier has an ID that high, and the load then gives an empty result.
    EXPECT_FALSE(loadSupplier(inst->dbs, s->entry.storedId + 1000));
}

TEST_P(SupplierStoreTest, MarksAndClearingActOnTheCodeInBothDatabases) {
    save(sampleEntry(), false);
    const qint64 id = supplierId(QStringLiteral("G001"));
    // The sample is saved as qualified and not important, so both calls really change a mark.
    setSupplierMark(inst->dbs, id, QStringLiteral("G001"), SupplierMark::Qualified, false);
    setSupplierMark(inst->dbs, id, QStringLiteral("G001"), SupplierMark::Important, true);
    // Packs both marks into one number. Qualified off and important on gives 0 * 10 + 1 = 1; had
    // the first call failed to act, it would be 11.
    for (const db::Connection* c : {&inst->dbs.CommonDatabase, &inst->dbs.AccountSetDatabase})
        EXPECT_EQ(count(*c, "SELECT HG * 10 + ZD FROM GYS WHERE BH = 'G001'"), 1);

    // true clears the produced materials, leaving the two supplied of three rows; false then
    // clears the supplied ones.
    clearSupplierMaterials(inst->dbs.AccountSetDatabase, QStringLiteral("G001"), true);
    EXPECT_EQ(materials(QStringLiteral("G001")).size(), 2);
    clearSupplierMaterials(inst->dbs.AccountSetDatabase, QStringLiteral("G001"), false);
    EXPECT_TRUE(materials(QStringLiteral("G001")).isEmpty());
}

TEST_P(SupplierStoreTest, TheLookUpFindsActiveItemsOnly) {
    const auto m = lookUpActiveMaterial(inst->dbs.CommonDatabase, QStringLiteral("0201"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, QStringLiteral("螺纹钢"));
    EXPECT_EQ(m->spec, QStringLiteral("Φ12"));
    EXPECT_EQ(m->unit, QStringLiteral("吨"));
    EXPECT_EQ(m->brand, QStringLiteral("首钢"));
    EXPECT_EQ(m->origin, QStringLiteral("中国"));
    // In turn a category, a disabled item, the beginning of an existing code, a code with a
    // trailing blank, and a text with quotes that must be compared as a plain code.
    for (const char* code : {"01", "0301", "020", "0201 ", "0201' OR '1'='1"})
        EXPECT_FALSE(lookUpActiveMaterial(inst->dbs.CommonDatabase, QString::fromUtf8(code))) << code;
}

TEST_P(SupplierStoreTest, SearchMatchesTypedTextLiterally) {
    // Writes to the common database alone, where the search runs. Without a region the column is
    // NULL and not an empty text.
    auto add = [&](const char* code, const char* name, const std::optional<QString>& region, int disabled = 0) {
        test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("GYS"),
                        {{"BH", code}, {"MC", name}, {"DQ", region}, {"SF", disabled}});
    };
    // The names and codes come in near pairs: as raw patterns "100%" would also find A2 and "B_"
    // would also find BX1.
    add("A1", "百分之100%公司", QStringLiteral("上海"));
    add("A2", "百分之1000公司", std::nullopt);
    add("B_1", "下划线 公司", QStringLiteral("北京"), 1);
    add("BX1", "普通公司", QStringLiteral("北京"));
    auto found = [&](const SupplierSearch& s) {
        // The query takes the engine because its text may differ between them; the typed texts
        // travel apart from it, in values.
        const common::BoundQuery q = supplierSearchQuery(inst->dbs.CommonDatabase.engine(), s);
        db::Statement st(inst->dbs.CommonDatabase, q.sql);
        st.exec(q.values);
        QStringList out;
        while (st.next()) out << st.text("BH");
        out.sort();  // the order of codes is the collation's
        return out.join(u',');
    };
    // The boxes by their position in the dialog: 0 code, 1 name .. 6 region.
    auto boxes = [](std::initializer_list<std::pair<int, const char*>> typed) {
        SupplierSearch s;
        // Pointers into s, so writing through box[i] fills the matching member before s is
        // returned.
        QString* const box[] = {&s.code, &s.name, &s.shortName, &s.contact, &s.phone, &s.mobile, &s.region};
        for (const auto& [i, text] : typed) *box[i] = QString::fromUtf8(text);
        return s;
    };
    struct Case {
        SupplierSearch search;
        // Written in the order of the plain sort in found, where X comes before the underscore:
        // BX1 before B_1.
        const char* expected;
    } cases[] = {
        {boxes({}), "A1,A2,BX1,B_1"},                      // no box: every supplier, a NULL region too
        {boxes({{0, "   "}}), "A1,A2,BX1,B_1"},            // blanks only count as empty
        {boxes({{1, "100%"}}), "A1"},                      // % matches itself
        {boxes({{0, "B_"}}), "B_1"},                       // _ matches itself; disabled found
        {boxes({{0, "b"}, {6, "北京"}}), "BX1,B_1"},       // any case; every box must match
        {boxes({{1, "线 公"}}), "B_1"},                    // inner blanks kept
        {boxes({{1, "公司"}, {6, "上"}}), "A1"},
        {boxes({{1, "x' OR '1'='1"}}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.search), QString::fromUtf8(c.expected)) << c.expected;
}

INSTANTIATE_TEST_SUITE_P(Engines, SupplierStoreTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace supplier_store_test
