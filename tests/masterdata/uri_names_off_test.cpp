// SQLite reads a name beginning "file:" as a URI only on a connection that
// asks for it, or everywhere when the library is built so (as Debian's is).
// This program turns the library's own setting off before SQLite starts, as
// a library built without it has it: the program must not lean on it.

#include "db/connection.h"
#include "db/native_handle.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_store.h"
#include "support/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vurn;

namespace uri_names_off_test {

// The setting is off here: a connection that does not ask reads a URI as a
// file's plain name, and finds no such file.
TEST(UriNamesOff, AConnectionThatDoesNotAskReadsAUriAsAPlainName) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.db"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray attach = "ATTACH DATABASE 'file://" + file.toUtf8() + "?mode=ro' AS other";
    EXPECT_NE(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A master write on an embedded set copies through the common file attached
// to the set's connection for reading, in a program folder whose path holds
// what a URI would read otherwise, of one code and of many.
TEST(UriNamesOff, AnEmbeddedSetsCopyReadsTheCommonFileAttachedForReading) {
    test::Installation inst(db::Engine::Sqlite, QStringLiteral("1"), QStringLiteral("账套 #1 %41 ?a=b&c"));
    inst.enter(QStringLiteral("1"));
    const db::Connection& set = inst.dbs.AccountSetDatabase;
    try {
        masterdata::addWarehouse(inst.dbs, {QStringLiteral("01"), QStringLiteral("一号库"), {}, {}});
        masterdata::addWarehouse(inst.dbs, {QStringLiteral("02"), QStringLiteral("二号库"), {}, {}});
        masterdata::writeMaster(inst.dbs, [](const db::Connection& common) {
            common.exec(QStringLiteral("UPDATE CK SET MC = MC || ?"), {QStringLiteral("（改）")});
            return masterdata::MasterRows{common::MasterTable::Warehouse, {QStringLiteral("01"), QStringLiteral("02")}};
        });
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString();
    }
    EXPECT_EQ(set.scalar(QStringLiteral("SELECT group_concat(MC, ',') FROM (SELECT MC FROM CK ORDER BY BH)")).toString(),
              QStringLiteral("一号库（改）,二号库（改）"));
    // The common file, attached for reading only.
    const QByteArray common = sqlite3_db_filename(db::sqliteHandle(inst.dbs.CommonDatabase.qt()), "main");
    bool attached = false;
    db::Statement s(set, QStringLiteral("SELECT name FROM pragma_database_list WHERE file = ?"));
    s.exec({QString::fromUtf8(common)});
    while (s.next()) {
        const QByteArray schema = s.text(0).toUtf8();
        attached = attached || sqlite3_db_readonly(db::sqliteHandle(set.qt()), schema.constData()) == 1;
    }
    EXPECT_TRUE(attached);
}

}  // namespace uri_names_off_test

int main(int argc, char** argv) {
    // Before SQLite starts: it holds for every connection after.
    if (sqlite3_config(SQLITE_CONFIG_URI, 0) != SQLITE_OK) return 2;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
