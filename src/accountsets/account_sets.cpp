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

QString CodeOfEntry(const QString& entry) {
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.left(blank);
}

bool IsValidSetCode(const QString& code) {
    if (code.isEmpty() || code.size() > 9) return false;
    for (QChar ch : code)
        if (ch < u'0' || ch > u'9') return false;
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

QString failureText(const QString& text, const QString& description) {
    return text + QStringLiteral("\r原因：") + description;
}

}  // namespace vurn::accountsets
