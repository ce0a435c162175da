/*
 * Lists, adds, changes and deletes the operators in XTUSER and replaces an operator's own
 * password. Add, change and delete keep one order: open a transaction, lock the table, test the
 * stored rows, write, commit; a refusal returns before the commit. Expected refusals come back as
 * enum values, while other database errors leave as DbError. The own-password change takes no
 * table lock and instead repeats the tested hash in its WHERE clause.
 */
#include "admin/operators.h"

#include "common/password.h"
#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "start/login.h"

namespace vurn::admin {

using db::Connection;
using db::DbError;
using db::Flag;
using db::Statement;

namespace {

// PASS is left out, so no hash travels with the rows. rowOf reads by name, so a column removed
// here must go there too.
const QString kColumns = QStringLiteral("ID, BH, MC, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL");

OperatorRow rowOf(const Statement& st) {
    OperatorRow r;
    r.id = st.integer("ID");
    r.number = st.text("BH");
    r.name = st.text("MC");
    // Rights is filled by position: two flags swapped here would still compile and give an
    // operator the wrong rights.
    r.rights = Rights{st.flag("JBXX"), st.flag("FGFGL"), st.flag("JHGL"), st.flag("WZRK"),
                      st.flag("WOUT"), st.flag("XXCX"),  st.flag("TJBB"), st.flag("XTGL")};
    return r;
}

// Call it inside the transaction and before the tests. Without the lock two workstations could
// both find a number free and both write it.
void lockOperators(const Connection& c) { db::dialect::lockTableForWrite(c, QStringLiteral("XTUSER")); }

// The add's tests against every row but `except`, the number first. Numbers
// and names are compared without their outer blanks on both sides: " 999" or
// "SYSTEM " would otherwise pass for a free number or name beside the
// built-in operator's (TRIM removes blanks only, in both engines).
OperatorWrite taken(const Connection& c, const OperatorValues& v, qint64 except) {
    // The row being changed must not clash with itself: when row 5 keeps its number 12, ID <> 5
    // leaves it out and the count is 0. An add passes 0, having no row of its own yet.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE TRIM(BH) = ? AND ID <> ?"),
                 {common::trimBlanks(v.number), except})
            .toLongLong() > 0)
        return OperatorWrite::NumberTaken;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE TRIM(MC) = ? AND ID <> ?"),
                 {common::trimBlanks(v.name), except})
            .toLongLong() > 0)
        return OperatorWrite::NameTaken;
    return OperatorWrite::Done;
}

QString fitted(const char* column, const QString& text) {
    return db::fitTextColumn(db::DatabaseKind::Common, QStringLiteral("XTUSER"), QLatin1String(column), text);
}

}  // namespace

bool OperatorRow::builtIn() const { return start::isSystemOperatorRecord(number, name); }

std::vector<OperatorRow> ListOperatorRows(const Connection& common) {
    std::vector<OperatorRow> rows;
    Statement st(common, QStringLiteral("SELECT %1 FROM XTUSER ORDER BY ID").arg(kColumns));
    st.exec();
    while (st.next()) rows.push_back(rowOf(st));
    return rows;
}

// ChangeOperator and DeleteOperator call this under their lock, so what it returns cannot change
// before they write.
std::optional<OperatorRow> ReadOperatorRow(const Connection& common, qint64 id) {
    Statement st(common, QStringLiteral("SELECT %1 FROM XTUSER WHERE ID = ?").arg(kColumns));
    st.exec({id});
    if (!st.next()) return std::nullopt;
    return rowOf(st);
}

OperatorWrite AddOperator(Connection& common, const OperatorValues& given, const QString& password) {
    // The tests below run on the fitted values, the same text the INSERT stores, not on the text
    // as typed.
    const OperatorValues v{fitted("BH", given.number), fitted("MC", given.name), given.rights};
    // Hashed before the transaction opens, so other workstations do not wait on the lock for it.
    const QString hash = HashPassword(password);
    db::Transaction tx(common);
    lockOperators(common);
    const OperatorWrite t = taken(common, v, 0);
    if (t != OperatorWrite::Done) return t;
    const Rights& r = v.rights;
    try {
        common.exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {v.number, v.name, hash, Flag{r.JBXX}, Flag{r.FGFGL}, Flag{r.JHGL}, Flag{r.WZRK}, Flag{r.WOUT},
                     Flag{r.XXCX}, Flag{r.TJBB}, Flag{r.XTGL}});
    } catch (const DbError& e) {
        // The name's unique index: the table is locked, so only a row the
        // tests could not see clashes.
        if (e.kind() != DbError::Kind::DuplicateKey) throw;
        return OperatorWrite::NameTaken;
    }
    tx.commit();
    return OperatorWrite::Done;
}

OperatorWrite ChangeOperator(Connection& common, qint64 id, const OperatorValues& given,
                             const std::optional<QString>& password) {
    const OperatorValues v{fitted("BH", given.number), fitted("MC", given.name), given.rights};
    // No value keeps the stored password; an empty string is still a value and is hashed as the
    // new one.
    const std::optional<QString> hash = password ? std::optional<QString>(HashPassword(*password)) : std::nullopt;
    db::Transaction tx(common);
    lockOperators(common);
    // The row is read again under the lock because the caller's list may be old: another
    // workstation may have deleted or renamed it. Whether it is the built-in operator is judged by
    // this stored row, not by the values given.
    const std::optional<OperatorRow> stored = ReadOperatorRow(common, id);
    if (!stored) return OperatorWrite::Gone;
    if (stored->builtIn()) return OperatorWrite::BuiltIn;
    const OperatorWrite t = taken(common, v, id);
    if (t != OperatorWrite::Done) return t;
    const Rights& r = v.rights;
    int changed = 0;
    try {
        // Two statements, since the one without a new password must not mention PASS at all. In
        // both the values follow the SET list, with the ID last.
        changed = hash ? common.exec(QStringLiteral("UPDATE XTUSER SET BH = ?, MC = ?, PASS = ?, JBXX = ?, FGFGL = ?, "
                                                    "JHGL = ?, WZRK = ?, WOUT = ?, XXCX = ?, TJBB = ?, XTGL = ? WHERE ID = ?"),
                                     {v.number, v.name, *hash, Flag{r.JBXX}, Flag{r.FGFGL}, Flag{r.JHGL}, Flag{r.WZRK},
                                      Flag{r.WOUT}, Flag{r.XXCX}, Flag{r.TJBB}, Flag{r.XTGL}, id})
                       : common.exec(QStringLiteral("UPDATE XTUSER SET BH = ?, MC = ?, JBXX = ?, FGFGL = ?, JHGL = ?, "
                                                    "WZRK = ?, WOUT = ?, XXCX = ?, TJBB = ?, XTGL = ? WHERE ID = ?"),
                                     {v.number, v.name, Flag{r.JBXX}, Flag{r.FGFGL}, Flag{r.JHGL}, Flag{r.WZRK},
                                      Flag{r.WOUT}, Flag{r.XXCX}, Flag{r.TJBB}, Flag{r.XTGL}, id});
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::DuplicateKey) throw;
        return OperatorWrite::NameTaken;
    }
    if (changed != 1) return OperatorWrite::Gone;
    tx.commit();
    return OperatorWrite::Done;
}

// Takes the same lock and makes the same fresh read as a change, so the built-in operator is
// refused by its stored number and name.
OperatorWrite DeleteOperator(Connection& common, qint64 id) {
    db::Transaction tx(common);
    lockOperators(common);
    const std::optional<OperatorRow> stored = ReadOperatorRow(common, id);
    if (!stored) return OperatorWrite::Gone;
    if (stored->builtIn()) return OperatorWrite::BuiltIn;
    if (common.exec(QStringLiteral("DELETE FROM XTUSER WHERE ID = ?"), {id}) != 1) return OperatorWrite::Gone;
    tx.commit();
    return OperatorWrite::Done;
}

// The old password is judged before the confirmation, so with both wrong the answer is WrongOld.
// The caller learns of Mismatch only once the old password has matched.
OwnPasswordChange ChangeOwnPassword(Connection& common, qint64 operatorId, const QString& oldPassword,
                                    const QString& newPassword, const QString& confirmation) {
    QString stored;
    bool hasPassword = false;
    {
        Statement st(common, QStringLiteral("SELECT PASS FROM XTUSER WHERE ID = ?"));
        st.exec({operatorId});
        if (!st.next()) return OwnPasswordChange::Gone;
        hasPassword = !st.isNull(0);
        stored = st.text(0);
    }
    // A password without value matches nothing.
    if (!hasPassword || !VerifyPassword(stored, oldPassword)) return OwnPasswordChange::WrongOld;
    if (newPassword != confirmation) return OwnPasswordChange::Mismatch;
    // Only the password that was tested is replaced: a change made meanwhile
    // elsewhere, or a row gone, writes nothing.
    const QString hash = HashPassword(newPassword);
    // Hashing and checking are done by now, so the transaction spans just the update and, if that
    // fails, the count.
    db::Transaction tx(common);
    const int changed =
        common.exec(QStringLiteral("UPDATE XTUSER SET PASS = ? WHERE ID = ? AND PASS = ?"), {hash, operatorId, stored});
    // Suppose two sessions both tested hash A and the other has already stored B: this update
    // matches no row, the count finds 1, and the answer is WrongOld. Had the row been deleted, the
    // count would be 0 and the answer Gone.
    if (changed != 1) {
        const bool gone =
            common.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE ID = ?"), {operatorId}).toLongLong() == 0;
        return gone ? OwnPasswordChange::Gone : OwnPasswordChange::WrongOld;
    }
    tx.commit();
    return OwnPasswordChange::Changed;
}

}  // namespace vurn::admin
