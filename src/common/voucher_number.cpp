#include "common/voucher_number.h"

#include "db/dialect.h"

namespace vurn {

QString numberedTableName(NumberedTable t) {
    switch (t) {
    case NumberedTable::RKDT: return QStringLiteral("RKDT");
    case NumberedTable::DHDT: return QStringLiteral("DHDT");
    case NumberedTable::THDT: return QStringLiteral("THDT");
    case NumberedTable::LLDT: return QStringLiteral("LLDT");
    case NumberedTable::TKDT: return QStringLiteral("TKDT");
    case NumberedTable::CKDT: return QStringLiteral("CKDT");
    case NumberedTable::GTDT: return QStringLiteral("GTDT");
    case NumberedTable::PFDT: return QStringLiteral("PFDT");
    case NumberedTable::QCYET: return QStringLiteral("QCYET");
    case NumberedTable::GCJHT_ALL: return QStringLiteral("GCJHT_ALL");
    case NumberedTable::GCJHT_M: return QStringLiteral("GCJHT_M");
    case NumberedTable::GYSFK: return QStringLiteral("GYSFK");
    case NumberedTable::LLDWFK: return QStringLiteral("LLDWFK");
    }
    return QString();
}

QString numberColumnName(NumberedTable t) {
    return (t == NumberedTable::GYSFK || t == NumberedTable::LLDWFK) ? QStringLiteral("RBH") : QStringLiteral("BH");
}

QString voucherNumberStem(const Session& s, const QString& letter) {
    return letter + s.CurSetCode + s.CurYear + s.CurMonth.rightJustified(2, u'0');
}

QString NextVoucherNumber(const db::Connection& c, const Session& s, const QString& letter, NumberedTable t) {
    const QString stem = voucherNumberStem(s, letter);
    const QString col = numberColumnName(t);
    db::Statement q(c,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(col, numberedTableName(t), db::dialect::likeClause(c.engine(), col)));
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

void LockVoucherNumbers(const db::Connection& c, NumberedTable t) {
    db::dialect::lockName(c, QStringLiteral("numbers of ") + numberedTableName(t));
}

QString TakeVoucherNumber(const db::Connection& c, const Session& s, const QString& letter, NumberedTable t) {
    LockVoucherNumbers(c, t);
    return NextVoucherNumber(c, s, letter, t);
}

bool VoucherNumberExists(const db::Connection& c, NumberedTable t, const QString& number) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(numberedTableName(t), numberColumnName(t)), {number})
               .toLongLong() > 0;
}

}  // namespace vurn
