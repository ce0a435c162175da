#include "common/voucher_number.h"

#include "db/dialect.h"
#include "db/row_reader.h"

namespace vurn {

QString voucherNumberStem(const Session& s, const QString& letter) {
    return letter + s.CurSetCode + s.CurYear + s.CurMonth.rightJustified(2, u'0');
}

namespace {

// The least text above every text that starts with the stem, the stem ending
// in digits ("C1200609" gives "C1200610"); empty when there is none to give.
QString pastStem(const QString& stem) {
    QString s = stem;
    for (qsizetype i = s.size() - 1; i >= 0 && s[i] >= u'0' && s[i] <= u'9'; --i) {
        if (s[i] != u'9') {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
        s[i] = u'0';
    }
    return {};
}

}  // namespace

QString NextVoucherNumber(const db::Connection& c, const Session& s, const QString& letter, DocumentKind kind) {
    const QString stem = voucherNumberStem(s, letter);
    const db::DocumentKindDef& k = db::documentKind(kind);
    const QString& col = k.numberColumn;
    // The period's numbers as a range of the number column's index: a pattern
    // match would read every number of every period.
    const QString past = pastStem(stem);
    // Read whole in one round trip on a server: every window that proposes
    // a number waits for it.
    db::RowReader q(c, past.isEmpty() ? QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ?").arg(col, k.headTable)
                                      : QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 < ?").arg(col, k.headTable));
    if (past.isEmpty()) q.exec({stem});
    else q.exec({stem, past});
    qint64 highest = 0;
    while (q.next()) {
        QString number = q.text(0).trimmed();
        // The range is wider than the stem under some collations; numbers are
        // compared exactly.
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
