/*
 * Keeps one login's entry in PostgreSQL's password file current. StorePgPassword reads the whole
 * file, compares each line's unescaped key fields with the given ones, replaces or appends the
 * entry, and renames a finished temporary file over the old one. Writing and reading must agree on
 * the escaping, otherwise an old entry is not recognised and a second one is added.
 */
#include "start/pgpass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>

namespace vurn::start {
namespace {

QString escaped(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (QChar c : field) {
        if (c == u':' || c == u'\\') out += u'\\';
        out += c;
    }
    return out;
}

// The first four fields of a line, unescaped; fewer when the line is short.
QStringList keyFields(const QString& line) {
    // A field is stored only when its colon is reached, so h:5432:*:u:pw gives h, 5432, * and u,
    // and the password is not collected. A line with fewer than four separators gives a shorter
    // list, which cannot equal a key.
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < line.size() && fields.size() < 4; ++i) {
        const QChar c = line.at(i);
        // The character after a backslash is taken literally, so an escaped colon does not end the
        // field. A lone backslash at the end of the line stays as it is.
        if (c == u'\\' && i + 1 < line.size()) {
            current += line.at(++i);
        } else if (c == u':') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return fields;
}

}  // namespace

QString PgPassFilePath() {
    const QString set = qEnvironmentVariable("PGPASSFILE");
    if (!set.isEmpty()) return set;
    return QDir(QDir::homePath()).filePath(QStringLiteral(".pgpass"));
}

QString pgPassLine(const QString& host, const QString& port, const QString& database, const QString& user,
                   const QString& password) {
    return QStringList{escaped(host), escaped(port), escaped(database), escaped(user), escaped(password)}.join(u':');
}

bool StorePgPassword(const QString& host, const QString& port, const QString& database, const QString& user,
                     const QString& password, QString* error) {
    const QString path = PgPassFilePath();
    const QStringList key{host, port, database, user};

    QStringList lines;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error) *error = existing.errorString();
            return false;
        }
        const QString text = QString::fromUtf8(existing.readAll());
        existing.close();
        lines = text.split(u'\n');
        // The final newline leaves an empty last element; kept, it would add a blank line at each
        // save.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    }

    const QString entry = pgPassLine(host, port, database, user, password);
    QStringList kept;
    bool replaced = false;
    for (const QString& line : lines) {
        // The key is compared as plain text: a * in it matches only a line that also has *, not
        // one naming a database.
        if (line.startsWith(u'#') || keyFields(line) != key) {
            kept << line;
        } else if (!replaced) {
            kept << entry;  // in the old line's place
            replaced = true;
        }  // a further line of the same key is dropped
    }
    if (!replaced) kept << entry;
    lines = kept;

    // The temporary file is made beside the target because a rename cannot cross file systems, so
    // the folder must exist first.
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // A temporary file is created readable by its owner only; it replaces the
    // old file at once, so no moment exists with the password readable by others.
    QTemporaryFile tmp(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Each failure return below thereby deletes the unfinished file and leaves the old one in
    // place.
    tmp.setAutoRemove(true);
    if (!tmp.open()) {
        if (error) *error = tmp.errorString();
        return false;
    }
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray data = (lines.join(u'\n') + u'\n').toUtf8();
    // Flushing brings out a write error, such as a full disk, before the old file is replaced.
    if (tmp.write(data) != data.size() || !tmp.flush()) {
        if (error) *error = tmp.errorString();
        return false;
    }
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        if (error) *error = QStringLiteral("无法写入口令文件：%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    tmp.setAutoRemove(false);
    return true;
}

}  // namespace vurn::start
