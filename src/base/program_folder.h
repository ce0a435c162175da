#pragma once
// The program folder: where the program finds its data, skins, pictures,
// help and report templates.

#include <QString>

namespace vurn {

// The folder of the executable, or VURNMAT_HOME when set (tests use a
// temporary one).
QString ProgramFolder();
// A path under the program folder ("DATA/SYSTEM/LOGO.vzd").
QString programPath(const QString& relative);

}  // namespace vurn
