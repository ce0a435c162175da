/*
 * Finds the program's folder and builds paths under it; the environment is read again at each
 * call.
 */
#include "base/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace vurn {

QString ProgramFolder() {
    QString home = qEnvironmentVariable("VURNMAT_HOME");
    // An empty variable counts as not set, and a relative one is resolved against the current
    // directory.
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& relative) { return QDir(ProgramFolder()).filePath(relative); }

}  // namespace vurn
