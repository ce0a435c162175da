#include "support/stock_book.h"

#include "db/schema.h"
#include "support/installation.h"

namespace vurn::test {

QStringList stockBook(const db::Connection& accountSet, int amountDecimals) {
    QStringList rows;
    db::Statement s(accountSet, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC ORDER BY WZBM, CKBH"));
    s.exec({});
    while (s.next())
        rows << QStringList{s.text(0), s.text(1), s.money(2).toString(4), s.money(3).toString(amountDecimals)}.join(
                    u'|');
    return rows;
}

void forbidNegativeStock(const db::Connection& common, int setCode, bool forbid, const QString& name) {
    const db::Value allowed = db::Flag{!forbid};
    if (common.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT WHERE BH = ?"), {setCode}).toLongLong() == 0)
        insertRow(common, db::DatabaseKind::Common, QStringLiteral("ZT"),
                  {{QStringLiteral("BH"), setCode}, {QStringLiteral("MC"), name},
                   {QStringLiteral("KC"), allowed}});
    else
        common.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = ?"), {allowed, setCode});
}

}  // namespace vurn::test
