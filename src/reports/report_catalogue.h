#pragma once
// What the stock reports share beside the movement core: the reads of one
// report, the material catalogue they list, the roll-up of material figures
// to the categories by code prefix, the conversion of a figure into the
// accounting unit and the account set's money, and the indented names.

#include "base/money.h"
#include "db/connection.h"
#include "db/row_reader.h"
#include "reports/movement_totals.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vurn::reports {

// The reads of one report on the account set. On the server they run in one
// transaction planned for whole results: a cursor is planned for its first
// rows by default, which suits a list a user scrolls, not a report's sums.
class ReportReads {
public:
    explicit ReportReads(const db::Connection& accountSet);
    ReportReads(const ReportReads&) = delete;
    ReportReads& operator=(const ReportReads&) = delete;

private:
    std::optional<db::Transaction> tx_;
};

// One row of the material catalogue.
struct CatalogueRow {
    QString code;
    QString name;
    QString spec;
    QString unit;         // the accounting unit (JZDW)
    QString commonUnit;   // the catalogue's common unit (DW)
    QString brand;
    QString origin;
    Money factor;
    int level = 0;
    bool material = false;  // false: a category
};

// How a catalogue is chosen: a code prefix, or else (when the prefix is
// blank) a part of the name; both blank: the whole catalogue. Codes and
// names are matched literally.
struct CatalogueFilter {
    QString codePrefix;
    QString nameContains;
    bool categoriesOnly = false;
    // false: brand, origin and the common unit are not read (left empty),
    // for reports that list codes, names, specs and accounting units only.
    bool allTexts = true;
};

// The rows in ascending code order. Throws db::DbError.
std::vector<CatalogueRow> readCatalogue(const db::Connection& c, const CatalogueFilter& filter);

// The read behind readCatalogue: the chosen rows read whole in one round
// trip, in ascending code order (a doubled code in the order read), each
// text as the read holds it, with no QString made: for a report that writes
// the texts on as they came. The texts last as long as the read. Throws
// db::DbError.
class CatalogueRead {
public:
    struct Row {
        db::Utf8Text code, name, spec, unit;
        db::Utf8Text brand, origin, commonUnit;  // null unless the filter reads every text
        Money factor;
        int level = 0;
        bool material = false;
    };

    CatalogueRead(const db::Connection& c, const CatalogueFilter& filter);
    CatalogueRead(const CatalogueRead&) = delete;
    CatalogueRead& operator=(const CatalogueRead&) = delete;

    const std::vector<Row>& rows() const { return rows_; }

    // A text as the read's text() gives it (NULL: a null QString).
    static QString text(db::Utf8Text t) { return t.isNull() ? QString() : QString::fromUtf8(t.data, t.size); }
    // The bytes as a hash key, without a copy.
    static QByteArray key(db::Utf8Text t) { return QByteArray::fromRawData(t.data, t.size); }

private:
    std::vector<db::Value> binds_;
    db::RowReader read_;  // holds the texts
    std::vector<Row> rows_;
};

// The factor, level and leaf mark of a catalogue read's row from its XS, JB
// and MJ in columns 4 to 6 (NULL: 0, 0, a category).
struct CatalogueMarks {
    Money factor;
    int level = 0;
    bool material = false;
};
CatalogueMarks catalogueMarks(const db::RowReader& read);

// The WHERE clause (empty or with its keyword) of a read of WZLB that chooses
// the filter's rows, its values added to `binds`.
QString catalogueCondition(const db::Connection& c, const CatalogueFilter& filter, std::vector<db::Value>& binds);

// The name behind one blank per level below the first, at most deepest - 1
// blanks (the inventory table indents five levels, the other reports three).
QString indentedName(const QString& name, int level, int deepest);
// The blanks before the name of a row of that level.
int indentOf(int level, int deepest);

// The roll-up by code prefix: which of a list of codes (categories, or any
// catalogue rows) each material code begins with, found once per material
// and then by index.
class PrefixRollUp {
public:
    explicit PrefixRollUp(const QStringList& codes);
    // The codes of the catalogue's categories.
    static PrefixRollUp categoriesOf(const std::vector<CatalogueRow>& catalogue);

    int count() const { return int(codes_.size()); }
    // A code's index, or -1 when it is not one of the list.
    int indexOf(const QString& code) const;
    // The indexes of the codes the material's code begins with.
    const std::vector<int>& under(const QString& material);
    // The longest code's length; 0 for no codes.
    int longest() const { return lengths_.empty() ? 0 : lengths_.back(); }

private:
    QHash<QString, int> codes_;
    std::vector<int> lengths_;  // of the codes, ascending
    QHash<QString, std::vector<int>> under_;
};

// The totals of every kind for one code: a material's own, or a category's
// over every material whose code begins with it.
using KindTotals = std::array<QuantityAmount, kMovementKindCount>;

// Movement totals of one span, by catalogue row.
class TotalsByCode {
public:
    explicit TotalsByCode(const std::vector<CatalogueRow>& catalogue);
    void add(const MovementTotal& t) { add(t.kind, t.material, {t.quantity, t.amount}); }
    void add(MovementKind kind, const QString& material, const QuantityAmount& v);
    // The row's totals; zero when nothing moved.
    const KindTotals& of(const CatalogueRow& row) const;

private:
    PrefixRollUp categories_;
    std::map<QString, KindTotals> materials_;
    std::vector<KindTotals> rolledUp_;  // by category index
    KindTotals zero_{};
};

// Reads the totals of one span grouped by material into a TotalsByCode.
TotalsByCode readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                        const prints::MovementSpan& span, const MovementFilter& filter,
                        const std::vector<MovementKind>& kinds = {});
// The totals of several spans, one per span in their order, read in one
// scan of each source table.
std::vector<TotalsByCode> readTotals(const db::Connection& accountSet, const std::vector<CatalogueRow>& catalogue,
                                     const std::vector<prints::MovementSpan>& spans, const MovementFilter& filter,
                                     const std::vector<MovementKind>& kinds = {});

// One kind's total of a row's totals, and totals added and netted.
inline QuantityAmount at(const KindTotals& t, MovementKind k) { return t[size_t(k)]; }
QuantityAmount operator+(QuantityAmount a, const QuantityAmount& b);
QuantityAmount operator-(QuantityAmount a, const QuantityAmount& b);

// The net movement of the twelve stock kinds, the receipts (stock-in −
// purchase returns + transfers in + adjustments gained + stocktake gains)
// and the issues (stock-out − returns to stock + transfers out +
// adjustments given up + scrap + stocktake losses).
QuantityAmount netMovement(const KindTotals& t);
QuantityAmount receipts(const KindTotals& t);
QuantityAmount issues(const KindTotals& t);

// A quantity in the accounting unit and an amount in the account set's
// money, each rounded once, and the price from the exact stored figures in
// one step (0 at quantity 0): the movement totals' conversion.
struct Converted {
    Money quantity;
    Money amount;
    Money unitPrice;
    Money price() const { return unitPrice; }
};
Converted convert(const QuantityAmount& raw, Money factor, Money exchangeFactor);

}  // namespace vurn::reports
