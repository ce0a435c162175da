#include "start/login.h"

#include "accountsets/account_sets.h"

#include "common/password.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "start/master_data_copy.h"
#include "start/system_file.h"

#include <QDate>

namespace vurn::start {

using db::Connection;
using db::DbError;
using db::Flag;
using db::Statement;

QString SystemOperatorInitialPassword() {
    const QString set = qEnvironmentVariable(kSystemPasswordVariable);
    return set.isEmpty() ? kDefaultSystemOperatorPassword : set;
}

bool EnsureSystemOperator(Connection& common) {
    // Counted and inserted under a lock in one transaction: two workstations
    // loading their login windows at once make one SYSTEM between them.
    db::Transaction tx(common);
    db::dialect::lockTableForWrite(common, QStringLiteral("XTUSER"));
    const qint64 count =
        common.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE MC = ?"), {kSystemOperatorName}).toLongLong();
    if (count > 0) return false;
    const Flag yes{true};
    common.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kSystemOperatorNumber, kSystemOperatorName, HashPassword(SystemOperatorInitialPassword()), yes, yes,
                 yes, yes, yes, yes, yes, yes});
    tx.commit();
    return true;
}

QStringList ListOperators(const Connection& common) {
    QStringList names;
    Statement st(common, QStringLiteral("SELECT MC FROM XTUSER ORDER BY ID"));
    st.exec();
    while (st.next()) names << st.text(0);
    return names;
}

QStringList ListAccountSets(const Connection& common) {
    QStringList entries;
    for (const auto& set : accountsets::ListAccountSets(common)) entries << set.entryText();
    return entries;
}

LoginWindowData PrepareLoginWindow(Session& s, db::Databases& d) {
    LoginWindowData out;
    const QString mode = LoadSystemSettings(s, d);
    if (!IsDatabaseModeResult(mode)) {
        out.failure = mode;
        return out;
    }
    try {
        EnsureSystemOperator(d.CommonDatabase);
        out.operators = ListOperators(d.CommonDatabase);
        out.accountSets = ListAccountSets(d.CommonDatabase);
    } catch (const DbError& e) {
        // A dropped connection says so in the program's words; the
        // driver's reason is then empty or in the engine's language.
        out.failure = e.userText();
    }
    return out;
}

QString messageOf(PasswordCheck r) {
    switch (r) {
    case PasswordCheck::Correct: return QString();
    case PasswordCheck::Wrong: return kWrongPasswordText;
    case PasswordCheck::TooManyWrong: return kIllegalUserText;
    }
    return QString();
}

PasswordCheck CheckOperatorPassword(Session& s, const Connection& common, const QString& operatorName,
                                    const QString& typed) {
    bool correct = false;
    qint64 id = 0;
    QString stored;
    {
        Statement st(common, QStringLiteral("SELECT ID, PASS FROM XTUSER WHERE MC = ? ORDER BY ID"));
        st.exec({operatorName});
        if (st.next() && !st.isNull(1)) {
            id = st.integer(0);
            stored = st.text(1);
            correct = VerifyPassword(stored, typed);
        }
    }
    if (correct) {
        s.PasswordFailures = 0;
        // A password stored in the clear before hashing is hashed now; the
        // condition keeps a change made meanwhile elsewhere.
        if (!IsPasswordHash(stored))
            common.exec(QStringLiteral("UPDATE XTUSER SET PASS = ? WHERE ID = ? AND PASS = ?"),
                        {HashPassword(typed), id, stored});
        return PasswordCheck::Correct;
    }
    if (s.PasswordFailures >= 2) return PasswordCheck::TooManyWrong;
    ++s.PasswordFailures;
    return PasswordCheck::Wrong;
}

OperatorRecord ReadOperator(const Connection& common, const QString& operatorName) {
    OperatorRecord r;
    Statement st(common,
                 QStringLiteral("SELECT ID, BH, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL FROM XTUSER "
                                "WHERE MC = ? ORDER BY ID"));
    st.exec({operatorName});
    if (!st.next()) return r;
    r.found = true;
    r.id = st.integer("ID");
    r.number = st.text("BH");
    r.rights = Rights{st.flag("JBXX"), st.flag("FGFGL"), st.flag("JHGL"), st.flag("WZRK"),
                      st.flag("WOUT"), st.flag("XXCX"),  st.flag("TJBB"), st.flag("XTGL")};
    return r;
}

namespace {

QString firstText(const Connection& c, const QString& sql) {
    Statement st(c, sql);
    st.exec();
    return st.next() ? st.text(0).trimmed() : QString();
}

}  // namespace

LoginResult CompleteLogin(Session& session, db::Databases& d, const QString& operatorName, const QString& setEntry) {
    LoginResult result;
    // Everything happens on a copy: the running session changes only when the login succeeds.
    Session s = session;
    const auto set = accountsets::AccountSetEntry::fromText(setEntry);
    s.CurSetCode = set.code;
    s.CurSetName = set.name;
    s.OperatorName = operatorName;

    db::Databases opened;
    const QString failure = s.isServerMode() ? db::OpenAccountSetSql(s, opened) : db::OpenAccountSetJet(s, opened);
    if (!failure.trimmed().isEmpty()) {
        result.message = failure;
        return result;
    }
    Connection& accountSet = opened.AccountSetDatabase;
    try {
        {
            db::Transaction tx(accountSet);
            const QString year = QString::number(QDate::currentDate().year());
            if (accountSet.scalar(QStringLiteral("SELECT COUNT(*) FROM YY WHERE YY = ?"), {year}).toLongLong() == 0)
                accountSet.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {year});
            CopyMasterData(s, d.CommonDatabase, accountSet);
            tx.commit();
        }
        // The indexes a set made before them lacks are not built here: the
        // main window starts them in the background once it stands.
        // The copy above and the vouchers since the last login change what
        // the planner should know; PostgreSQL's autovacuum keeps its own.
        if (!accountSet.isPostgres()) db::refreshAccountSetStatistics(accountSet);

        const OperatorRecord op = ReadOperator(d.CommonDatabase, operatorName);
        s.OperatorCode = op.number;
        s.OperatorId = op.id;
        s.OperatorIsAdministrator = op.isAdministrator();
        result.rights = op.rights;
        s.OperatorRights = op.rights;

        result.started = accountSet.scalar(QStringLiteral("SELECT COUNT(*) FROM ZN")).toLongLong() > 0;
        if (result.started) {
            // A set never started keeps the period of the login before.
            s.CurYear = firstText(accountSet, QStringLiteral("SELECT N FROM ZN"));
            s.CurMonth = firstText(accountSet, QStringLiteral("SELECT Y FROM ZY"));
            Statement st(accountSet, QStringLiteral("SELECT KZN, KZY FROM KZTZY"));
            st.exec();
            if (st.next()) {
                s.StartYear = st.text(0).trimmed();
                s.StartMonth = st.text(1).trimmed();
            }
        }
    } catch (const DbError& e) {
        result.started = false;
        result.rights = Rights{};
        // A dropped connection says so; the driver's reason is empty then.
        result.message = e.userText();
        return result;
    }

    session = s;
    d.AccountSetDatabase = std::move(accountSet);
    result.ok = true;
    return result;
}

}  // namespace vurn::start
