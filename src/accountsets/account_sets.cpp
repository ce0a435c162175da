/*
 * Reads the account sets registered in ZT, converts between list entries and set codes, and tests
 * whether a set's database exists. The lookups work on the connection they are given and keep no
 * state between calls.
 */
#include "accountsets/account_sets.h"

#include "db/databases.h"

#include <QFileInfo>

namespace vurn::accountsets {

std::vector<AccountSetEntry> ListAccountSets(const db::Connection& common) {
    std::vector<AccountSetEntry> out;
    db::Statement s(common, QStringLiteral("SELECT BH, MC FROM ZT ORDER BY ID ASC"));
    s.exec();
    while (s.next()) out.push_back({QString::number(s.integer(0)), s.text(1)});
    return out;
}

AccountSetEntry AccountSetEntry::fromText(const QString& entry) {
    const qsizetype blank = entry.indexOf(u' ');
    // Text without a blank is taken as a code with an empty name. Otherwise only the first blank
    // splits: "7 A B" gives "7" and "A B".
    if (blank < 0) return {entry, QString()};
    return {entry.left(blank), entry.mid(blank + 1)};
}

QString CodeOfEntry(const QString& entry) { return AccountSetEntry::fromText(entry).code; }

bool IsValidSetCode(const QString& code) {
    // At most nine digits keep toInt() below in range: 999999999 still fits a 32-bit int, while
    // ten digits might not.
    if (code.isEmpty() || code.size() > 9) return false;
    for (QChar ch : code)
        if (ch < u'0' || ch > u'9') return false;
    // Refuses "0" and "000"; leading zeros are otherwise accepted, so "007" passes.
    return code.toInt() > 0;
}

bool SetDatabaseExists(const db::Connection& common, const QString& code) {
    if (common.isPostgres())
        return common
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname=?"),
                           {db::pgDatabaseName(db::AccountSetDatabaseName(code))})
                   .toLongLong() > 0;
    return QFileInfo::exists(db::AccountSetFilePath(code));
}

std::optional<QString> StoredSetPassword(const db::Connection& common, const QString& code) {
    db::Statement s(common, QStringLiteral("SELECT PASS FROM ZT WHERE BH=? ORDER BY ID ASC"));
    s.exec({code.toInt()});
    if (!s.next()) return std::nullopt;
    return s.text(0);
}

}  // namespace vurn::accountsets
