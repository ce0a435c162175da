#include "db/row_inserter.h"

#include "db/column_width.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

namespace vurn::db {

namespace {

std::vector<ColumnDef> chosenColumns(const TableDef& table, const QStringList& names) {
    std::vector<ColumnDef> out;
    for (const QString& n : names) {
        const ColumnDef* found = nullptr;
        for (const ColumnDef& c : table.columns)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0) found = &c;
        if (!found) throw std::invalid_argument("a row names a column its table does not have");
        out.push_back(*found);
    }
    if (out.empty()) throw std::invalid_argument("a row writes at least one column");
    return out;
}

QString nameList(const std::vector<ColumnDef>& columns) {
    QStringList names;
    for (const ColumnDef& c : columns) names << c.name;
    return names.join(QLatin1Char(','));
}

// The text a value of a text column stores.
QString fitted(const ColumnDef& c, const QString& text) {
    return fitText(text, c.type == ColumnType::Text ? c.width : 0);
}

QString dateText(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

class RowInserter::Engine {
public:
    virtual ~Engine() = default;
    virtual void add(const std::vector<RowValue>& values) = 0;
    virtual void flush() = 0;
};

// Each row bound through SQLite's own interface and stepped at once: the
// driver's binding of one value costs more than SQLite's whole insert.
class RowInserter::SqliteEngine : public RowInserter::Engine {
public:
    SqliteEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)), texts_(columns_.size()) {
        const QVariant handle = c.qt().driver() ? c.qt().driver()->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("SQLite 联接没有句柄"));
        db_ = *static_cast<sqlite3* const*>(handle.constData());
        if (!db_) throw DbError(QStringLiteral("SQLite 联接没有句柄"));
        QStringList marks;
        for (std::size_t i = 0; i < columns_.size(); ++i) marks << QStringLiteral("?");
        // Names from the catalogue only; every value is bound.
        sql_ = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table.name, nameList(columns_), marks.join(u','));
        const QByteArray utf8 = sql_.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) fail();
    }

    ~SqliteEngine() override { sqlite3_finalize(stmt_); }

    void add(const std::vector<RowValue>& values) override {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = int(i) + 1;
            const RowValue& v = values[i];
            int rc = SQLITE_OK;
            if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                texts_[i] = fitted(columns_[i], *s);
                rc = bindText(at, texts_[i]);
            } else if (const auto* m = std::get_if<Money>(&v)) {
                rc = sqlite3_bind_int64(stmt_, at, m->raw());
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                rc = sqlite3_bind_int64(stmt_, at, *n);
            } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                texts_[i] = dateText(*d);
                rc = bindText(at, texts_[i]);
            } else {
                rc = sqlite3_bind_null(stmt_, at);
            }
            if (rc != SQLITE_OK) fail();
        }
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE) fail();
    }

    void flush() override {}

private:
    // The text stays in texts_ until the row is stepped.
    int bindText(int at, const QString& s) {
        return sqlite3_bind_text16(stmt_, at, s.utf16(), int(s.size() * 2), SQLITE_STATIC);
    }

    [[noreturn]] void fail() {
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        DbError::Kind kind = DbError::Kind::Other;
        if (code == SQLITE_CONSTRAINT && message.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            kind = DbError::Kind::DuplicateKey;
        else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            kind = DbError::Kind::InUse;
        throw DbError(message, sql_, kind);
    }

    std::vector<ColumnDef> columns_;
    std::vector<QString> texts_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

// Rows gathered as one array of the table's own row type and unnested in
// their order by one prepared statement: one value per batch instead of one
// per cell, and the server reads each row as one record.
class RowInserter::PostgresEngine : public RowInserter::Engine {
public:
    PostgresEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)) {
        // Where each written value stands in the table's row; the others
        // stay empty (no value) and are not inserted.
        QStringList all;
        for (const ColumnDef& t : table.columns) all << t.name;
        for (const ColumnDef& w : columns_) positions_.push_back(int(all.indexOf(w.name)));
        slots_.assign(table.columns.size(), -1);
        for (std::size_t i = 0; i < positions_.size(); ++i) slots_[size_t(positions_[i])] = int(i);
        // Names from the catalogue only; the rows are one bound value.
        insert_ = std::make_unique<Statement>(
            c, QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM unnest(CAST(? AS %1[])) WITH ORDINALITY AS u(%3, vurn_n) "
                              "ORDER BY vurn_n")
                   .arg(table.name, nameList(columns_), all.join(u',')));
        restart();
    }

    void add(const std::vector<RowValue>& values) override {
        // The row is an element of the array: in its double quotes each
        // field's quote and escape are escaped once more.
        if (rows_ > 0) rows_text_ += u',';
        rows_text_ += QLatin1String("\"(");
        for (std::size_t p = 0; p < slots_.size(); ++p) {
            if (p > 0) rows_text_ += u',';
            const int i = slots_[p];
            if (i < 0) continue;  // no value
            const RowValue& v = values[size_t(i)];
            if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                field(fitted(columns_[size_t(i)], *s));
            } else if (const auto* m = std::get_if<Money>(&v)) {
                number(m->raw());
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                number(*n);
            } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                rows_text_ += dateText(*d);
            }
        }
        rows_text_ += QLatin1String(")\"");
        ++rows_;
        if (rows_ >= kBatchRows || rows_text_.size() >= kBatchChars) flush();
    }

    void flush() override {
        if (rows_ == 0) return;
        rows_text_ += u'}';
        const std::vector<Value> bound{rows_text_};
        restart();
        insert_->exec(bound);
    }

private:
    // A batch: enough rows that the round trip is small beside them, few
    // enough that the text stays small.
    static constexpr int kBatchRows = 2000;
    static constexpr qsizetype kBatchChars = 1 << 22;

    // A text field of the row, quoted: \" around it, and a quote or
    // backslash within written as \\\" or \\\\ (escaped for the row, then
    // for the array).
    void field(const QString& s) {
        rows_text_ += QLatin1String("\\\"");
        if (!s.contains(u'"') && !s.contains(u'\\')) {
            rows_text_ += s;
        } else {
            for (QChar ch : s) {
                if (ch == u'"' || ch == u'\\') rows_text_ += QLatin1String("\\\\\\");
                rows_text_ += ch;
            }
        }
        rows_text_ += QLatin1String("\\\"");
    }

    void number(qint64 n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        rows_text_ += QLatin1String(digits, end - digits);
    }

    void restart() {
        rows_text_.clear();
        rows_text_ += u'{';
        rows_ = 0;
    }

    std::vector<ColumnDef> columns_;
    std::vector<int> positions_;  // of each written column in the row
    std::vector<int> slots_;      // of each field of the row: the written value, or -1
    QString rows_text_;
    std::unique_ptr<Statement> insert_;
    int rows_ = 0;
};

RowInserter::RowInserter(const Connection& c, const TableDef& table, const QStringList& columns) {
    std::vector<ColumnDef> chosen = chosenColumns(table, columns);
    columns_ = int(chosen.size());
    if (c.isPostgres()) engine_ = std::make_unique<PostgresEngine>(c, table, std::move(chosen));
    else engine_ = std::make_unique<SqliteEngine>(c, table, std::move(chosen));
}

RowInserter::~RowInserter() = default;

void RowInserter::add(const std::vector<RowValue>& values) {
    if (int(values.size()) != columns_) throw std::invalid_argument("a row has the wrong number of values");
    engine_->add(values);
    ++count_;
}

void RowInserter::flush() { engine_->flush(); }

}  // namespace vurn::db
