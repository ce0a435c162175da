#pragma once
// Account sets made in the shared installation the way the wizard makes them.

#include "accountsets/wizard.h"
#include "support/installation.h"

namespace vurn::test {

// Wizard fields for a new set with the next code.
accountsets::AccountSetParams setParams(Installation& inst, const QString& name,
                                        const QString& password = QStringLiteral("pw"));
// Creates a set and returns its code; fails the test when it cannot.
QString createSet(Installation& inst, const QString& name, const QString& password = QStringLiteral("pw"));
// Waits until no session is left on the set's server database: a deletion
// refuses a set others are connected to, and a connection closed a moment
// ago (the set's creation's own, say) is listed until the server has ended
// it. True at once on a file; false on the deadline.
bool untilSetIsLeft(const Installation& inst, const QString& code);

}  // namespace vurn::test
