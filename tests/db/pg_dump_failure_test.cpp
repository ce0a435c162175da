// What a failed pg_dump printed, read in the language it speaks to the
// desktop: its tags and the client library's words come from their
// catalogues, the server's words in the server's language.

#include "db/pg_dump_failure.h"
#include "support/installation.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

// The table of printed failures below picks its words by comparing this pointer, not the
// characters, so a Chinese case has to name this constant; the same text written out again could
// be taken for the other language.
const char* const kChinese = "zh_CN.UTF-8";
const char* const kUntranslated = "C";

// The major version of the pg_dump whose Chinese catalogue is installed.
int installedPgDumpMajor() {
    // The file filter's star also lets through names with something other than digits after the
    // dash. This pattern keeps the numbered ones and captures the number, so pg_dump-16.mo gives
    // 16.
    static const QRegularExpression name(QStringLiteral("^pg_dump-(\\d+)\\.mo$"));
    // Stays 0 when no catalogue is found, which the first test takes as a missing installation.
    int major = 0;
    const QStringList files = QDir(QStringLiteral("/usr/share/locale/zh_CN/LC_MESSAGES"))
                                  .entryList({QStringLiteral("pg_dump-*.mo")}, QDir::Files);
    // With several versions installed the highest wins, compared as numbers: as texts, 9 would
    // come after 16.
    for (const QString& f : files) {
        const QRegularExpressionMatch m = name.match(f);
        if (m.hasMatch()) major = std::max(major, m.captured(1).toInt());
    }
    return major;
}

// The language object needs a name: an unnamed one would be gone at the end of its statement,
// before the words are looked up. The words are returned by value and stay usable after it has
// ended.
db::PgDumpWords wordsOn(const char* locale) {
    const test::DesktopLanguage desktop(locale);
    return db::pgDumpWords(installedPgDumpMajor());
}

// The statement pg_dump names when its table lock fails. The cases of both desktops share it,
// since its "detail" and "Query was" are in English in the Chinese output too.
const QString kLockDetail = QStringLiteral("pg_dump: detail: Query was: LOCK TABLE public.rkdt IN ACCESS SHARE MODE\n");
// The server's sentence alone, without the severity word that stands before it in pg_dump's
// output. It depends on the server's language and not the desktop's, so the cases combine either
// sentence with either desktop.
const QString kChineseTimeout = QStringLiteral("由于语句执行超时，正在取消查询命令");
const QString kEnglishTimeout = QStringLiteral("canceling statement due to statement timeout");

}  // namespace

// On a Chinese desktop the words are the catalogues' Chinese; where the
// locale is C they stay as written. Every word the client library's
// catalogue translates comes out translated, so each message asked for is
// one the library prints.
TEST(PgDumpWordsTest, TheWordsAreTheCataloguesInTheDesktopsLanguage) {
    // Stops the test here, because without a catalogue the Chinese expectations below would all
    // fail and hide the cause.
    ASSERT_GT(installedPgDumpMajor(), 0) << "pg_dump's Chinese catalogue is not installed";
    const db::PgDumpWords zh = wordsOn(kChinese);
    // The tag is kept with its closing space, so that whatever follows it on a line is the message
    // itself.
    EXPECT_EQ(zh.errorLine, "pg_dump: 错误: ");
    EXPECT_EQ(zh.queryFailed, "查询失败: ");
    EXPECT_TRUE(zh.connectionEnded.contains("服务器意外地关闭了联接"));
    // The list must hold exactly this element. It ends at the opening quote because the path,
    // which differs for each user, comes next.
    EXPECT_TRUE(zh.passwordFileWarnings.contains("警告: 口令文件\""));

    const db::PgDumpWords en = wordsOn(kUntranslated);
    EXPECT_EQ(en.errorLine, "pg_dump: error: ");
    EXPECT_EQ(en.detailLine, "pg_dump: detail: ");
    EXPECT_EQ(en.queryFailed, "query failed: ");
    EXPECT_EQ(en.queryWas, "Query was: ");
    EXPECT_TRUE(en.connectionEnded.contains("server closed the connection unexpectedly"));
    EXPECT_TRUE(en.passwordFileWarnings.contains("WARNING: password file \""));

    // The loop below uses one index for both lists, so unequal lengths must end the test before an
    // element is read past the end.
    ASSERT_EQ(zh.connectionEnded.size(), en.connectionEnded.size());
    // gettext hands back a message unchanged when its catalogue lacks it. A pair that is equal in
    // both languages therefore means the text asked for is not, letter for letter, one the
    // catalogue knows.
    for (qsizetype i = 0; i < en.connectionEnded.size(); ++i)
        EXPECT_NE(zh.connectionEnded[i], en.connectionEnded[i]) << en.connectionEnded[i].toStdString();
    for (qsizetype i = 0; i < en.passwordFileWarnings.size(); ++i)
        EXPECT_NE(zh.passwordFileWarnings[i], en.passwordFileWarnings[i]) << en.passwordFileWarnings[i].toStdString();

    // A locale not installed: pg_dump keeps its own words, and so do these.
    const test::DesktopLanguage missing("xx_YY.UTF-8");
    EXPECT_EQ(db::pgDumpWords(installedPgDumpMajor()).errorLine, "pg_dump: error: ");
}

// pg_dump itself, in each language, failing to reach a server: its error
// line is found by the words of that language and told without its tags.
TEST(PgDumpWordsTest, PgDumpsOwnErrorLineIsFoundInEachLanguage) {
    // Each head is the start of the client library's message as it reads once the error tag is
    // gone. What follows it is the system's own account of the failure and is not compared.
    const struct {
        const char* locale;
        QString head;
    } desktops[] = {{kChinese, QStringLiteral("连接到\"127.0.0.1\"上的服务器，端口1失败：")},
                    {kUntranslated, QStringLiteral("connection to server at \"127.0.0.1\", port 1 failed: ")}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.locale);
        // Must come before the process starts, since a child takes its language from the
        // environment it inherits. It also has to last until the words are read, so that pg_dump
        // and pgDumpWords speak the same language.
        const test::DesktopLanguage desktop(d.locale);
        QProcess p;
        // Port 1 on the local machine is used as one where no server answers. Without
        // --no-password pg_dump might ask for a password, and the wait below, which has no time
        // limit, could then hang.
        p.start(QStringLiteral("pg_dump"), {QStringLiteral("--no-password"), QStringLiteral("--host=127.0.0.1"),
                                            QStringLiteral("--port=1"), QStringLiteral("--dbname=x")});
        // This is also false when pg_dump cannot be started at all, so the test ends here instead
        // of judging empty output.
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString printed = QString::fromLocal8Bit(p.readAllStandardError());
        bool asked = false;
        // The callback stands for asking the server how it words a statement timeout. Here it only
        // records that it was called, because a failed connection leaves no server to ask.
        const QString reason = db::pgDumpFailureReason(printed, db::pgDumpWords(installedPgDumpMajor()), [&] {
            asked = true;
            return QString();
        });
        // The reason has to begin with the head, which also shows that the tag before it was cut
        // off.
        EXPECT_TRUE(reason.startsWith(d.head)) << printed.toStdString() << " -> " << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("pg_dump"))) << reason.toStdString();
        EXPECT_FALSE(asked);
    }
}

// What pg_dump printed, in the desktop's language, with the server speaking
// either: only a lock wait that ran out is data in use; a denied right gives
// the server's words; a connection that ended, wherever, the lost
// connection; a login or a file its own words with the lines that go on from
// them and the password file's warning that is their cause; never a warning
// of pg_dump's before its error.
TEST(PgDumpFailureReasonTest, PgDumpsLinesAreReadInTheLanguageItSpeaks) {
    // Each row gives what pg_dump printed and what the user should be told. A lock wait shows the
    // path: after the error tag and "query failed: " comes the server's line, its severity word is
    // dropped, and the rest is compared with the server's own timeout sentence. If they match and
    // the query was LOCK TABLE, the reason is data in use. The same output with SELECT 1 as the
    // query gives only the server's sentence.
    const struct {
        const char* what;
        const char* locale;
        // Whole output with its line breaks, since the order of lines matters: a warning printed
        // before the error is left out, except the password file's when no password was supplied,
        // and that one is put after the error. Without an error line the last line is used.
        QString printed;
        // Empty when the server cannot be asked; a lock wait then cannot be recognised, and the
        // server's printed words are the reason.
        QString serverTimeout;  // what the server says of a statement out of time
        // Server words after a failed query lose their severity, so "permission denied for table
        // rkdt" stands alone. A refused login keeps its FATAL, being part of the client library's
        // message. In neither does the final line break remain.
        QString reason;
        // True just for the rows whose failed query was LOCK TABLE and whose connection did not
        // end. Asking costs a call to the server, so the other failures must be settled from the
        // printed text alone.
        bool asksTheServer;
    } cases[] = {
        // A Chinese desktop.
        {"lock wait, the server speaking Chinese", kChinese,
         QStringLiteral("pg_dump: 错误: 查询失败: 错误:  由于语句执行超时，正在取消查询命令\n") + kLockDetail, kChineseTimeout,
         db::dataInUseReason(), true},
        {"lock wait, the server speaking English, after warnings", kChinese,
         QStringLiteral("警告: 口令文件\"/home/u/.pgpass\"的访问权限过大; 权限应设置 为 u=rw (0600)或更少\n"
                        "pg_dump: 警告: 无法确定在语句中插入 IF EXISTS 的位置\n"
                        "pg_dump: 错误: 查询失败: ERROR:  canceling statement due to statement timeout\n") +
             kLockDetail,
         kEnglishTimeout, db::dataInUseReason(), true},
        {"denied right on the locked table", kChinese,
         QStringLiteral("pg_dump: 错误: 查询失败: 错误:  对表 rkdt 权限不够\n") + kLockDetail, kChineseTimeout,
         QStringLiteral("对表 rkdt 权限不够"), true},
        {"the server cannot be asked: its words", kChinese,
         QStringLiteral("pg_dump: 错误: 查询失败: 错误:  由于语句执行超时，正在取消查询命令\n") + kLockDetail, QString(),
         kChineseTimeout, true},
        {"a statement out of time that is not the lock", kChinese,
         QStringLiteral("pg_dump: 错误: 查询失败: 错误:  由于语句执行超时，正在取消查询命令\n"
                        "pg_dump: detail: Query was: SELECT 1 FROM rkdt\n"),
         kChineseTimeout, kChineseTimeout, false},
        {"connection ended by the server during the lock wait", kChinese,
         QStringLiteral("pg_dump: 错误: 查询失败: 致命错误:  由于管理员命令中断联接\n服务器意外地关闭了联接\n"
                        "\t这种现象通常意味着服务器在处理请求之前\n或者正在处理请求的时候意外中止\n") +
             kLockDetail,
         kChineseTimeout, db::connectionLostReason(), false},
        {"connection ended while a table was copied", kChinese,
         QStringLiteral("pg_dump: 错误: 转储表 \"rkdt\" 的内容的 SQL 命令失败: PQendcopy() 失败.\n"
                        "pg_dump: detail: 来自服务器的错误信息: 服务器意外地关闭了联接\n"
                        "\t这种现象通常意味着服务器在处理请求之前\n或者正在处理请求的时候意外中止\n"
                        "pg_dump: detail: Command was: COPY public.rkdt (id, bh) TO stdout;\n"),
         kChineseTimeout, db::connectionLostReason(), false},
        {"password refused", kChinese,
         QStringLiteral("pg_dump: 错误: 连接到\"127.0.0.1\"上的服务器，端口5432失败：致命错误:  用户 \"cangku\" Password 认证失败\n"
                        "从文件\"/home/u/.pgpass\"中获取口令\n"),
         kChineseTimeout,
         QStringLiteral("连接到\"127.0.0.1\"上的服务器，端口5432失败：致命错误:  用户 \"cangku\" Password 认证失败\n"
                        "从文件\"/home/u/.pgpass\"中获取口令"),
         false},
        {"password file others may read", kChinese,
         QStringLiteral("警告: 口令文件\"/home/u/.pgpass\"的访问权限过大; 权限应设置 为 u=rw (0600)或更少\n"
                        "pg_dump: 错误: 连接到\"127.0.0.1\"上的服务器，端口5432失败：fe_sendauth: no password supplied\n"),
         kChineseTimeout,
         QStringLiteral("连接到\"127.0.0.1\"上的服务器，端口5432失败：fe_sendauth: no password supplied\n"
                        "警告: 口令文件\"/home/u/.pgpass\"的访问权限过大; 权限应设置 为 u=rw (0600)或更少"),
         false},
        {"full disk", kChinese, QStringLiteral("pg_dump: 错误: 无法写到输出文件: 设备上没有空间\n"), kChineseTimeout,
         QStringLiteral("无法写到输出文件: 设备上没有空间"), false},
        {"no error line: the last line", kChinese, QStringLiteral("pg_dump: 警告: 甲\n出了错\n"), kChineseTimeout,
         QStringLiteral("出了错"), false},
        {"nothing printed", kChinese, QString(), kChineseTimeout, QString(), false},

        // A desktop whose locale is C.
        {"lock wait, the server speaking Chinese", kUntranslated,
         QStringLiteral("pg_dump: error: query failed: 错误:  由于语句执行超时，正在取消查询命令\n") + kLockDetail,
         kChineseTimeout, db::dataInUseReason(), true},
        {"denied right on the locked table", kUntranslated,
         QStringLiteral("pg_dump: error: query failed: ERROR:  permission denied for table rkdt\n") + kLockDetail,
         kEnglishTimeout, QStringLiteral("permission denied for table rkdt"), true},
        {"connection ended by the server during the lock wait", kUntranslated,
         QStringLiteral("pg_dump: error: query failed: FATAL:  terminating connection due to administrator command\n"
                        "server closed the connection unexpectedly\n"
                        "\tThis probably means the server terminated abnormally\n"
                        "\tbefore or while processing the request.\n") +
             kLockDetail,
         kEnglishTimeout, db::connectionLostReason(), false},
        {"connection ended while a table was copied", kUntranslated,
         QStringLiteral("pg_dump: error: Dumping the contents of table \"rkdt\" failed: PQgetCopyData() failed.\n"
                        "pg_dump: detail: Error message from server: server closed the connection unexpectedly\n"
                        "\tThis probably means the server terminated abnormally\n"
                        "\tbefore or while processing the request.\n"
                        "pg_dump: detail: Command was: COPY public.rkdt (id, bh) TO stdout;\n"),
         kEnglishTimeout, db::connectionLostReason(), false},
        {"password refused", kUntranslated,
         QStringLiteral("pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
                        "authentication failed for user \"cangku\"\npassword retrieved from file \"/home/u/.pgpass\"\n"),
         kEnglishTimeout,
         QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication "
                        "failed for user \"cangku\"\npassword retrieved from file \"/home/u/.pgpass\""),
         false},
        {"password file others may read", kUntranslated,
         QStringLiteral("WARNING: password file \"/home/u/.pgpass\" has group or world access; permissions should be "
                        "u=rw (0600) or less\npg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: "
                        "fe_sendauth: no password supplied\n"),
         kEnglishTimeout,
         QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied\n"
                        "WARNING: password file \"/home/u/.pgpass\" has group or world access; permissions should be "
                        "u=rw (0600) or less"),
         false},
        {"a file that cannot be written", kUntranslated,
         QStringLiteral("pg_dump: error: could not open output file \"/b/x.vzs\": Permission denied\n"),
         kEnglishTimeout, QStringLiteral("could not open output file \"/b/x.vzs\": Permission denied"), false},
        {"full disk", kUntranslated,
         QStringLiteral("pg_dump: warning: a\npg_dump: error: could not write to output file: No space left on device\n"),
         kEnglishTimeout, QStringLiteral("could not write to output file: No space left on device"), false},
    };
    // Both sets are read before the loop, and no language object is alive while the cases run: the
    // reason must follow from the words passed in, not from the desktop's language at that moment.
    const db::PgDumpWords zh = wordsOn(kChinese), en = wordsOn(kUntranslated);
    for (const auto& c : cases) {
        // Several case names occur once for each desktop, so the locale goes in front to tell them
        // apart.
        SCOPED_TRACE(std::string(c.locale) + ": " + c.what);
        bool asked = false;
        const QString reason =
            db::pgDumpFailureReason(c.printed, c.locale == kChinese ? zh : en, [&] {
                // Set before the answer is returned, so a call counts even when the answer is
                // empty, as in the case of a server that cannot be asked.
                asked = true;
                return c.serverTimeout;
            });
        EXPECT_EQ(reason, c.reason);
        // Checked in both directions: a needless question fails a case just as a missing one does,
        // even where the reason came out right.
        EXPECT_EQ(asked, c.asksTheServer);
    }
}
