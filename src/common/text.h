#pragma once
// Small text helpers the layers above share, apart from the list fillers so
// that a file needing one does not pull the lists in.

#include <QString>
#include <QStringView>

namespace vurn::common {

// Removes ordinary blanks (U+0020) at both ends; other blanks stay.
QString trimBlanks(QStringView text);

}  // namespace vurn::common
