// A master change reaches the common database first and then the copy; a
// failure on either side leaves that side as it was and says which side.

#include "masterdata/master_write.h"

#include "db/row_inserter.h"
#include "db/schema.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/places/place_store.h"
#include "masterdata/suppliers/supplier_store.h"
#include "support/installation.h"
#include "support/rounds_at_once.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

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
         [](db::Databases& dbs, const QString& code) { setSupplierMark(dbs, code, SupplierMark::Disabled, true); }},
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

// Another workstation logs in while a master write copies many codes: the
// login's copy waits for the write's under the set's copy lock, and a write
// that held it for long made the login give up, refused (scaled down here by
// the login's shorter wait, the one setting a test can give it). A server's
// only: an embedded set's copier holds the file's write lock, and a write of
// 50,000 codes held it for a second at most even one statement a code at a
// time, far within the wait.
class MasterCopyLockTest : public test::AccountSetTest {
protected:
    // A category "01" with `materials` materials under ten categories of its
    // own, in the common database and in the set's copy.
    void fillBranch(int materials) {
        db::Connection& common = inst->dbs.CommonDatabase;
        {
            db::Transaction tx(common);
            db::RowInserter out(common, *db::findTable(db::DatabaseKind::Common, QStringLiteral("WZLB")),
                                {"WZBM", "WZMC", "SJL", "FLM", "MJ", "SF", "JB"});
            out.add({QStringLiteral("01"), QStringLiteral("钢材"), QStringLiteral("root"), QStringLiteral("01"),
                     qint64(0), qint64(0), qint64(1)});
            for (int c = 1; c <= 10; ++c) {
                const QString category = QStringLiteral("01%1").arg(c, 2, 10, QLatin1Char('0'));
                out.add({category, QStringLiteral("类别"), QStringLiteral("J01"), category, qint64(0), qint64(0),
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
    // Whether a copier holds the set's copy lock.
    static bool copyLockHeld(const db::Connection& probe) {
        return probe
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks L JOIN pg_database D ON D.oid = L.database "
                                          "WHERE L.locktype = 'advisory' AND L.granted "
                                          "AND D.datname = current_database()"))
                   .toLongLong() > 0;
    }
    qint64 disabled(const db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE SF <> 0")).toLongLong();
    }
};

TEST_P(MasterCopyLockTest, ALoginBesideTheCopyOfManyCodesIsNotRefused) {
    if (!inst->server()) GTEST_SKIP() << "a write far within the wait";
    // Codes enough that a copy of one statement a code held the lock twice
    // the login's wait and more, on a machine as busy as a test run makes it.
    const int materials = 20000;
    const int loginWaitMs = 1200;
    fillBranch(materials);

    std::atomic<bool> copying = false, written = false, overlapped = false;
    std::optional<std::string> refused;
    std::thread login([&] {
        try {
            const auto other = test::openWorkstation(*inst);
            other->dbs.AccountSetDatabase.setLockWait(loginWaitMs);
            const db::Connection probe = inst->openSet();
            // The login starts once the write's copy holds the lock.
            while (!copying && !written) QThread::msleep(1);
            while (!written && !(overlapped = copyLockHeld(probe))) QThread::msleep(1);
            db::Transaction tx(other->dbs.AccountSetDatabase);
            common::copyMasterTables(other->dbs.CommonDatabase, other->dbs.AccountSetDatabase);
            tx.commit();
        } catch (const db::DbError& e) {
            refused = e.userText().toStdString();
        } catch (const std::exception& e) {
            refused = e.what();
        }
    });
    masterdata::beforeNextCopy([&] { copying = true; });
    try {
        masterdata::disableCategoryBranch(inst->dbs, QStringLiteral("01"));
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.reason().toStdString();
    }
    written = true;
    login.join();

    EXPECT_TRUE(overlapped) << "the login started after the write's copy";
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_EQ(disabled(inst->dbs.CommonDatabase), materials + 11);
    EXPECT_EQ(disabled(inst->dbs.AccountSetDatabase), materials + 11);
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterCopyLockTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, MasterCopyRaceTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, MasterWriteTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace master_write_test
