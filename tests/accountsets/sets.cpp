/*
 * Makes account sets for the tests by running the real creation with the wizard's fields filled
 * in, the code being proposed from the common database just before it is used.
 */
#include "sets.h"

#include "accountsets/creation.h"
#include "support/server_sessions.h"

namespace vurn::test {

accountsets::AccountSetParams setParams(Installation& inst, const QString& name, const QString& password) {
    accountsets::AccountSetParams p;
    p.code = accountsets::NextAccountSetCode(inst.dbs.CommonDatabase);
    p.name = name;
    p.password = password;
    p.currency = QStringLiteral("人民币");
    p.exchangeFactor = QStringLiteral("1.000");
    return p;
}

QString createSet(Installation& inst, const QString& name, const QString& password) {
    const auto p = setParams(inst, name, password);
    const auto r = accountsets::CreateAccountSet(inst.session, inst.dbs, p);
    // EXPECT_EQ records a failure without leaving, so the code is returned even when no set was
    // made.
    EXPECT_EQ(r.outcome, accountsets::CreationOutcome::Created) << r.message.toStdString();
    return p.code;
}

bool untilSetIsLeft(const Installation& inst, const QString& code) {
    return !inst.server() || untilNoOtherSessionsOn(inst.dbs.CommonDatabase, inst.serverName(code));
}

}  // namespace vurn::test
