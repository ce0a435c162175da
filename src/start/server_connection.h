#pragma once
// The server set-up after the first run chose the server mode: a test of the
// typed server data against the common database, saving it, or abandoning
// the set-up so the next start is a first run again.

#include "db/connection.h"

#include <QString>

namespace vurn::start {

inline const QString kServerTestSucceededText =
    QStringLiteral("测试联接成功！请将系统连接参数进行保存，运行建库程序！");
inline const QString kServerTestFailedText = QStringLiteral("测试联接失败，系统数据库不存在，请运行建库程序！谢谢！");
inline const QString kServerMissingText = QStringLiteral("对不起，请将服务器名称或IP地址输入完整！");
inline const QString kLoginMissingText = QStringLiteral("对不起，请将服务器用户名称输入完整！");
inline const QString kServerSavedText = QStringLiteral("数据库基本参数保存完毕！如果没有建库，请运行建库程序。谢谢！");

struct ServerTestResult {
    bool ok = false;
    QString message;  // kServerTestSucceededText or kServerTestFailedText
    QString reason;   // the driver's description of a failure
};

// How long the connection test waits for the server.
inline constexpr int kServerTestTimeoutSeconds = 30;

// The connection data of the test: the common database of the typed server
// ("host", "host:port" or "(local)") for the typed login and password, all
// trimmed, waiting kServerTestTimeoutSeconds for an answer.
db::PgParams ServerTestParams(const QString& server, const QString& login, const QString& password);

// Opens the common database with the typed data (trimmed) through a
// short-lived connection and closes it at once. On success the caller
// registers the data source (CreateSqlServerDsn); on failure it abandons the
// set-up and ends the program.
ServerTestResult TestServerConnection(const QString& server, const QString& login, const QString& password);

enum class ServerSaveResult {
    Saved,          // kServerSavedText; the program then ends
    ServerMissing,  // kServerMissingText; nothing written
    LoginMissing,   // kLoginMissingText; nothing written
    PasswordFileFailed,  // DBINI written, the password file could not be: *error tells why
};
QString messageOf(ServerSaveResult r);

// Writes DBINI (server and login as typed, the password column empty) in
// one transaction, and the password into PostgreSQL's password file for the
// server and login, for every database of that server (the common one and
// the account sets'). Password, server and login are trimmed there, as the
// test and every later connection use them. An empty password is accepted.
// Throws db::DbError when the system file cannot be written.
ServerSaveResult SaveServerData(const QString& server, const QString& login, const QString& password,
                                QString* error = nullptr);

// Empties DBSQL: the next start is a first run again. Throws db::DbError.
void AbandonServerSetup();

}  // namespace vurn::start
