#pragma once
// The tests' PostgreSQL server comes as a libpq keyword string (from
// VURNMAT_TEST_PG); the program itself only ever takes a server name, a user
// and a database. Header only: the helper processes include it too.

#include "db/connection.h"

#include <QRegularExpression>
#include <QString>

namespace vurn::test {

// "host=... port=... user=... dbname=... password=...", values bare or in
// single quotes; other keywords are ignored.
inline db::PgParams pgParamsOf(const QString& text) {
    db::PgParams p;
    static const QRegularExpression kv(QStringLiteral(R"((\w+)\s*=\s*('([^']*)'|\S*))"));
    auto it = kv.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString key = m.captured(1).toLower();
        const QString val = m.captured(3).isNull() ? m.captured(2) : m.captured(3);
        if (key == u"host" || key == u"hostaddr") p.host = val;
        else if (key == u"port") p.port = val.toInt();
        else if (key == u"user") p.user = val;
        else if (key == u"password") p.password = val;
        else if (key == u"dbname") p.database = val;
    }
    return p;
}

}  // namespace vurn::test
