#pragma once
// The tests that the master-data editors apply to typed codes and names.

#include <QString>

namespace vurn::masterdata {

// A code typed as a number: digits only, after removing ordinary blanks at
// both ends; not empty.
bool isDigitCode(const QString& typed);

// Read as a number the way the editors read a name (a name may not be one):
// blanks around, an optional sign, digits with one point, an optional
// exponent.
bool looksNumeric(const QString& text);

}  // namespace vurn::masterdata
