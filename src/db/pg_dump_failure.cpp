#include "db/pg_dump_failure.h"

#include <QProcess>
#include <QRegularExpression>

#include <libintl.h>
#include <libpq-fe.h>
#include <locale.h>

#include <algorithm>

namespace vurn::db {
namespace {

// Every line pg_dump prints of its own begins so.
const QString& ownLineHead() {
    static const QString head = QStringLiteral("pg_dump: ");
    return head;
}

// The client library this program loads, whose messages pg_dump prints too.
int clientLibraryMajorVersion() { return PQlibVersion() / 10000; }

// A message's head: its text up to its first value or its first line break.
QString headOf(const QString& message) {
    qsizetype end = message.size();
    for (const QChar c : {QChar(u'%'), QChar(u'\n')}) {
        const qsizetype at = message.indexOf(c);
        if (at >= 0) end = std::min(end, at);
    }
    return message.left(end);
}

// The catalogue's translation of a message, in the locale this thread uses.
QString translated(const QByteArray& domain, const char* message) {
    return QString::fromUtf8(dgettext(domain.constData(), message));
}

// The locale pg_dump takes from the same environment: where the
// environment names a locale not installed here, pg_dump keeps "C" and
// prints its words untranslated.
class DesktopMessages {
public:
    DesktopMessages() {
        locale_ = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
        if (!locale_) locale_ = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        previous_ = uselocale(locale_);
    }
    ~DesktopMessages() {
        uselocale(previous_);
        freelocale(locale_);
    }
    DesktopMessages(const DesktopMessages&) = delete;
    DesktopMessages& operator=(const DesktopMessages&) = delete;

private:
    locale_t locale_;
    locale_t previous_;
};

bool containsAny(const QString& line, const QStringList& heads) {
    return std::any_of(heads.begin(), heads.end(), [&](const QString& h) { return line.contains(h); });
}

bool beginsWithAny(const QString& line, const QStringList& heads) {
    return std::any_of(heads.begin(), heads.end(), [&](const QString& h) { return line.startsWith(h); });
}

}  // namespace

int pgDumpMajorVersion(const QString& program, const QProcessEnvironment& env) {
    static const QRegularExpression version(QStringLiteral("\\(PostgreSQL\\) (\\d+)"));
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.start(program, {QStringLiteral("--version")});
    if (proc.waitForFinished(-1)) {
        const QRegularExpressionMatch m = version.match(QString::fromLocal8Bit(proc.readAllStandardOutput()));
        if (m.hasMatch()) return m.captured(1).toInt();
    }
    return clientLibraryMajorVersion();
}

PgDumpWords pgDumpWords(int pgDumpMajorVersion) {
    // The message domains carry the major version, as the catalogues'
    // file names do (pg_dump-15.mo, libpq5-15.mo).
    const QByteArray dump = "pg_dump-" + QByteArray::number(pgDumpMajorVersion);
    const QByteArray libpq = "libpq5-" + QByteArray::number(clientLibraryMajorVersion());
    for (const QByteArray& domain : {dump, libpq}) bind_textdomain_codeset(domain.constData(), "UTF-8");

    const DesktopMessages desktop;
    PgDumpWords w;
    w.errorLine = ownLineHead() + translated(dump, "error: ");
    w.detailLine = ownLineHead() + translated(dump, "detail: ");
    w.queryFailed = headOf(translated(dump, "query failed: %s"));
    w.queryWas = headOf(translated(dump, "Query was: %s"));
    for (const char* ended : {"server closed the connection unexpectedly\n"
                              "\tThis probably means the server terminated abnormally\n"
                              "\tbefore or while processing the request.\n",
                              "no connection to the server\n", "could not receive data from server: %s\n",
                              "could not send data to server: %s\n", "SSL SYSCALL error: EOF detected\n",
                              "SSL connection has been closed unexpectedly\n"})
        w.connectionEnded << headOf(translated(libpq, ended));
    for (const char* warning :
         {"WARNING: password file \"%s\" has group or world access; permissions should be u=rw (0600) or less\n",
          "WARNING: password file \"%s\" is not a plain file\n"})
        w.passwordFileWarnings << headOf(translated(libpq, warning));
    return w;
}

QString pgDumpFailureReason(const QString& printed, const PgDumpWords& words,
                            const std::function<QString()>& serverTimeoutWords) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]+"));
    const QStringList lines = printed.split(lineBreak, Qt::SkipEmptyParts);
    // Warnings (the client library's, pg_dump's own) may come first; pg_dump
    // stops at its first error, and only the rest of it and its details follow.
    const auto error =
        std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(words.errorLine); });
    if (error == lines.end()) return lines.isEmpty() ? QString() : lines.last().trimmed();

    if (std::any_of(error, lines.end(), [&](const QString& l) { return containsAny(l, words.connectionEnded); }))
        return connectionLostReason();

    // The error's words go on over the lines up to pg_dump's next one.
    QStringList failure{error->mid(words.errorLine.size()).trimmed()};
    auto next = error + 1;
    for (; next != lines.end() && !next->startsWith(ownLineHead()); ++next) failure << next->trimmed();

    if (failure.first().startsWith(words.queryFailed)) {
        const QString server = failure.join(u'\n').mid(words.queryFailed.size());
        const bool locking = std::any_of(next, lines.end(), [&](const QString& l) {
            return l.startsWith(words.detailLine) &&
                   l.mid(words.detailLine.size()).startsWith(words.queryWas + QStringLiteral("LOCK TABLE "));
        });
        if (locking && serverTimeoutWords) {
            const QString timeout = serverTimeoutWords();
            if (!timeout.isEmpty() && failureWords(server, true) == timeout) return dataInUseReason();
        }
        return statementFailureReason(server, true);
    }

    for (auto l = lines.begin(); l != error; ++l)
        if (beginsWithAny(*l, words.passwordFileWarnings)) failure << l->trimmed();
    return failure.join(u'\n');
}

QString serverStatementTimeoutWords(const PgParams& params) {
    Connection c;
    try {
        c = Connection::openPostgres(params);
    } catch (const DbError&) {
        return {};
    }
    try {
        Transaction t(c);
        c.exec(QStringLiteral("SET LOCAL statement_timeout = 1"));
        try {
            c.exec(QStringLiteral("SELECT pg_sleep(1)"));
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::Other && e.origin() == DbError::Origin::Engine)
                return failureWords(e.message(), true);
        }
    } catch (const DbError&) {
        // The server could not be asked: its words stay unknown.
    }
    return {};
}

}  // namespace vurn::db
