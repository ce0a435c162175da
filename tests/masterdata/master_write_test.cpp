// A master change reaches the common database first and then the copy; a
// failure on either side leaves that side as it was and says which side.

#include "masterdata/master_write.h"

#include "db/bound_list.h"
#include "db/column_width.h"
#include "db/lock_order.h"
#include "db/native_handle.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/places/place_store.h"
#include "masterdata/suppliers/supplier_store.h"
#include "other_program.h"
#include "support/installation.h"
#include "support/rounds_at_once.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

using namespace vurn;

namespace master_write_test {

class MasterWriteTest : public test::AccountSetTest {
protected:
    // Two rows per write, so a half-done write would show.
    void addTwoWarehouses() {
        masterdata::writeMaster(inst->dbs, [](const db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"), {"01", "一号库"});
            c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"), {"02", "二号库"});
            return masterdata::MasterRows{common::MasterTable::Warehouse, {"01", "02"}};
        });
    }
    int count(const db::Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM CK")).toInt(); }
};

TEST_P(MasterWriteTest, WritesBothDatabasesOrSaysWhichOneFailed) {
    addTwoWarehouses();
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 2);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 2);

    inst->dbs.CommonDatabase.exec(QStringLiteral("DELETE FROM CK"));
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM CK"));
    test::refuse(inst->dbs.AccountSetDatabase, QStringLiteral("CK"), QStringLiteral("INSERT"));
    EXPECT_THROW(addTwoWarehouses(), masterdata::CopyWriteError);
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 2);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 0);
    test::allow(inst->dbs.AccountSetDatabase, QStringLiteral("CK"));
    // Refused once more, the copy fails the same way.
    test::refuse(inst->dbs.AccountSetDatabase, QStringLiteral("CK"), QStringLiteral("INSERT"));
    EXPECT_THROW(masterdata::writeMaster(inst->dbs,
                                         [](const db::Connection& c) {
                                             c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"),
                                                    {"03", "三号库"});
                                             return masterdata::MasterRows{common::MasterTable::Warehouse, {"03"}};
                                         }),
                 masterdata::CopyWriteError);
    test::allow(inst->dbs.AccountSetDatabase, QStringLiteral("CK"));

    // The unique code in the common database: nothing reaches the copy.
    try {
        addTwoWarehouses();
        ADD_FAILURE() << "a code that exists was added";
    } catch (const masterdata::CopyWriteError&) {
        ADD_FAILURE() << "the copy was written after the common database refused";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::DuplicateKey);
    }
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 3);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 0);
}

// A failed copy says what the next login brings back and, after "原因：",
// what happened: no apology, and no "本次操作没有完成" after what was saved.
TEST(CopyFailureText, SaysWhatTheLoginBringsBackThenWhy) {
    const QString saved = QStringLiteral("公共资料已保存，但账套中的副本未能同步，重新登录账套后将自动同步。");
    const struct {
        db::DbError error;
        const char* reason;
    } cases[] = {
        {db::DbError("lock timeout", QString(), db::DbError::Kind::InUse), "数据正被其他工作站使用"},
        {db::DbError("server closed", QString(), db::DbError::Kind::ConnectionLost), "与数据库的联接已断开"},
        {db::DbError(QString()), "数据库操作失败"},
        {db::DbError::sentence(QStringLiteral("账套 [9] 不存在！")), "账套 [9] 不存在！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(masterdata::copyFailureText(c.error), saved + QStringLiteral("\r原因：") + QString::fromUtf8(c.reason));
    }
}

// A write's copy of its codes holds the common rows' values as the login's
// copy holds them, whether the write copies one code or many: an empty text
// for a missing one, 1 for any flag set and 0 for none, numbers as they
// are, a code's first common row by ID, a code as it is stored; codes the
// copy lacks are added in the codes' lock order, and codes the common
// database lacks leave the copy and are given back.
class MasterCopyTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        test::AccountSetTest::SetUp();
        const db::Connection& common = inst->dbs.CommonDatabase;
        // A common database made before its codes were unique.
        common.exec(QStringLiteral("DROP INDEX UX_WZLB_WZBM"));
        material("0101", db::Null{}, db::Null{}, db::Null{});
        material("0102", QStringLiteral("先"), 2, Money::of("3.5"));
        material("0102", QStringLiteral("后"), 0, Money::of("4"));
        material("0103", QStringLiteral("无"), 0, Money());
        material("0105", QStringLiteral("旧"), 0, Money());
        db::Transaction tx(inst->dbs.AccountSetDatabase);
        common::copyMasterTables(common, inst->dbs.AccountSetDatabase);
        tx.commit();
        // Then the common rows change.
        inst->dbs.AccountSetDatabase.exec(QStringLiteral("UPDATE WZLB SET WZMC = '旧', HG = 0, DJ = 7"));
        common.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = '0103'"));
        common.exec(QStringLiteral("UPDATE WZLB SET WZMC = '存' WHERE WZBM = '0105'"));
        material("0104", QStringLiteral("新"), 1, Money::of("-1"));
        material("0100", QStringLiteral("加"), 0, Money());
    }
    qint64 material(const QString& code, const db::Value& name, const db::Value& flag, const db::Value& price) {
        return test::insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("WZLB"),
                               {{QStringLiteral("WZBM"), code},
                                {QStringLiteral("WZMC"), name},
                                {QStringLiteral("SJL"), QStringLiteral("J01")},
                                {QStringLiteral("MJ"), 1},
                                {QStringLiteral("HG"), flag},
                                {QStringLiteral("DJ"), price},
                                {QStringLiteral("JB"), 2}});
    }
    QStringList copyOf(const QStringList& codes) {
        common::readyMasterCopy(inst->dbs.CommonDatabase, inst->dbs.AccountSetDatabase);
        db::Transaction tx(inst->dbs.AccountSetDatabase);
        const QStringList gone = common::copyMasterRows(inst->dbs.CommonDatabase, inst->dbs.AccountSetDatabase,
                                                        common::MasterTable::Material, codes);
        tx.commit();
        return gone;
    }
    // The copy's rows in the order of their IDs: code, name, flag, price and
    // the IDs' order among them.
    QStringList rows() {
        db::Statement s(inst->dbs.AccountSetDatabase, QStringLiteral("SELECT WZBM, WZMC, HG, DJ FROM WZLB ORDER BY ID"));
        s.exec();
        QStringList out;
        while (s.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(s.text(0), s.isNull(1) ? QStringLiteral("<NULL>") : s.text(1),
                            s.isNull(2) ? QStringLiteral("<NULL>") : s.text(2),
                            s.isNull(3) ? QStringLiteral("<NULL>") : s.text(3));
        return out;
    }
};

TEST_P(MasterCopyTest, AWriteCopiesItsCodesAsTheLoginCopiesThem) {
    // 0100 and 0104 are new to the copy, 0103 gone from the common database,
    // 0102 held twice there (its first row by ID is copied, into each of
    // the copy's rows of it); the character no engine stores is no part of
    // its code, but places it after the others in the lock order.
    const QStringList codes{QStringLiteral("0104"), QStringLiteral("0101"), QStringLiteral("0102"),
                            QStringLiteral("0103"), QString(QStringLiteral("01\uFFFF00")), QStringLiteral("0105")};
    const QStringList kept{QStringLiteral("0101  0 <NULL>"), QStringLiteral("0102 先 1 35000"),
                           QStringLiteral("0102 先 1 35000"), QStringLiteral("0105 存 0 0")};
    const QString added0104 = QStringLiteral("0104 新 1 -10000"), added0100 = QStringLiteral("0100 加 0 0");
    const struct {
        const char* how;
        std::vector<QStringList> writes;
        QStringList added;
    } cases[] = {
        {"all codes in one write", {codes}, {added0104, added0100}},
        {"each code alone", {{codes[0]}, {codes[1]}, {codes[2]}, {codes[3]}, {codes[4]}, {codes[5]}},
         {added0104, added0100}},
        // Two codes stored alike are one, in the place of the first.
        {"a code twice", {codes + QStringList{QStringLiteral("0100")}}, {added0100, added0104}},
    };
    db::Connection& set = inst->dbs.AccountSetDatabase;
    // Readied before the transaction that keeps the cases apart.
    common::readyMasterCopy(inst->dbs.CommonDatabase, set);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        db::Transaction tx(set);
        QStringList gone;
        for (const QStringList& write : c.writes) gone << copyOf(write);
        EXPECT_EQ(gone, QStringList{QStringLiteral("0103")});
        EXPECT_EQ(rows().join(u'\n').toStdString(), (kept + c.added).join(u'\n').toStdString());
        // Rolled back: the next case starts from the same copy.
    }
}

// The common database is open to other programs (an ODBC data source): one
// may write a name wider than its column (SQLite keeps it whole), a
// character the program never stores, or a code of no characters. A write
// copies such rows, of one code or many, added or changed in place, as the
// login copies them; the code of no characters reaches the copy whether the
// write names it as an empty or as a null text.
TEST_P(MasterCopyTest, AWriteCopiesRowsAnotherProgramWroteAsTheLoginDoes) {
    const db::Connection& common = inst->dbs.CommonDatabase;
    db::Connection& set = inst->dbs.AccountSetDatabase;
    const int width = db::textColumnWidth(db::DatabaseKind::AccountSet, QStringLiteral("WZLB"), QStringLiteral("WZMC"));
    ASSERT_GT(width, 0);
    material("0106", QStringLiteral("宽"), 0, Money());
    material("0107", QStringLiteral("名"), 0, Money());
    material("", QStringLiteral("空"), 1, Money::of("2"));
    // PostgreSQL refuses a text wider than its column.
    if (!inst->server())
        common.exec(QStringLiteral("UPDATE WZLB SET WZMC = ? WHERE WZBM = '0106'"),
                    {QString(width + 5, QChar(u'宽'))});
    // Bound, the character would be dropped: the other program writes it.
    common.exec(QStringLiteral("UPDATE WZLB SET WZMC = WZMC || %1 || ? WHERE WZBM = '0107'")
                    .arg(inst->server() ? QStringLiteral("chr(65535)") : QStringLiteral("char(65535)")),
                {QStringLiteral("字")});
    const auto copied = [&] {
        db::Statement s(set, QStringLiteral("SELECT WZBM, WZMC, HG, DJ FROM WZLB WHERE WZBM IN ('', '0106', '0107') "
                                            "ORDER BY WZBM"));
        s.exec();
        QStringList out;
        while (s.next()) out << QStringLiteral("[%1] %2 %3 %4").arg(s.text(0), s.text(1), s.text(2), s.text(3));
        return out.join(u'\n').toStdString();
    };
    common::readyMasterCopy(common, set);
    std::string login;
    {
        db::Transaction tx(set);
        common::copyMasterTables(common, set);
        login = copied();
    }
    ASSERT_NE(login.find("[] 空 1 20000"), std::string::npos) << login;
    ASSERT_NE(login.find("名字"), std::string::npos) << login;

    const QStringList codes{QStringLiteral("0106"), QStringLiteral("0107"), QStringLiteral("")};
    const struct {
        const char* how;
        bool held;  // the copy holds the codes already, with other values
        std::vector<QStringList> writes;
    } cases[] = {
        {"added by one write", false, {codes}},
        {"added one by one", false, {{codes[0]}, {codes[1]}, {codes[2]}}},
        {"added, the empty code named as a null text", false, {{codes[0], codes[1], QString()}}},
        {"added alone, the empty code named as a null text", false, {{QString()}}},
        {"changed by one write", true, {codes}},
        {"changed one by one", true, {{codes[0]}, {codes[1]}, {QString()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        db::Transaction tx(set);
        if (c.held) {
            common::copyMasterTables(common, set);
            set.exec(QStringLiteral("UPDATE WZLB SET WZMC = '旧', HG = 0, DJ = 7"));
        }
        for (const QStringList& write : c.writes) EXPECT_EQ(copyOf(write), QStringList{});
        if (c.writes.size() == 1 && c.writes[0] == QStringList{QString()}) {
            EXPECT_NE(copied().find("[] 空 1 20000"), std::string::npos) << copied();
            continue;
        }
        EXPECT_EQ(copied(), login);
        // Rolled back: the next case starts from the same copy.
    }
}

// Another program may write a code wider than the copy's column (SQLite
// keeps it whole) or one holding a character no engine stores: the copy
// stores such a code as it stores any text, and every write finds the copy's
// row by the code as stored, so the copy keeps one row a code. Copied by one
// code and by many, named as the common database holds it or as the copy
// stores it, restored and deleted in the disabled-records window: the copy
// is the login's copy at every step, and a code is gone only with its common
// row.
TEST_P(MasterCopyTest, CodesAnotherProgramWroteKeepOneCopyRowAsTheLogin) {
    const db::Connection& common = inst->dbs.CommonDatabase;
    db::Connection& set = inst->dbs.AccountSetDatabase;
    const int width = db::textColumnWidth(db::DatabaseKind::AccountSet, QStringLiteral("WZLB"), QStringLiteral("WZBM"));
    ASSERT_GT(width, 0);
    // The code holding U+FFFF is stored without it; bound, the character
    // would be dropped, so the other program writes it.
    QStringList held{QString(QStringLiteral("01\uFFFF07"))}, stored{QStringLiteral("0107")};
    std::vector<qint64> ids{material(QStringLiteral("tmp"), QStringLiteral("名"), 0, Money())};
    common.exec(QStringLiteral("UPDATE WZLB SET WZBM = ? || %1 || ? WHERE WZBM = 'tmp'")
                    .arg(inst->server() ? QStringLiteral("chr(65535)") : QStringLiteral("char(65535)")),
                {QStringLiteral("01"), QStringLiteral("07")});
    // PostgreSQL refuses a code wider than its column.
    if (!inst->server()) {
        const QString wide = QStringLiteral("0106") + QString(width, QChar(u'宽'));
        ids.push_back(material(wide, QStringLiteral("宽"), 0, Money()));
        held << wide;
        stored << wide.left(width);
    }
    const db::BoundList rows(common.engine(), ids);
    common.exec(QStringLiteral("UPDATE WZLB SET SF = 1 WHERE ID ") + rows.in(), rows.values());
    {
        db::Transaction tx(set);
        common::copyMasterTables(common, set);
        tx.commit();
    }
    // Every row of the copy, in code order.
    const auto copy = [&] {
        db::Statement s(set, QStringLiteral("SELECT WZBM, WZMC, SF FROM WZLB ORDER BY WZBM, WZMC, SF"));
        s.exec();
        QStringList out;
        while (s.next()) out << QStringLiteral("[%1] %2 %3").arg(s.text(0), s.text(1), s.text(2));
        return out.join(u'\n').toStdString();
    };
    for (const QString& code : stored)
        ASSERT_EQ(set.scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE WZBM = ?"), {code}).toInt(), 1);
    const auto expectTheLoginsCopy = [&] {
        const std::string written = copy();
        db::Transaction tx(set);
        common::copyMasterTables(common, set);
        EXPECT_EQ(written, copy());
        // Rolled back: the copy stays as the write left it.
    };
    // The other program renames the rows before each write, so a copy that
    // does not follow them shows.
    int round = 0;
    const auto renamed = [&] {
        std::vector<db::Value> values{QStringLiteral("改%1").arg(++round)};
        values.insert(values.end(), rows.values().begin(), rows.values().end());
        common.exec(QStringLiteral("UPDATE WZLB SET WZMC = ? WHERE ID ") + rows.in(), values);
    };
    // A set's connection with the common file attached copies by its own
    // statements (SQLite); another workstation's, never readied, stages the
    // common rows, as every copy on PostgreSQL does.
    const auto other = test::openWorkstation(*inst);
    const struct {
        const char* how;
        db::Databases& dbs;
        bool attached;
    } paths[] = {{"attached", inst->dbs, true}, {"staged", other->dbs, false}};
    const auto write = [&](const auto& path, const QStringList& codes) {
        db::Connection& to = path.dbs.AccountSetDatabase;
        if (path.attached) common::readyMasterCopy(path.dbs.CommonDatabase, to);
        db::Transaction tx(to);
        const QStringList gone = common::copyMasterRows(path.dbs.CommonDatabase, to, common::MasterTable::Material,
                                                        codes + QStringList{"0101"});
        tx.commit();
        return gone;
    };
    const struct {
        const char* how;
        const QStringList& codes;
    } named[] = {{"as the common database holds them", held}, {"as the copy stores them", stored}};
    for (const auto& path : paths) {
        for (const auto& n : named) {
            SCOPED_TRACE(std::string(path.how) + ", " + n.how);
            for (int i = 0; i < 2; ++i) {
                renamed();
                EXPECT_EQ(write(path, n.codes), QStringList{}) << "one write";
                expectTheLoginsCopy();
                renamed();
                for (const QString& code : n.codes)
                    EXPECT_EQ(write(path, {code}), QStringList{}) << "one code a write";
                expectTheLoginsCopy();
            }
        }
    }

    // The disabled-records window's records, read as the window reads them
    // (on SQLite its list reads U+FFFF as U+FFFD).
    const auto records = [&] {
        std::vector<masterdata::DisabledRecord> out;
        for (const platform::ListLine& line :
             masterdata::disabledRecordLines(inst->dbs, masterdata::DisabledKind::Material))
            if (std::find(ids.begin(), ids.end(), line.id) != ids.end()) out.push_back({line.id, line.text(0)});
        return out;
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("restored");
        renamed();
        std::vector<size_t> missed;
        masterdata::restoreDisabled(inst->dbs, masterdata::DisabledKind::Material, records(), &missed);
        EXPECT_TRUE(missed.empty());
        expectTheLoginsCopy();
        common.exec(QStringLiteral("UPDATE WZLB SET SF = 1 WHERE ID ") + rows.in(), rows.values());
    }
    {
        SCOPED_TRACE("deleted");
        masterdata::deleteDisabled(inst->dbs, masterdata::DisabledKind::Material, records());
        expectTheLoginsCopy();
        for (const auto& path : paths)
            for (const auto& n : named)
                EXPECT_EQ(write(path, n.codes), db::inLockOrder(n.codes)) << path.how << ", " << n.how;
    }
}

// One kind of master record as its windows write it: adding one of a code and
// a name, disabling it, and where the disabled-records window finds it.
struct MasterKind {
    const char* what;
    masterdata::DisabledKind kind;
    const char* table;
    const char* codeColumn;
    std::function<void(db::Databases&, const QString& code, const QString& name)> add;
    std::function<void(db::Databases&, const QString& code)> disable;
};

qint64 commonId(const db::Databases& dbs, const char* table, const char* codeColumn, const QString& code) {
    return dbs.CommonDatabase
        .scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(codeColumn)),
                {code})
        .toLongLong();
}

const std::vector<MasterKind>& masterKinds() {
    using namespace masterdata;
    static const std::vector<MasterKind> kinds = {
        {"warehouse", DisabledKind::Warehouse, "CK", "BH",
         [](db::Databases& dbs, const QString& code, const QString& name) {
             addWarehouse(dbs, {code, name, QStringLiteral("张三"), QStringLiteral("备注")});
         },
         [](db::Databases& dbs, const QString& code) { disableWarehouse(dbs, code); }},
        {"payment kind", DisabledKind::PaymentKind, "FKLB", "BH",
         [](db::Databases& dbs, const QString& code, const QString& name) {
             addPaymentKind(dbs, {code, name, QStringLiteral("备注")});
         },
         [](db::Databases& dbs, const QString& code) {
             // The kind's window: the common row by its ID.
             disablePaymentKind(dbs, commonId(dbs, "FKLB", "BH", code), code);
         }},
        {"unit", DisabledKind::Unit, "LLDW", "BH",
         [](db::Databases& dbs, const QString& code, const QString& name) {
             addUnit(dbs,
                     {code, code, name, QStringLiteral("一队"), QStringLiteral("李四"), QStringLiteral("010-1"),
                      QStringLiteral("东街"), QStringLiteral("北京")},
                     {QStringLiteral("root"), 1});
         },
         [](db::Databases& dbs, const QString& code) { disableUnitCodes(dbs, {code}); }},
        {"supplier", DisabledKind::Supplier, "GYS", "BH",
         [](db::Databases& dbs, const QString& code, const QString& name) {
             SupplierEntry e;
             e.code = code;
             e.name = name;
             e.capital = QStringLiteral("500");
             e.supplied = {{QStringLiteral("0101"), QStringLiteral("3.5"), QStringLiteral("1"), {}, name}};
             saveSupplier(dbs, e, false);
         },
         [](db::Databases& dbs, const QString& code) {
             setSupplierMark(dbs, commonId(dbs, "GYS", "BH", code), code, SupplierMark::Disabled, true);
         }},
        {"material", DisabledKind::Material, "WZLB", "WZBM",
         [](db::Databases& dbs, const QString& code, const QString& name) {
             CatalogueItem it;
             it.code = code;
             it.localCode = code.right(2);
             it.parentKey = QStringLiteral("J") + code.left(2);
             it.level = 2;
             it.name = name;
             it.unit = QStringLiteral("吨");
             it.price = Money::of("12.5");
             insertItem(dbs, it);
         },
         [](db::Databases& dbs, const QString& code) {
             setItemFlag(dbs, ItemFlag::Disabled, commonId(dbs, "WZLB", "WZBM", code), code, true);
         }},
    };
    return kinds;
}

// Another workstation deletes a record between the editor's reading and its
// save: the edit or rename of every master kind finds no row and writes
// nothing. The common database does not get the record back, and the set's
// copy (a supplier's material rows with it) stays as it was.
TEST_P(MasterWriteTest, AnEditOrRenameOfARecordAnotherWorkstationDeletedWritesNothing) {
    using namespace masterdata;
    const auto material = [](const QString& code) {
        CatalogueItem it;
        it.code = code;
        it.localCode = code.right(2);
        it.parentKey = QStringLiteral("J") + code.left(2);
        it.level = 2;
        it.name = QStringLiteral("圆钢");
        it.price = Money::of("12.5");
        return it;
    };
    const auto supplier = [](const QString& code) {
        SupplierEntry e;
        e.code = code;
        e.name = QStringLiteral("华东");
        e.capital = QStringLiteral("500");
        e.supplied = {{QStringLiteral("0101"), QStringLiteral("3.5"), QStringLiteral("1"), {}, QStringLiteral("原")}};
        return e;
    };
    const struct {
        const char* what;
        const char* table;
        const char* codeColumn;
        std::function<void(db::Databases&)> add;
        // Saves a new name over the record of code 0101 whose common row had that ID.
        std::function<void(db::Databases&, qint64 id)> edit;
    } cases[] = {
        {"material", "WZLB", "WZBM", [&](db::Databases& d) { insertItem(d, material("0101")); },
         [&](db::Databases& d, qint64 id) {
             CatalogueItem it = material("0101");
             it.id = id;
             it.name = QStringLiteral("新名");
             it.price = Money::of("390");
             updateItem(d, it);
         }},
        {"category", "WZLB", "WZBM",
         [](db::Databases& d) { insertCategory(d, {"0101", "root", "", QStringLiteral("钢材"), 1}); },
         [](db::Databases& d, qint64 id) { renameCategory(d, id, QStringLiteral("新名")); }},
        {"supplier", "GYS", "BH", [&](db::Databases& d) { saveSupplier(d, supplier("0101"), false); },
         [&](db::Databases& d, qint64 id) {
             SupplierEntry e = supplier("0101");
             e.storedId = id;
             e.name = QStringLiteral("新名");
             e.supplied.push_back({QStringLiteral("0102"), QStringLiteral("4"), {}, {}, {}});
             saveSupplier(d, e, true);
         }},
        {"warehouse", "CK", "BH", [](db::Databases& d) { addWarehouse(d, {"0101", "一号库", "", ""}); },
         [](db::Databases& d, qint64) { changeWarehouse(d, {"0101", "新名", "", ""}); }},
        {"payment kind", "FKLB", "BH", [](db::Databases& d) { addPaymentKind(d, {"0101", "现金", ""}); },
         [](db::Databases& d, qint64) { changePaymentKind(d, {"0101", "新名", ""}); }},
        {"unit", "LLDW", "BH",
         [](db::Databases& d) { addUnit(d, {"0101", "0101", "一队", "", "", "", "", ""}, {"root", 1}); },
         [](db::Databases& d, qint64) { changeUnit(d, {"", "0101", "新名", "", "", "", "", ""}); }},
        {"top unit", "LLDW", "BH", [](db::Databases& d) { addTopUnit(d, "0101", "0101", "一公司", {"root", 1}); },
         [](db::Databases& d, qint64) { renameTopUnit(d, "0101", "新名"); }},
    };
    const auto other = test::openWorkstation(*inst);
    db::Databases& dbs = inst->dbs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.add(dbs);
        const qint64 id = commonId(dbs, c.table, c.codeColumn, QStringLiteral("0101"));
        ASSERT_GT(id, 0);
        const QStringList copied = test::rowsWithoutIds(dbs.AccountSetDatabase, QLatin1String(c.table));
        const QStringList offers = test::rowsWithoutIds(dbs.AccountSetDatabase, "GYS_WZ");
        other->dbs.CommonDatabase.exec(
            QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(QLatin1String(c.table)), {id});
        const QStringList common = test::rowsWithoutIds(dbs.CommonDatabase, QLatin1String(c.table));
        EXPECT_THROW(c.edit(dbs, id), NoRowError);
        EXPECT_EQ(test::rowsWithoutIds(dbs.CommonDatabase, QLatin1String(c.table)), common);
        EXPECT_EQ(test::rowsWithoutIds(dbs.AccountSetDatabase, QLatin1String(c.table)), copied);
        EXPECT_EQ(test::rowsWithoutIds(dbs.AccountSetDatabase, "GYS_WZ"), offers);
        // The next kind starts from empty tables.
        for (const db::Connection* db : {&dbs.CommonDatabase, &dbs.AccountSetDatabase})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM GYS_WZ"));
    }
}

// On SQLite the common file is attached beside the set's own, with tables
// of the same names: a write's copy into a set that lacks its table fails
// for that, of one code or many, and neither writes into the common file's
// table nor takes its rows for the set's.
TEST_P(MasterWriteTest, ACopyIntoASetLackingItsTableFailsForThat) {
    if (inst->server()) GTEST_SKIP() << "only an embedded set has the common file beside it";
    const auto tableOf = [](const MasterKind& k) {
        for (auto t : {common::MasterTable::Material, common::MasterTable::PaymentKind, common::MasterTable::Unit,
                       common::MasterTable::Warehouse, common::MasterTable::Supplier})
            if (common::masterTableName(t) == QLatin1String(k.table)) return t;
        throw std::logic_error("no such master table");
    };
    const QStringList codes{QStringLiteral("0101"), QStringLiteral("0102")};
    for (const MasterKind& k : masterKinds()) {
        SCOPED_TRACE(k.what);
        // Copied, which attaches the common file to the set's connection.
        for (const QString& code : codes) k.add(inst->dbs, code, QStringLiteral("甲"));
        const QString table = QLatin1String(k.table);
        inst->dbs.AccountSetDatabase.exec(QStringLiteral("DROP TABLE ") + table);
        for (const QStringList& write : {codes.mid(0, 1), codes}) {
            try {
                masterdata::writeMaster(inst->dbs, [&](const db::Connection&) {
                    return masterdata::MasterRows{tableOf(k), write};
                });
                ADD_FAILURE() << "copied into a table the set lacks";
            } catch (const masterdata::CopyWriteError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 2);
    }
}

// Another workstation changes the same record between the common database's
// commit and the copy's write: the copy still ends as the common row.
class MasterCopyRaceTest : public test::AccountSetTest {
protected:
    // Every column of the record's rows in a database but the ID, which is
    // each database's own; one line a row. A text the row lacks shows as
    // the empty text its copy holds.
    QStringList rows(const db::Connection& c, const MasterKind& k, const QString& code) {
        const db::TableDef* t = db::findTable(db::DatabaseKind::Common, QLatin1String(k.table));
        QStringList columns;
        std::vector<bool> isText;
        for (const db::ColumnDef& col : t->columns) {
            if (col.type == db::ColumnType::Identity) continue;
            columns << col.name;
            isText.push_back(col.type == db::ColumnType::Text);
        }
        db::Statement s(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(columns.join(u','), QLatin1String(k.table), QLatin1String(k.codeColumn)));
        s.exec({code});
        QStringList out;
        while (s.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << (s.isNull(i) && !isText[size_t(i)] ? QStringLiteral("<NULL>") : s.text(i));
            out << values.join(u'|');
        }
        return out;
    }
    void expectCopyEqualsCommon(const MasterKind& k, const QString& code) {
        const QStringList common = rows(inst->dbs.CommonDatabase, k, code);
        ASSERT_EQ(common.size(), 1);
        EXPECT_EQ(rows(inst->dbs.AccountSetDatabase, k, code).join(u'\n').toStdString(), common[0].toStdString());
    }
    // The record added and disabled; its line in the disabled-records window.
    masterdata::DisabledRecord addDisabled(const MasterKind& k, const QString& code) {
        k.add(inst->dbs, code, QStringLiteral("旧名"));
        k.disable(inst->dbs, code);
        return {commonId(inst->dbs, k.table, k.codeColumn, code), code};
    }
    // The disabled-records window acts on the record of the code, and another
    // workstation acts meanwhile, between the window's two transactions.
    using WindowAction = void (*)(db::Databases&, masterdata::DisabledKind,
                                  const std::vector<masterdata::DisabledRecord>&, std::vector<size_t>*);
    void race(const MasterKind& k, const QString& code, WindowAction act,
              const std::function<void(db::Databases&)>& meanwhile) {
        const masterdata::DisabledRecord record = addDisabled(k, code);
        const auto other = test::openWorkstation(*inst);
        masterdata::beforeNextCopy([&] { meanwhile(other->dbs); });
        std::vector<size_t> missed;
        act(inst->dbs, k.kind, {record}, &missed);
        EXPECT_TRUE(missed.empty());
    }
};

TEST_P(MasterCopyRaceTest, ARestoreThenADisablingLeaveTheCopyDisabled) {
    for (const MasterKind& k : masterKinds()) {
        SCOPED_TRACE(k.what);
        const QString code = QStringLiteral("0101");
        race(k, code, &masterdata::restoreDisabled, [&](db::Databases& other) { k.disable(other, code); });
        EXPECT_EQ(inst->dbs.CommonDatabase
                      .scalar(QStringLiteral("SELECT SF FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(k.table), QLatin1String(k.codeColumn)),
                              {code})
                      .toInt(),
                  1);
        expectCopyEqualsCommon(k, code);
    }
}

TEST_P(MasterCopyRaceTest, ADeletionThenAnAdditionOfTheCodeLeaveTheNewRecordInTheCopy) {
    for (const MasterKind& k : masterKinds()) {
        SCOPED_TRACE(k.what);
        const QString code = QStringLiteral("0102");
        race(k, code, &masterdata::deleteDisabled,
             [&](db::Databases& other) { k.add(other, code, QStringLiteral("新名")); });
        expectCopyEqualsCommon(k, code);
        EXPECT_TRUE(rows(inst->dbs.AccountSetDatabase, k, code).value(0).contains(QStringLiteral("新名")));
    }
    // The new supplier keeps the material rows it was saved with.
    EXPECT_EQ(inst->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT BEI FROM GYS_WZ WHERE BH = ?"), {"0102"})
                  .toString(),
              QStringLiteral("新名"));
}

// Counts the statements a connection sends while it lives: on SQLite every
// statement run, as the engine's trace tells it; on PostgreSQL every query
// and every execution of a prepared statement the client library sends, as
// its trace tells it (the rows of a COPY are no statement).
class StatementCount {
public:
    explicit StatementCount(const db::Connection& c) {
        if (c.isPostgres()) {
            pg_ = db::postgresHandle(c.qt());
            trace_ = open_memstream(&text_, &size_);
            PQtrace(pg_, trace_);
            PQsetTraceFlags(pg_, PQTRACE_SUPPRESS_TIMESTAMPS);
        } else {
            sqlite_ = db::sqliteHandle(c.qt());
            sqlite3_trace_v2(sqlite_, SQLITE_TRACE_STMT, &counted, &ran_);
        }
    }
    ~StatementCount() {
        stop();
        free(text_);
    }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    int stop() {
        if (sqlite_) sqlite3_trace_v2(std::exchange(sqlite_, nullptr), 0, nullptr, nullptr);
        if (pg_) {
            PQuntrace(std::exchange(pg_, nullptr));
            fclose(std::exchange(trace_, nullptr));
            // A message the client sends: "F", its length, its kind.
            for (const QByteArray& line : QByteArray(text_, qsizetype(size_)).split('\n')) {
                const QList<QByteArray> fields = line.split('\t');
                if (fields.size() > 2 && fields[0] == "F" && (fields[2] == "Query" || fields[2] == "Execute")) ++ran_;
            }
        }
        return ran_;
    }

private:
    // A trigger's statements are told apart by a leading comment.
    static int counted(unsigned, void* ran, void*, void* sql) {
        if (!QByteArray(static_cast<const char*>(sql)).startsWith("--")) ++*static_cast<int*>(ran);
        return 0;
    }
    int ran_ = 0;
    sqlite3* sqlite_ = nullptr;
    pg_conn* pg_ = nullptr;
    FILE* trace_ = nullptr;
    char* text_ = nullptr;
    size_t size_ = 0;
};

// Another workstation's login waits for the set's copy lock while a master
// write copies, and gives up, refused, once the copy has held it past the
// login's wait: a copy of one statement a code refused every login beside
// a large enough branch. What the copy holds the lock for is what it sends,
// on either connection; it must not grow with the codes, so that a login
// waits out a copy of many codes as it waits out one of few.
class MasterCopyLockTest : public test::AccountSetTest {
protected:
    // A category `top` with `materials` materials under ten categories of
    // its own, in the common database and in the set's copy.
    void fillBranch(const QString& top, int materials) {
        db::Connection& common = inst->dbs.CommonDatabase;
        {
            db::Transaction tx(common);
            db::RowInserter out(common, *db::findTable(db::DatabaseKind::Common, QStringLiteral("WZLB")),
                                {"WZBM", "WZMC", "SJL", "FLM", "MJ", "SF", "JB"});
            out.add({top, QStringLiteral("钢材"), QStringLiteral("root"), top, qint64(0), qint64(0), qint64(1)});
            for (int c = 1; c <= 10; ++c) {
                const QString category = top + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
                out.add({category, QStringLiteral("类别"), QStringLiteral("J") + top, category, qint64(0), qint64(0),
                         qint64(2)});
                for (int m = c - 1; m < materials; m += 10) {
                    const QString item = category + QStringLiteral("%1").arg(m, 6, 10, QLatin1Char('0'));
                    out.add({item, QStringLiteral("螺纹钢"), QStringLiteral("J") + category, item, qint64(1), qint64(0),
                             qint64(3)});
                }
            }
            out.flush();
            tx.commit();
        }
        db::Transaction tx(inst->dbs.AccountSetDatabase);
        common::copyMasterTables(common, inst->dbs.AccountSetDatabase);
        tx.commit();
    }
    // The statements the copy of a branch's disabling sends, from its start
    // to the write's end, on the set's connection and the common database's.
    int copyStatements(const QString& top) {
        std::optional<StatementCount> onSet, onCommon;
        masterdata::beforeNextCopy([&] {
            onSet.emplace(inst->dbs.AccountSetDatabase);
            onCommon.emplace(inst->dbs.CommonDatabase);
        });
        masterdata::disableCategoryBranch(inst->dbs, top);
        EXPECT_TRUE(onSet) << "no copy";
        return onSet ? onSet->stop() + onCommon->stop() : 0;
    }
    qint64 disabled(const db::Connection& c, const QString& top) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0 AND WZBM LIKE ?"), {top + u'%'})
            .toLongLong();
    }
};

TEST_P(MasterCopyLockTest, ACopyOfManyCodesSendsNoMoreStatementsThanACopyOfFew) {
    // Fewer materials than a streamed read takes in one batch (the server
    // sends the next one while the program reads the last).
    const struct {
        const char* top;
        int materials;
    } branches[] = {{"01", 10}, {"02", 4000}};
    for (const auto& b : branches) fillBranch(QLatin1String(b.top), b.materials);
    // The connection's first copy readies it once (SQLite attaches the
    // common file); what every copy sends is counted after it.
    copyStatements(QLatin1String(branches[0].top));
    std::vector<int> sent;
    for (const auto& b : branches) {
        sent.push_back(copyStatements(QLatin1String(b.top)));
        for (const db::Connection* c : {&inst->dbs.CommonDatabase, &inst->dbs.AccountSetDatabase})
            EXPECT_EQ(disabled(*c, QLatin1String(b.top)), b.materials + 11) << b.top;
    }
    EXPECT_GT(sent[0], 0);
    EXPECT_EQ(sent[1], sent[0]) << "statements of a copy of 4,011 codes against one of 21";
}

// The server's autovacuum never visits a connection's own tables, and the
// rows a DELETE empties keep their pages: the table a copy stages its rows
// in is emptied afresh once many rows have gone through it, so however many
// writes the workstation makes it holds the pages of a few at most, and
// commits pay nothing for it.
TEST_P(MasterCopyLockTest, ACopysStagingTableDoesNotGrowWithTheWrites) {
    if (!inst->server()) GTEST_SKIP() << "an embedded copy stages nothing";
    fillBranch(QStringLiteral("01"), 2000);
    const auto pages = [&] {
        return inst->dbs.AccountSetDatabase.scalar(QStringLiteral("SELECT pg_relation_size('copied_wzlb') / 8192"))
            .toLongLong();
    };
    copyStatements(QStringLiteral("01"));
    const qint64 one = std::max(pages(), qint64(1));
    for (int i = 0; i < 30; ++i) copyStatements(QStringLiteral("01"));
    EXPECT_EQ(disabled(inst->dbs.AccountSetDatabase, QStringLiteral("01")), 2011);
    // The rows of about ten writes at most, never those of all thirty.
    EXPECT_LE(pages(), 12 * one) << "one write stages " << one << " pages";
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterCopyLockTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, MasterCopyRaceTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, MasterCopyTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, MasterWriteTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace master_write_test
