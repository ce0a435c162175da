#pragma once
// What a failed pg_dump printed, read in the language it speaks to this
// desktop: pg_dump and the client library print their own words from their
// message catalogues, in the language of the environment it runs in; the
// server's words come in the server's language.

#include "db/connection.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace vurn::db {

// The words that tell pg_dump's lines apart, in one language.
struct PgDumpWords {
    QString errorLine;    // the head of its error line: "pg_dump: error: ", "pg_dump: 错误: "
    QString detailLine;   // the head of a detail of the error: "pg_dump: detail: "
    QString queryFailed;  // a failed query's words begin with it: "query failed: ", "查询失败: "
    QString queryWas;     // a detail naming that query: "Query was: "
    // The heads of the client library's lines for a connection that ended
    // ("server closed the connection unexpectedly", "服务器意外地关闭了联接" ...).
    QStringList connectionEnded;
    // The heads of the client library's warnings on the password file, the
    // cause of a login without a password ("WARNING: password file \"",
    // "警告: 口令文件\"").
    QStringList passwordFileWarnings;
};

// The major version of the pg_dump that runs as the program and
// environment given (Debian's wrapper picks one by its environment), which
// names its message catalogue; the client library's where it cannot tell.
int pgDumpMajorVersion(const QString& program, const QProcessEnvironment& env);

// The words as pg_dump of the given major version, with the client library
// this program loads, prints them in this process's environment: in the
// language of its locale (and LANGUAGE), untranslated where that locale is
// not installed, as pg_dump itself decides.
PgDumpWords pgDumpWords(int pgDumpMajorVersion);

// The reason told after the program's words for what a failed pg_dump
// printed:
// - a connection that ended (while waiting, copying or querying):
//   connectionLostReason();
// - its LOCK TABLE ran out of the lock wait, which the server tells as a
//   statement that ran out of time (serverTimeoutWords, asked only then,
//   gives the server's words for that): dataInUseReason();
// - another failed query: the server's words without their severity;
// - any other failure (a login, a file): its error line without its tags
//   and the lines that go on from it, then the client library's warnings
//   on the password file printed before it, which say why no password was
//   given.
// pg_dump's own warnings before its error are never the reason. With no
// error line, the last line printed.
QString pgDumpFailureReason(const QString& printed, const PgDumpWords& words,
                            const std::function<QString()>& serverTimeoutWords);

// What the server says, in the language it speaks to this login on this
// database, of a statement that ran out of time; empty where it cannot be
// asked.
QString serverStatementTimeoutWords(const PgParams& params);

}  // namespace vurn::db
