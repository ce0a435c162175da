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

}  // namespace vurn::test
