#include "reports/count_sheet.h"

#include "common/text.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "reports/movement_totals.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>
#include <vector>

namespace vurn::reports {

namespace {

// A catalogue row's exact stored quantity and amount, by the code's UTF-8
// bytes: the catalogue's texts are written on as they were read, with no
// QString made of each.
using RawFigures = QHash<QByteArray, QuantityAmount>;
using CatalogueLine = CatalogueRead::Row;

// The customer's short name, in every half-row of the two-column sheet.
const QString kHalfRowMark = QStringLiteral("Tarvik");

// The count sheet indents three levels: level 1 none, 2 one blank, 3 two,
// any other level three.
constexpr int kIndentLevels = 4;

// One row of a sheet as written; the texts point into the catalogue read.
struct SheetRow {
    db::Utf8Text code, spec, unit;
    QByteArray name;                // indented; a missing name writes as empty
    Money quantity, price, amount;  // a category's quantity and price 0
    bool allZero = false;           // the computed quantity, price and amount all 0
    db::Utf8Text nameText() const { return {name.isEmpty() ? "" : name.constData(), name.size()}; }
};

SheetRow sheetRow(const CatalogueLine& row, const QuantityAmount& raw, Money exchangeFactor) {
    const Converted f = convert(raw, row.factor, exchangeFactor);
    SheetRow r;
    r.code = row.code;
    r.name = QByteArray(indentOf(row.level, kIndentLevels), ' ');
    r.name.append(row.name.data, row.name.isNull() ? 0 : row.name.size);
    r.spec = row.spec;
    r.unit = row.unit;
    r.amount = f.amount;
    // A category's own figures decide whether its row is all zero, though
    // it shows its amount alone.
    r.allZero = f.quantity.isZero() && f.price().isZero() && f.amount.isZero();
    if (row.material) {
        r.quantity = f.quantity;
        r.price = f.price();
    }
    return r;
}

const QuantityAmount& figuresOf(const RawFigures& raw, db::Utf8Text code) {
    static const QuantityAmount zero;
    const auto it = raw.constFind(CatalogueRead::key(code));
    return it == raw.cend() ? zero : it.value();
}

// Movements of other codes need not be read when a code prefix chooses
// the catalogue: every chosen row's code, and so its figures' codes, begin
// with it.
CodeMatch materialsOf(const CountSheetConditions& c) {
    return common::isBlank(c.catalogue.codePrefix) ? CodeMatch::any() : CodeMatch::prefix(c.catalogue.codePrefix);
}

// The kinds that change a material's stock, each with its sign. A transfer
// takes a line out of one warehouse and puts it into another, so over every
// warehouse it changes no material's stock and is not read.
std::vector<SignedKind> stockKinds(const CountSheetConditions& c) {
    std::vector<SignedKind> kinds = reports::stockKinds();
    if (common::isBlank(c.warehouse))
        std::erase_if(kinds, [](const SignedKind& k) {
            return k.kind == MovementKind::TransferOut || k.kind == MovementKind::TransferIn;
        });
    return kinds;
}

// The stock at the end of the period by exact code: every movement of an
// account period up to the chosen month, or dated up to the last date
// (the first date only divides what came before from the period, and a
// movement on it counts once either way; a first date after the last
// leaves the stock dated before the first).
RawFigures periodFigures(const db::Connection& accountSet, const CountSheetConditions& c) {
    const prints::MovementSpan span = c.period.mode == prints::DateMode::AccountPeriod
                                  ? prints::MovementSpan::upToPeriodEnd(c.period.year(), c.period.month())
                                  : prints::MovementSpan::upToDate(c.period.throughDate());
    MovementFilter filter;
    filter.warehouse = c.warehouse;
    filter.material = materialsOf(c);
    // One grouped statement of the signed movements of every kind, by material.
    RawFigures net;
    streamMaterialNetFigures(accountSet, span, filter, stockKinds(c), [&](const StockFigure& f) {
        net[f.material.toUtf8()] += QuantityAmount{f.quantity, f.amount};
    });
    return net;
}

// The stock book by code in one grouped statement; a category's figures
// are those of every code that begins with its own.
RawFigures stockFigures(const db::Connection& accountSet, const CountSheetConditions& c, const CatalogueRead& catalogue) {
    QString sql = QStringLiteral("SELECT WZBM, SUM(KSL), SUM(KJE) FROM KC");
    QStringList where;
    std::vector<db::Value> binds;
    if (const QString warehouse = db::withoutUnstoredCharacters(c.warehouse); !common::isBlank(warehouse)) {
        where << QStringLiteral("CKBH = ?");
        binds.emplace_back(warehouse);
    }
    const CodeMatch codes = materialsOf(c);
    if (codes.type == CodeMatch::Type::Prefix) {
        where << db::dialect::likeClause(accountSet.engine(), QStringLiteral("WZBM"));
        binds.emplace_back(db::dialect::startsWithPattern(codes.code));
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" GROUP BY WZBM");

    // A code begins with a category's code exactly when its bytes begin
    // with the category's bytes.
    QSet<QByteArray> categories;
    std::set<qsizetype> lengths;
    for (const CatalogueLine& r : catalogue.rows())
        if (!r.material) {
            categories.insert(QByteArray(r.code.data, r.code.size));
            lengths.insert(r.code.size);
        }

    RawFigures out;
    // One row a material: read whole, on the server's own plan as every
    // wide read (db::Rows).
    db::RowReader s(accountSet, sql);
    s.exec(binds);
    out.reserve(s.rows() + categories.size());
    while (s.next()) {
        const db::Utf8Text code = s.utf8(0);
        const QuantityAmount v{s.isNull(1) ? Money() : s.money(1), s.isNull(2) ? Money() : s.money(2)};
        const QByteArray bytes = QByteArray::fromRawData(code.data, code.isNull() ? 0 : code.size);
        // A code that is itself a category's counts for the category alone.
        if (!categories.contains(bytes)) out[QByteArray(bytes.constData(), bytes.size())] += v;
        for (qsizetype len : lengths) {
            if (len > bytes.size()) break;
            const auto category = categories.constFind(QByteArray::fromRawData(bytes.constData(), len));
            if (category != categories.cend()) out[*category] += v;
        }
    }
    return out;
}

// The chosen catalogue rows in code order, categories included; the sheet
// lists codes, names, specs and accounting units only.
CatalogueFilter chosenRows(const CountSheetConditions& c) {
    CatalogueFilter f = c.catalogue;
    f.categoriesOnly = false;
    f.allTexts = false;
    return f;
}

void writeStandard(const CatalogueRead& catalogue, const RawFigures& raw, const CountSheetConditions& c,
                   prints::ReportRows& rows) {
    rows.setProgressMaximum(std::max(1, int(catalogue.rows().size())));
    // Every read is done: the server stores the first rows while the next are made.
    rows.sendAsAdded();
    std::vector<prints::ReportValue> v(7);
    for (const CatalogueLine& row : catalogue.rows()) {
        const SheetRow r = sheetRow(row, figuresOf(raw, row.code), c.exchangeFactor);
        v[0] = r.code;
        v[1] = r.nameText();
        v[2] = r.spec;
        v[3] = r.unit;
        v[4] = r.quantity;
        v[5] = r.price;
        v[6] = r.amount;
        rows.add(v);
        rows.advance();
    }
}

// Numbers the rows that are not all zero, writes each as a half-row on its
// side, and pairs left number n with right number n + 25 on one line.
void writeTwoColumns(const CatalogueRead& catalogue, const RawFigures& raw, const CountSheetConditions& c,
                     const db::Connection& common, prints::ReportRows& lines) {
    lines.setProgressMaximum(std::max(1, int(catalogue.rows().size())));
    std::vector<SheetRow> numbered;
    for (const CatalogueLine& row : catalogue.rows()) {
        SheetRow r = sheetRow(row, figuresOf(raw, row.code), c.exchangeFactor);
        if (r.allZero) continue;
        numbered.push_back(std::move(r));
        lines.advance();
    }

    const QStringList half{QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW"),
                           QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")};
    prints::ReportRows left(common, QStringLiteral("BB_KCBBL"), QStringList{QStringLiteral("LN"), QStringLiteral("LB")} + half, {});
    prints::ReportRows right(common, QStringLiteral("BB_KCBBR"), QStringList{QStringLiteral("RN"), QStringLiteral("LB")} + half, {});
    auto isLeft = [](std::size_t i) { return i % (2 * kCountSheetBlockRows) < std::size_t(kCountSheetBlockRows); };
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        const SheetRow& r = numbered[i];
        (isLeft(i) ? left : right)
            .add({qint64(i + 1), kHalfRowMark, r.code, r.nameText(), r.spec, r.unit, r.quantity, r.price, r.amount});
    }
    left.flush();
    right.flush();

    int leftCount = 0;
    for (std::size_t i = 0; i < numbered.size(); ++i) leftCount += isLeft(i) ? 1 : 0;
    lines.setProgressMaximum(int(numbered.size()) + leftCount);
    const db::Utf8Text none{"", 0};
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (!isLeft(i)) continue;
        const SheetRow& l = numbered[i];
        std::vector<prints::ReportValue> v{qint64(i + 1), l.code, l.nameText(), l.spec, l.unit, l.quantity, l.price, l.amount};
        const std::size_t partner = i + kCountSheetBlockRows;
        if (partner < numbered.size()) {
            const SheetRow& r = numbered[partner];
            v.insert(v.end(), {QString::number(partner + 1), r.code, r.nameText(), r.spec, r.unit, r.quantity, r.price, r.amount});
        } else {
            v.insert(v.end(), {none, none, none, none, none, Money(), Money(), Money()});
        }
        lines.add(v);
        lines.advance();
    }
}

}  // namespace

prints::ReportTable countSheetStandardTable() {
    return {QStringLiteral("BB_KCBBL"),
            {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW"), QStringLiteral("SL"),
             QStringLiteral("DJ"), QStringLiteral("JE")},
            {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}};
}

prints::ReportTable countSheetTwoColumnTable() {
    QStringList columns{QStringLiteral("LN")};
    for (const char* side : {"L", "R"}) {
        if (*side == 'R') columns << QStringLiteral("RN");
        for (const char* c : {"BH", "MC", "GG", "DW", "SL", "DJ", "JE"})
            columns << QString::fromLatin1(side) + QString::fromLatin1(c);
    }
    // All-zero rows never go in: the settings hide nothing here.
    return {QStringLiteral("BB_KCBB"), columns, {}};
}

QStringList countSheetTables() {
    return {QStringLiteral("BB_KCBBL"), QStringLiteral("BB_KCBBR"), QStringLiteral("BB_KCBB")};
}

void FillCountSheet(const db::Connection& accountSet, const CountSheetConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const CatalogueRead catalogue(accountSet, chosenRows(c));
    writeStandard(catalogue, periodFigures(accountSet, c), c, rows);
}

void FillCountSheetFromStock(const db::Connection& accountSet, const CountSheetConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const CatalogueRead catalogue(accountSet, chosenRows(c));
    writeStandard(catalogue, stockFigures(accountSet, c, catalogue), c, rows);
}

void FillCountSheetTwoColumn(const db::Connection& accountSet, const db::Connection& common,
                             const CountSheetConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const CatalogueRead catalogue(accountSet, chosenRows(c));
    writeTwoColumns(catalogue, periodFigures(accountSet, c), c, common, rows);
}

void FillCountSheetTwoColumnFromStock(const db::Connection& accountSet, const db::Connection& common,
                                      const CountSheetConditions& c, prints::ReportRows& rows) {
    const ReportReads reads(accountSet);
    const CatalogueRead catalogue(accountSet, chosenRows(c));
    writeTwoColumns(catalogue, stockFigures(accountSet, c, catalogue), c, common, rows);
}

}  // namespace vurn::reports
