/*
 * Checks what the first start leaves behind: the settings row and database mode in the system
 * file, the values in the session, and the data source in the user's odbc.ini. Each test works in
 * its own program folder and home folder, calls the set-up functions, then reads the results back
 * through a new connection and a plain parser of the ini file. Embedded mode writes the data
 * source at once; server mode leaves it to CreateSqlServerDsn. No password may remain in a data
 * source that these functions write.
 */
#include "start/data_source.h"
#include "start/first_run.h"
#include "start/server_connection.h"

#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::ProgramFolderScope;
using vurn::test::ScopedEnv;

namespace {

using IniFile = QMap<QString, QMap<QString, QString>>;

// Sections and keys of an odbc.ini as the driver manager reads them.
IniFile readIni(const QString& path) {
    // A file that cannot be opened gives an empty map, so a test sees it as having no data
    // sources.
    IniFile ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ini;
    QString section;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            // Enters the section even if no keys follow, so that contains() finds it.
            ini[section];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Keys are lowered, so Driver and PWD are looked up as driver and pwd; section names and
        // values keep their case. The split is at the first equals sign, and a line without a key
        // before it is skipped.
        if (eq > 0) ini[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
    }
    return ini;
}

// The user's ODBC files live in a folder of the test's own.
class FirstRunTest : public ::testing::Test {
protected:
    QString userIni() const { return QDir(home_.path()).filePath(QStringLiteral(".odbc.ini")); }
    IniFile ini() const { return readIni(userIni()); }

    // home_ must stay above the environment members: members are built in the order of
    // declaration, and the three below take their values from its path.
    QTemporaryDir home_;
    ScopedEnv homeEnv_{"HOME", home_.path().toUtf8()};
    ScopedEnv iniEnv_{"ODBCINI", userIni().toUtf8()};
    ScopedEnv sysIniEnv_{"ODBCSYSINI", home_.path().toUtf8()};
    ProgramFolderScope folder_;
    Session s_;
};

// Opens the file anew, so the tests read what was stored rather than the state of the code that
// wrote it.
Connection systemFile() { return Connection::openSqlite(SystemFilePath()); }

TEST_F(FirstRunTest, EmbeddedWritesTheDefaultsTheModeAndTheDataSource) {
    WriteFirstRun(s_, DatabaseMode::Embedded);

    Connection c = systemFile();
    Statement st(c, QStringLiteral("SELECT MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG FROM SYSINI"));
    st.exec();
    ASSERT_TRUE(st.next());
    // The folder is made absolute and ends in one separator, in the platform's own style.
    const QString backup = QDir::toNativeSeparators(QDir(folder_.path()).absolutePath() + QStringLiteral("/BACKUP/"));
    EXPECT_EQ(st.text("SPATH"), backup);
    EXPECT_TRUE(st.text("SPATH").endsWith(QDir::separator()));
    EXPECT_FALSE(st.text("SPATH").contains(QStringLiteral("//")));
    EXPECT_FALSE(st.flag("MR"));
    EXPECT_FALSE(st.flag("BB"));
    EXPECT_EQ(st.text("C1"), "&H00FAD1AF&");
    EXPECT_EQ(st.text("C2"), "&H00FFF4E8&");
    EXPECT_EQ(st.text("C3"), "&H00FFFFFF&");
    EXPECT_FALSE(st.flag("KJ"));
    EXPECT_TRUE(st.flag("FB"));
    EXPECT_FALSE(st.flag("CBIT"));
    EXPECT_EQ(st.text("FG"), "green.vzk");
    // With the ASSERT on the first next(), this proves that exactly one settings row was written.
    EXPECT_FALSE(st.next());
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);

    EXPECT_EQ(s_.BackupPath, backup);
    EXPECT_FALSE(s_.ShowZeroRows);
    EXPECT_EQ(s_.GridColor1, "&H00FAD1AF&");
    EXPECT_EQ(s_.GridColor2, "&H00FFF4E8&");
    EXPECT_EQ(s_.GridColor3, "&H00FFFFFF&");

    // The settings just written load back as they are.
    Session loaded;
    Databases d;
    // The session and databases are new, so the values checked next can only have come from the
    // load.
    EXPECT_EQ(LoadSystemSettings(loaded, d), "0");
    EXPECT_EQ(loaded.BackupPath, backup);
    EXPECT_TRUE(loaded.AutoResolution);
    EXPECT_EQ(loaded.SkinFile, "green.vzk");

    const IniFile odbc = ini();
    ASSERT_TRUE(odbc.contains("Vurnmat")) << userIni().toStdString();
    EXPECT_EQ(odbc["Vurnmat"]["driver"], "SQLite3");
    EXPECT_EQ(odbc["Vurnmat"]["database"], SystemFilePath());
    EXPECT_EQ(odbc["Vurnmat"]["description"], "Ketro软件");
    for (const char* secret : {"pwd", "password"}) EXPECT_FALSE(odbc["Vurnmat"].contains(secret)) << secret;
}

TEST_F(FirstRunTest, ServerWritesTheModeButNoDataSourceYet) {
    WriteFirstRun(s_, DatabaseMode::Server);
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Server);
    EXPECT_FALSE(ini().contains("Vurnmat"));

    // An abandoned server set-up leads to a new first run, which adds a second, identical row.
    AbandonServerSetup();
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::FirstRun);
    WriteFirstRun(s_, DatabaseMode::Embedded);
    Connection c = systemFile();
    // Abandoning resets the mode but keeps the settings row, hence two rows here. They share one
    // SPATH, and the mode table DBSQL still has a single row.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSINI")).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT SPATH) FROM SYSINI")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DBSQL")).toInt(), 1);
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);
}

TEST_F(FirstRunTest, ServerDataSourceNamesTheCommonDatabaseAndNoPassword) {
    // A source of the same name written by another tool, with a password in it.
    {
        // The block closes the file before the call below, so the text is on disk by then.
        QFile f(userIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Vurnmat]\nDriver=PostgreSQL Unicode\nPassword=secret\nPWD=secret\n\n[Other]\nDriver=SQLite3\n");
    }
    QString error;
    // The blanks around the user and the address are trimmed, and the address is split at the
    // colon into server name and port 6543. The database name is not an argument; the function
    // supplies it.
    ASSERT_TRUE(CreateSqlServerDsn("Vurnmat", " vurnadmin ", " db.example.org:6543 ", &error)) << error.toStdString();
    IniFile odbc = ini();
    EXPECT_EQ(odbc["Vurnmat"]["driver"], "PostgreSQL Unicode");
    EXPECT_EQ(odbc["Vurnmat"]["servername"], "db.example.org");
    EXPECT_EQ(odbc["Vurnmat"]["port"], "6543");
    EXPECT_EQ(odbc["Vurnmat"]["database"], "vurncl2003zt");
    EXPECT_EQ(odbc["Vurnmat"]["username"], "vurnadmin");
    for (const char* secret : {"pwd", "password"}) EXPECT_FALSE(odbc["Vurnmat"].contains(secret)) << secret;
    EXPECT_EQ(odbc["Other"]["driver"], "SQLite3");  // other sources are left alone

    // The local server: the default port on this machine.
    ASSERT_TRUE(CreateSqlServerDsn("Vurnmat", "postgres", "(local)"));
    // ini() returns a copy of the file's contents at that moment, so it must be read again after
    // the second call, which replaces the server name and port of the first.
    odbc = ini();
    EXPECT_EQ(odbc["Vurnmat"]["servername"], "localhost");
    EXPECT_EQ(odbc["Vurnmat"]["port"], "5432");
    EXPECT_FALSE(odbc["Vurnmat"].contains("password"));
}

}  // namespace
