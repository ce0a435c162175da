#include "common/voucher_number.h"

#include "db/dialect.h"

namespace vurn {

QString voucherNumberStem(const Session& s, const QString& letter) {
    return letter + s.CurSetCode + s.CurYear + s.CurMonth.rightJustified(2, u'0');
}

QString NextVoucherNumber(const db::Connection& c, const Session& s, const QString& letter, DocumentKind kind) {
    const QString stem = voucherNumberStem(s, letter);
    const db::DocumentKindDef& k = db::documentKind(kind);
    const QString& col = k.numberColumn;
    db::Statement q(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(col, k.headTable, db::dialect::likeClause(c.engine(), col)));
    q.exec({db::dialect::startsWithPattern(stem)});
    qint64 highest = 0;
    while (q.next()) {
        QString number = q.text(0).trimmed();
        // The match ignores case on some engines; numbers are compared exactly.
        if (!number.startsWith(stem)) continue;
        QStringView serial = QStringView(number).mid(stem.size());
        if (serial.isEmpty() || serial.size() > 15) continue;
        bool allDigits = true;
        for (QChar ch : serial) allDigits = allDigits && ch.isDigit() && ch.unicode() < 128;
        if (!allDigits) continue;
        highest = std::max(highest, serial.toLongLong());
    }
    return stem + QString::number(highest + 1).rightJustified(3, u'0');
}

void LockVoucherNumbers(const db::Connection& c, DocumentKind kind) {
    db::dialect::lockName(c, QStringLiteral("numbers of ") + db::headTableOf(kind));
}

QString TakeVoucherNumber(const db::Connection& c, const Session& s, const QString& letter, DocumentKind kind) {
    LockVoucherNumbers(c, kind);
    return NextVoucherNumber(c, s, letter, kind);
}

bool VoucherNumberExists(const db::Connection& c, DocumentKind kind, const QString& number) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(k.headTable, k.numberColumn), {number})
               .toLongLong() > 0;
}

}  // namespace vurn
