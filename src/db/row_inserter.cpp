#include "db/row_inserter.h"

#include "db/column_width.h"

#include <QSqlDriver>

#include <sqlite3.h>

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

// Rows gathered as one array text per column and unnested in their order by
// one prepared statement: a few values per batch instead of one per cell.
class RowInserter::PostgresEngine : public RowInserter::Engine {
public:
    PostgresEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)), arrays_(columns_.size()) {
        QStringList arrays, aliases;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            arrays << QStringLiteral("CAST(? AS %1[])").arg(arrayType(columns_[i].type));
            aliases << QStringLiteral("v%1").arg(i);
        }
        // Names from the catalogue only; every array is one bound value.
        insert_ = std::make_unique<Statement>(
            c, QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM unnest(%4) WITH ORDINALITY AS u(%3, n) ORDER BY n")
                   .arg(table.name, nameList(columns_), aliases.join(u','), arrays.join(u',')));
        restart();
    }

    void add(const std::vector<RowValue>& values) override {
        const bool first = rows_ == 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            QString& a = arrays_[i];
            const qsizetype before = a.size();
            if (!first) a += u',';
            const RowValue& v = values[i];
            if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                quoted(a, fitted(columns_[i], *s));
            } else if (const auto* m = std::get_if<Money>(&v)) {
                a += QString::number(m->raw());
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                a += QString::number(*n);
            } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                a += dateText(*d);
            } else {
                a += QLatin1String("NULL");
            }
            size_ += a.size() - before;
        }
        ++rows_;
        if (rows_ >= kBatchRows || size_ >= kBatchChars) flush();
    }

    void flush() override {
        if (rows_ == 0) return;
        std::vector<Value> bound;
        bound.reserve(arrays_.size());
        for (QString& a : arrays_) {
            a += u'}';
            bound.emplace_back(a);
        }
        restart();
        insert_->exec(bound);
    }

private:
    // A batch: enough rows that the round trip is small beside them, few
    // enough that the texts stay small.
    static constexpr int kBatchRows = 2000;
    static constexpr qsizetype kBatchChars = 1 << 22;

    static QString arrayType(ColumnType t) {
        switch (t) {
        case ColumnType::Text: return QStringLiteral("TEXT");
        case ColumnType::Date: return QStringLiteral("DATE");
        case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
        case ColumnType::Identity:
        case ColumnType::Money:
        case ColumnType::Flag:
        case ColumnType::Int: return QStringLiteral("BIGINT");
        }
        return QStringLiteral("TEXT");
    }

    // An array element in double quotes: a quote or backslash within is
    // escaped, anything else stands as it is.
    static void quoted(QString& out, const QString& s) {
        out += u'"';
        for (QChar ch : s) {
            if (ch == u'"' || ch == u'\\') out += u'\\';
            out += ch;
        }
        out += u'"';
    }

    void restart() {
        for (QString& a : arrays_) {
            a.clear();
            a += u'{';
        }
        rows_ = 0;
        size_ = 0;
    }

    std::vector<ColumnDef> columns_;
    std::vector<QString> arrays_;
    std::unique_ptr<Statement> insert_;
    int rows_ = 0;
    qsizetype size_ = 0;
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
