/*
 * Sets VURNMAT_HOME for the whole process while an object lives, then puts back what was there;
 * nested objects must end in reverse order.
 */
#pragma once
// Points the program folder (VURNMAT_HOME) somewhere else for one test.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vurn::test {

class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const QString& path) : old_(qgetenv("VURNMAT_HOME")), had_(qEnvironmentVariableIsSet("VURNMAT_HOME")) {
        qputenv("VURNMAT_HOME", path.toUtf8());
    }
    ~ProgramFolderOverride() {
        if (had_)
            qputenv("VURNMAT_HOME", old_);
        else
            qunsetenv("VURNMAT_HOME");
    }
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

private:
    QByteArray old_;
    // Tells an unset variable from an empty one; `old_` is empty for both.
    bool had_;
};

}  // namespace vurn::test
