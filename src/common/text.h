#pragma once
// Small text helpers the layers above share, apart from the list fillers so
// that a file needing one does not pull the lists in.

#include <QString>
#include <QStringView>

namespace vurn::common {

// Removes ordinary blanks (U+0020) at both ends; other blanks stay.
QString trimBlanks(QStringView text);

// True when the text holds nothing but ordinary blanks: such a box adds no
// condition to a query.
bool isBlank(QStringView text);

}  // namespace vurn::common
