#pragma once
// A running main program for the window tests: a Program whose end is
// recorded, scripted dialogs, and a home folder of the test's own, so that
// the ODBC files and PostgreSQL's password file the windows write never
// touch the real user's.

#include "db/connection.h"
#include "db/databases.h"
#include "platform/program.h"
#include "support/scripted_dialogs.h"

#include "support/installation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace vurn::test {

// Deletes every window: those that closed themselves and those still open.
// Only windows without a parent: the others (a combo box's pop-up list, a
// dialog opened from a window) go with their parent, which keeps pointers to them.
inline void deleteAllWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets windows that closed themselves go.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The one visible window of a class, or nullptr (and a failure when several are).
template <typename W>
W* visibleWindow() {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<W*>(w);
        if (!candidate || !candidate->isVisible()) continue;
        if (found) ADD_FAILURE() << "two visible windows of " << W::staticMetaObject.className();
        found = candidate;
    }
    return found;
}

// Copies skins from the source tree into the test's program folder.
inline void copySkins(const QString& programFolder, const QStringList& names) {
    const QDir source(QStringLiteral(VURN_FIXTURES_DIR "/../../skins"));
    QDir(programFolder).mkpath(QStringLiteral("skins"));
    for (const QString& name : names)
        QFile::copy(source.filePath(name), QDir(programFolder).filePath(QStringLiteral("skins/") + name));
}

class ProgramFixture {
public:
    ProgramFixture() {
        program.endProgram = [this](int code) { ends.push_back(code); };
    }
    ~ProgramFixture() { deleteAllWindows(); }

    QString userOdbcIni() const { return QDir(home_.path()).filePath(QStringLiteral(".odbc.ini")); }
    QString pgPassFile() const { return QDir(home_.path()).filePath(QStringLiteral("pgpass")); }

    // The user's files: ODBC data sources and PostgreSQL's password file.
    QTemporaryDir home_;
    ScopedEnv homeEnv_{"HOME", home_.path().toUtf8()};
    ScopedEnv iniEnv_{"ODBCINI", userOdbcIni().toUtf8()};
    ScopedEnv sysIniEnv_{"ODBCSYSINI", home_.path().toUtf8()};
    ScopedEnv passFileEnv_{"PGPASSFILE", pgPassFile().toUtf8()};

    ScriptedDialogs dialogs;
    Program program;
    std::vector<int> ends;  // exit codes passed to endProgram
};

inline db::Connection systemFile() { return db::Connection::openSqlite(db::SystemFilePath()); }

inline qint64 countRows(const db::Connection& c, const QString& table) {
    // Table names come from the tests' own fixed texts.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

}  // namespace vurn::test
