#include "db/attached_file.h"

#include "db/native_handle.h"

#include <sqlite3.h>

#include <QByteArray>

namespace vurn::db {

namespace {

// The full path of a schema's file as SQLite names it, or null.
const char* fileOf(const Connection& c, const QByteArray& schema) {
    return sqlite3_db_filename(sqliteHandle(c.qt()), schema.constData());
}

bool attachedAs(const Connection& c, const QByteArray& schema, const char* file) {
    const char* attached = fileOf(c, schema);
    return attached && file && *file && qstrcmp(attached, file) == 0 &&
           sqlite3_db_readonly(sqliteHandle(c.qt()), schema.constData()) == 1;
}

}  // namespace

bool attachedForReading(const Connection& c, const QString& schema, const Connection& other) {
    if (c.isPostgres() || other.isPostgres()) return false;
    return attachedAs(c, schema.toUtf8(), fileOf(other, QByteArrayLiteral("main")));
}

bool attachForReading(const Connection& c, const QString& schema, const Connection& other) {
    if (c.isPostgres() || other.isPostgres())
        throw DbError::fault(QStringLiteral("only an SQLite file is attached to an SQLite connection"));
    const QByteArray name = schema.toUtf8();
    // The path as SQLite resolved it when the other connection opened it.
    const QByteArray file = fileOf(other, QByteArrayLiteral("main"));
    if (attachedAs(c, name, file.constData())) return true;
    if (c.transactionDepth() > 0) return false;
    if (file.isEmpty()) throw DbError::fault(QStringLiteral("a file attached for reading has no path"));
    // The schema's name is the program's own; the file's travels bound, as
    // a URI that opens it for reading only (every character of the path
    // but the separators written as its bytes, so none reads as a URI's),
    // which the connection reads as one since it opens so (db/connection.cpp),
    // whatever the library's own setting.
    if (fileOf(c, name)) c.exec(QStringLiteral("DETACH DATABASE ") + schema);
    c.exec(QStringLiteral("ATTACH DATABASE ? AS ") + schema,
           {QStringLiteral("file://") + QString::fromLatin1(file.toPercentEncoding("/")) + QStringLiteral("?mode=ro")});
    if (attachedAs(c, name, file.constData())) {
        // Read through the page cache, not a memory map: the file's own
        // connection changes it, and every change seen unmaps a map whole.
        c.exec(QStringLiteral("PRAGMA %1.mmap_size = 0").arg(schema));
        return true;
    }
    c.exec(QStringLiteral("DETACH DATABASE ") + schema);
    throw DbError::fault(QStringLiteral("a file could not be attached for reading only: %1").arg(QString::fromUtf8(file)));
}

}  // namespace vurn::db
