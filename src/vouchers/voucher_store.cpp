#include "vouchers/voucher_store.h"

#include "common/account_period.h"
#include "common/line_arithmetic.h"
#include "common/posted_flag.h"
#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "partners/partner_accounts.h"

#include <QStringList>

namespace vurn::vouchers {

namespace {

const QString kId = QStringLiteral("ID");
const QString kYear = QStringLiteral("ZN");
const QString kMonth = QStringLiteral("ZY");
const QString kTotal = QStringLiteral("DJE");

const db::TableDef& tableDef(const QString& name) {
    const db::TableDef* t = db::findTable(db::DatabaseKind::AccountSet, name);
    if (!t) throw db::DbError::fault(QStringLiteral("no table %1").arg(name));
    return *t;
}

bool hasColumn(const db::TableDef& t, const QString& name) {
    for (const db::ColumnDef& c : t.columns)
        if (c.name == name) return true;
    return false;
}

// The empty value a column takes when the window gives none.
db::Value emptyValue(db::ColumnType type) {
    switch (type) {
    case db::ColumnType::Text: return QString();
    case db::ColumnType::Money: return Money();
    case db::ColumnType::Flag:
    case db::ColumnType::Int: return qint64(0);
    default: return db::Null{};
    }
}

db::Value toValue(const FieldValue& v, db::ColumnType type) {
    if (std::holds_alternative<QString>(v)) return std::get<QString>(v);
    if (std::holds_alternative<Money>(v)) return std::get<Money>(v);
    if (std::holds_alternative<qint64>(v)) return std::get<qint64>(v);
    if (std::holds_alternative<QDate>(v)) return std::get<QDate>(v);
    return emptyValue(type);
}

// Rows come through a Statement or a RowReader, which read alike.
template <class Row>
FieldValue readField(const Row& row, const db::ColumnDef& c, int i) {
    if (row.isNull(i)) return std::monostate{};
    switch (c.type) {
    case db::ColumnType::Text: return row.text(i);
    case db::ColumnType::Money: return row.money(i);
    case db::ColumnType::Flag:
    case db::ColumnType::Int: return row.integer(i);
    case db::ColumnType::Date: return row.date(i);
    default: return std::monostate{};
    }
}

// Each column of the table but ID with its place in the statement's rows,
// found once for all the rows a statement reads.
using RowColumns = std::vector<std::pair<const db::ColumnDef*, int>>;

template <class Row>
RowColumns rowColumns(const Row& row, const db::TableDef& t) {
    RowColumns columns;
    for (const db::ColumnDef& c : t.columns)
        if (c.type != db::ColumnType::Identity) columns.emplace_back(&c, row.indexOf(c.name));
    return columns;
}

template <class Row>
Fields readRow(const Row& row, const RowColumns& columns) {
    Fields f;
    for (const auto& [c, i] : columns) f.emplace(c->name, readField(row, *c, i));
    return f;
}

// The columns of a table the statements name, ID left out; they come from
// the catalogue, never from the caller.
QStringList columnNames(const db::TableDef& t) {
    QStringList names;
    for (const db::ColumnDef& c : t.columns)
        if (c.type != db::ColumnType::Identity) names << c.name;
    return names;
}

QString insertSql(const db::TableDef& t) {
    const QStringList names = columnNames(t);
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(t.name, names.join(u','), marks.join(u','));
}

// Values of a row in the insert's column order: set ones first, then the
// caller's, then the column's empty value.
std::vector<db::Value> rowValues(const db::TableDef& t, const Fields& set, const Fields& given) {
    std::vector<db::Value> values;
    for (const db::ColumnDef& c : t.columns) {
        if (c.type == db::ColumnType::Identity) continue;
        if (auto it = set.find(c.name); it != set.end())
            values.push_back(toValue(it->second, c.type));
        else if (auto g = given.find(c.name); g != given.end())
            values.push_back(toValue(g->second, c.type));
        else
            values.push_back(emptyValue(c.type));
    }
    return values;
}

// A column the caller named that the table lacks, or that the store writes
// itself; empty when there is none.
QString strayColumn(const db::TableDef& t, const Fields& given, const QStringList& own) {
    for (const auto& [name, value] : given)
        if (!hasColumn(t, name) || name == kId || own.contains(name)) return name;
    return QString();
}

// The account period a kind's vouchers carry.
std::pair<qint64, qint64> periodOf(const Session& s, const VoucherKindDescription& k) {
    qint64 months = s.CurYear.toLongLong() * 12 + (s.CurMonth.toLongLong() - 1) - k.periodMonthsBack;
    return {months / 12, months % 12 + 1};
}

// Every text of the voucher held to its column's width, NULs removed, so
// both engines store the same text (PostgreSQL would refuse a longer one and
// SQLite keep it whole).
VoucherData fittedTexts(const VoucherKindDescription& k, const VoucherData& v) {
    const auto fit = [](const QString& table, const QString& column, const QString& text) {
        return db::fitTextColumn(db::DatabaseKind::AccountSet, table, column, text);
    };
    const auto fitAll = [&](const QString& table, Fields& fields) {
        for (auto& [column, value] : fields)
            if (auto* text = std::get_if<QString>(&value)) *text = fit(table, column, *text);
    };
    VoucherData out = v;
    out.number = fit(k.headTable, k.numberColumn, v.number);
    fitAll(k.headTable, out.head);
    for (Fields& line : out.lines) fitAll(k.lineTable, line);
    return out;
}

// The stored head under the number, locked for update: the first row every
// transaction that changes a voucher locks (after the period), so an edit, a
// delete and a posting of one voucher wait for each other in one order.
struct LockedHead {
    qint64 id = 0;
    bool posted = false;
};
std::optional<LockedHead> lockHead(const db::Connection& c, const VoucherKindDescription& k, const QString& number) {
    db::Statement q(c, QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3 = ? ORDER BY ID")
                           .arg(k.flagColumn, k.headTable, k.numberColumn) +
                           db::dialect::forUpdate(c.engine()));
    q.exec({number});
    if (!q.next()) return std::nullopt;
    return LockedHead{q.integer(0), q.flag(1)};
}

// The side whose partners' figures count the kind's vouchers (stock-in:
// suppliers, stock-out: units); nothing for every other kind.
std::optional<db::PartnerSide> figuresSide(const VoucherKindDescription& k) {
    for (db::PartnerSide side : {db::PartnerSide::Supplier, db::PartnerSide::Unit})
        if (partners::sourceKind(side, partners::PartnerSource::VoucherLines).headTable == k.headTable) return side;
    return std::nullopt;
}

QString partnerColumnOf(const VoucherKindDescription& k) { return db::documentKind(k.kind).partnerColumn; }

// The partner a stored head names.
QString storedPartner(const db::Connection& c, const VoucherKindDescription& k, qint64 id) {
    return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(partnerColumnOf(k), k.headTable), {id}).toString();
}

// UPDATE of every column but ID, by ID, while the voucher is unposted.
QString updateSql(const db::TableDef& t, const QString& flagColumn) {
    QStringList sets;
    for (const QString& name : columnNames(t)) sets << name + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE ID = ? AND %3")
        .arg(t.name, sets.join(u','), common::unpostedCondition(flagColumn));
}

}  // namespace

QString textOf(const Fields& f, const QString& column) {
    auto it = f.find(column);
    return it != f.end() && std::holds_alternative<QString>(it->second) ? std::get<QString>(it->second) : QString();
}

Money moneyOf(const Fields& f, const QString& column) {
    auto it = f.find(column);
    return it != f.end() && std::holds_alternative<Money>(it->second) ? std::get<Money>(it->second) : Money();
}

QStringList StoredTexts(const db::Connection& c, const QString& table, const QString& column) {
    QStringList texts;
    db::Statement walk(c, QStringLiteral("WITH RECURSIVE v(x) AS (SELECT MIN(%1) FROM %2 UNION ALL "
                                         "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > v.x) FROM v WHERE v.x IS NOT NULL) "
                                         "SELECT x FROM v WHERE x IS NOT NULL")
                              .arg(column, table));
    walk.exec();
    while (walk.next()) texts << walk.text(0);
    db::Statement null(c, QStringLiteral("SELECT 1 FROM %2 WHERE %1 IS NULL LIMIT 1").arg(column, table));
    null.exec();
    if (null.next()) {
        if (db::dialect::nullsSortFirst(c.engine())) texts.prepend(QString());
        else texts.append(QString());
    }
    return texts;
}

std::optional<StoredVoucher> LoadVoucher(const db::Connection& c, const VoucherKindDescription& k,
                                         const QString& number) {
    const db::TableDef& head = tableDef(k.headTable);
    // Read whole through the engine's own interface: one round trip on a
    // server, and for a long voucher's lines the driver's conversion of each
    // value costs more than the statement.
    db::RowReader h(c, QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID").arg(k.headTable, k.numberColumn));
    h.exec({number});
    if (!h.next()) return std::nullopt;
    StoredVoucher v;
    v.number = number;
    v.head = readRow(h, rowColumns(h, head));
    v.posted = h.flag(h.indexOf(k.flagColumn));
    if (k.hasLines()) {
        const db::TableDef& lines = tableDef(k.lineTable);
        // The columns the lines keep, ID left out: every column read costs a
        // conversion per line of a long voucher.
        db::RowReader l(c, QStringLiteral("SELECT %4 FROM %1 WHERE %2 = ? ORDER BY %3, ID")
                               .arg(k.lineTable, k.numberColumn, k.lineCodeColumn, columnNames(lines).join(u',')));
        l.exec({number});
        const RowColumns columns = rowColumns(l, lines);
        v.lines.reserve(std::size_t(l.rows()));
        while (l.next()) v.lines.push_back(readRow(l, columns));
    }
    return v;
}

SaveResult SaveVoucher(db::Connection& c, const Session& s, const VoucherKindDescription& k, const VoucherData& given,
                       const QString& storedNumber) {
    const VoucherData v = fittedTexts(k, given);
    SaveResult r;
    r.number = v.number;
    const VoucherMessages& m = k.messages;
    if (!k.isNumbered() || !k.hasLines()) {
        // Faults of the caller: the user reads the unforeseen failure's sentence.
        r.message = db::DbError::fault(QStringLiteral("%1: not a numbered voucher with lines").arg(k.headTable)).userText();
        return r;
    }
    const db::TableDef& head = tableDef(k.headTable);
    const db::TableDef& lines = tableDef(k.lineTable);
    const QStringList ownHead = {k.numberColumn, k.flagColumn, k.reversedColumn, kYear, kMonth, kTotal};
    QString stray = strayColumn(head, v.head, ownHead);
    for (const Fields& line : v.lines)
        if (stray.isEmpty()) stray = strayColumn(lines, line, {k.numberColumn});
    if (!stray.isEmpty()) {
        r.message = db::DbError::fault(QStringLiteral("%1: no column %2 to write").arg(k.headTable, stray)).userText();
        return r;
    }

    // The lines the voucher keeps.
    std::vector<const Fields*> kept;
    for (const Fields& line : v.lines) {
        if (common::trimBlanks(textOf(line, k.lineCodeColumn)).isEmpty()) continue;
        if (!k.pairedLineCodeColumn.isEmpty() && common::trimBlanks(textOf(line, k.pairedLineCodeColumn)).isEmpty())
            continue;
        kept.push_back(&line);
    }

    const bool edit = !storedNumber.isEmpty();
    try {
        // The total as the total box shows it; a sum beyond the money range
        // throws before anything is written.
        Money sum;
        for (const Fields* line : kept) sum += moneyOf(*line, k.totalLineColumn());
        r.total = VoucherTotalText(sum, s.ExchangeFactor);
        db::Transaction tx(c);
        if (const auto moved = common::movedPeriod(c, s)) {
            r.outcome = SaveOutcome::PeriodMoved;
            r.storedPeriod = moved;
            r.message = common::periodMovedText(*moved);
            return r;
        }
        std::optional<LockedHead> stored;
        if (edit) {
            stored = lockHead(c, k, storedNumber);
            if (!stored) {
                r.outcome = SaveOutcome::Gone;
                r.message = withNumber(m.gone, storedNumber);
                return r;
            }
            if (stored->posted) {
                r.outcome = SaveOutcome::Posted;
                r.message = withNumber(m.postedNoEdit, storedNumber);
                return r;
            }
        }
        QString number = v.number;
        if (edit && number == storedNumber) {
            // It keeps its own number.
        } else if (!v.numberTyped) {
            number = TakeVoucherNumber(c, s, k.letterOf(textOf(v.head, k.kindColumn)), k.kind);
        } else if (common::trimBlanks(number).isEmpty()) {
            r.outcome = SaveOutcome::NumberEmpty;
            r.message = m.numberEmpty;
            return r;
        } else {
            LockVoucherNumbers(c, k.kind);
            if (VoucherNumberExists(c, k.kind, number)) {
                r.outcome = SaveOutcome::DuplicateNumber;
                r.message = m.duplicateNumber;
                return r;
            }
        }
        r.number = number;

        // The partners whose figures the save changes: the one the voucher
        // names now and, for a stored voucher, the one it named.
        const std::optional<db::PartnerSide> side = figuresSide(k);
        std::vector<QString> partners;
        if (side) {
            partners.push_back(textOf(v.head, partnerColumnOf(k)));
            if (edit) partners.push_back(storedPartner(c, k, stored->id));
        }

        Fields set = {{k.numberColumn, number}, {k.flagColumn, qint64(0)}};
        if (!k.reversedColumn.isEmpty()) set[k.reversedColumn] = qint64(0);
        if (hasColumn(head, kYear)) {
            auto [year, month] = periodOf(s, k);
            set[kYear] = year;
            set[kMonth] = month;
        }
        if (hasColumn(head, kTotal)) set[kTotal] = r.total.text;
        std::vector<db::Value> headValues = rowValues(head, set, v.head);
        if (edit) {
            // The head keeps its row and ID, so a list that still shows the
            // voucher finds it; only its own lines are replaced.
            headValues.emplace_back(stored->id);
            if (c.exec(updateSql(head, k.flagColumn), headValues) != 1) {
                r.outcome = SaveOutcome::Failed;
                r.message = withNumber(m.gone, storedNumber);
                return r;
            }
            c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(k.lineTable, k.numberColumn), {storedNumber});
        } else {
            c.exec(insertSql(head), headValues);
        }

        db::Statement insertLine(c, insertSql(lines));
        const Fields lineSet = {{k.numberColumn, number}};
        for (const Fields* line : kept) insertLine.exec(rowValues(lines, lineSet, *line));
        if (side && !partners::partnerAmountsInReach(c, *side, partners)) {
            r.outcome = SaveOutcome::Failed;
            r.message = common::outOfRangeText();
            return r;
        }
        tx.commit();
        r.lines = int(kept.size());
        r.outcome = SaveOutcome::Saved;
        r.message = withNumber(m.saved, number);
    } catch (const db::DbError& e) {
        r.outcome = e.kind() == db::DbError::Kind::DuplicateKey ? SaveOutcome::DuplicateNumber : SaveOutcome::Failed;
        r.message = e.userText(m.duplicateNumber);
        r.lines = 0;
    } catch (const MoneyOverflow&) {
        r.outcome = SaveOutcome::Failed;
        r.message = common::outOfRangeText();
        r.lines = 0;
    }
    return r;
}

DeleteResult DeleteVoucher(db::Connection& c, const Session& s, const VoucherKindDescription& k,
                           const QString& storedNumber) {
    DeleteResult r;
    r.number = storedNumber;
    if (storedNumber.isEmpty() || !k.isNumbered()) {
        r.outcome = DeleteOutcome::NotSaved;
        r.message = k.messages.deleteNotSaved;
        return r;
    }
    try {
        db::Transaction tx(c);
        if (const auto moved = common::movedPeriod(c, s)) {
            r.outcome = DeleteOutcome::PeriodMoved;
            r.storedPeriod = moved;
            r.message = common::periodMovedText(*moved);
            return r;
        }
        const std::optional<LockedHead> stored = lockHead(c, k, storedNumber);
        if (!stored || stored->posted) {
            r.outcome = stored ? DeleteOutcome::Posted : DeleteOutcome::Gone;
            r.message = withNumber(stored ? k.messages.postedNoDelete : k.messages.gone, storedNumber);
            return r;
        }
        const std::optional<db::PartnerSide> side = figuresSide(k);
        const QString partner = side ? storedPartner(c, k, stored->id) : QString();
        const int heads = c.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND %2")
                                     .arg(k.headTable, common::unpostedCondition(k.flagColumn)),
                                 {stored->id});
        if (heads != 1) {
            r.outcome = DeleteOutcome::Failed;
            r.message = withNumber(k.messages.gone, storedNumber);
            return r;
        }
        if (k.hasLines())
            r.lines = c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(k.lineTable, k.numberColumn),
                             {storedNumber});
        // Taking the voucher's amounts away may take its partner's figures
        // out of range.
        if (side && !partners::partnerFiguresInRange(c, *side, {partner})) {
            r.outcome = DeleteOutcome::Failed;
            r.message = common::outOfRangeText();
            r.lines = 0;
            return r;
        }
        tx.commit();
        r.outcome = DeleteOutcome::Deleted;
        r.message = withNumber(k.messages.deleted, storedNumber);
    } catch (const db::DbError& e) {
        r.outcome = DeleteOutcome::Failed;
        r.message = e.userText();
        r.lines = 0;
    }
    return r;
}

FlagResult SetVoucherFlag(db::Connection& c, const Session& s, const VoucherKindDescription& k,
                          const QString& storedNumber, bool set) {
    FlagResult r;
    try {
        db::Transaction tx(c);
        if (const auto moved = common::movedPeriod(c, s)) {
            r.outcome = FlagOutcome::PeriodMoved;
            r.storedPeriod = moved;
            r.message = common::periodMovedText(*moved);
            return r;
        }
        const std::optional<LockedHead> stored = lockHead(c, k, storedNumber);
        if (!stored || stored->posted == set) {
            r.outcome = !stored ? FlagOutcome::Gone : set ? FlagOutcome::AlreadySet : FlagOutcome::NotSet;
            return r;
        }
        // The old value is part of the condition as well.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ID = ? AND %4")
                                .arg(k.headTable, k.flagColumn, set ? QStringLiteral("1") : QStringLiteral("0"),
                                     set ? common::unpostedCondition(k.flagColumn)
                                         : common::postedCondition(k.flagColumn));
        if (c.exec(sql, {stored->id}) != 1) {
            r.outcome = FlagOutcome::Failed;
            return r;
        }
        tx.commit();
        r.outcome = FlagOutcome::Changed;
    } catch (const db::DbError& e) {
        r.outcome = FlagOutcome::Failed;
        r.message = e.userText();
    }
    return r;
}

}  // namespace vurn::vouchers
