#pragma once
// The rows of a query result as plain values: a table model that holds each
// row as one compact record (a figure as its exact integer, a date as its
// day number, the texts in a shared pool), never an item per cell, and
// formats a cell only when it is shown. Rows come from streamed statements,
// one source after another, with no limit on their number; the row colours
// cycle by row number across every source of a result.
//
//     ResultRows rows;
//     rows.setColumns(layout);
//     const ResultFill f = rows.append(dbs.AccountSetDatabase, sources);
//     if (!f.complete) ... f.reason ...

#include "base/money.h"
#include "db/connection.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vurn::platform {

// How a column shows its values: the text as stored, a date "YYYY-MM-DD",
// a quantity "0.0000", a price "0.000" or an amount "0.00".
enum class CellFormat { Text, Date, Quantity, Price, Amount };

struct ResultColumn {
    QString heading;            // blanks included
    int widthTwips = 1300;      // 0: hidden, the column keeps its position
    Qt::Alignment alignment = Qt::AlignLeft;
    CellFormat format = CellFormat::Text;
};

// What a column of a row shows from its source: nothing, a field of the
// statement (by name) or a fixed text (the kind of the rows).
struct ResultCell {
    enum class Kind { Empty, Field, Fixed };
    Kind kind = Kind::Empty;
    QString text;  // the field's name, or the fixed text

    static ResultCell empty() { return {}; }
    static ResultCell field(const QString& name) { return {Kind::Field, name}; }
    static ResultCell fixed(const QString& text) { return {Kind::Fixed, text}; }
};

// One statement of a result (a voucher kind's lines, say) and what each
// column of the layout shows from it; columns past the list are empty.
struct ResultSource {
    QString sql;                      // fixed program text; values only through `values`
    std::vector<db::Value> values;
    std::vector<ResultCell> cells;    // by column
};

// How a fill of several sources ended.
struct ResultFill {
    int rowsAdded = 0;
    bool complete = true;
    int failedSource = -1;  // from 0, when not complete
    QString reason;         // the failure's text
};

class ResultRows : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultRows(QObject* parent = nullptr);
    ~ResultRows() override;

    // Sets the columns and empties the result.
    void setColumns(std::vector<ResultColumn> columns);
    const std::vector<ResultColumn>& columns() const { return columns_; }
    // Empties the result (rows gone, complete again); the columns stay.
    void clear();

    // The three row colours: data rows 1, 4, 7 ... (counted from 1) take the
    // first, 2, 5, 8 ... the second, 3, 6, 9 ... the third; columns from
    // kFirstColouredColumn on are coloured, no colour leaves the view's own.
    static constexpr int kFirstColouredColumn = 2;
    void setRowColours(const std::array<std::optional<QColor>, 3>& colours);

    // Reads the sources in order on the connection, each as one streamed
    // statement, and appends one row per record. A source that fails ends
    // the fill there: the rows read so far stay, the result is marked
    // incomplete with the failure's reason, and the later sources are not
    // read. A figure beyond the money range is such a failure (its reason
    // moneyOutOfRangeText()), never a row with 0 in its place.
    ResultFill append(const db::Connection& c, const std::vector<ResultSource>& sources);
    // One source; a failure throws db::DbError (MoneyOverflow for a figure
    // beyond the range) after keeping the rows read.
    int appendSource(const db::Connection& c, const ResultSource& source);

    // A row the caller computed, by column: a text, a figure or a date as
    // the column shows it; monostate or a value of another type is NULL.
    // Columns past the values are NULL. Views see the rows after
    // publishRows() (or the next fill).
    using RowValue = std::variant<std::monostate, QString, Money, QDate>;
    void appendRow(const std::vector<RowValue>& values);
    void publishRows() { publish(); }

    // Whether a fill stopped on a failure, and why.
    bool isComplete() const { return incompleteReason_.isNull(); }
    const QString& incompleteReason() const { return incompleteReason_; }
    // Marks the result incomplete (a caller that reads rows on its own way).
    void markIncomplete(const QString& reason);

    // A cell as the view shows it: NULL as empty text.
    QString text(int row, int column) const;
    bool isNull(int row, int column) const;

    // The memory the rows take: the fixed records (with the pool's unused
    // tail) and the texts themselves.
    struct MemoryUse {
        std::int64_t recordBytes = 0;
        std::int64_t textBytes = 0;
    };
    MemoryUse memoryUse() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    class Store;
    void publish();
    // Ends a fill at a failing source, keeping the rows it read.
    void stopped(ResultFill& f, int source, int rowsKept, const QString& reason);
    // The row colour of a cell, none for the first columns or an unset colour.
    const std::optional<QColor>& rowColour(const QModelIndex& index) const;

    std::vector<ResultColumn> columns_;
    std::unique_ptr<Store> store_;
    int published_ = 0;
    std::array<std::optional<QColor>, 3> colours_;
    QString incompleteReason_;
};

}  // namespace vurn::platform
