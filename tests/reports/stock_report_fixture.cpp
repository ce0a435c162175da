/*
 * Lets report tests describe stock data in plain literals and read back what a report wrote. A
 * test first seeds master data and vouchers, which go through the shared builder, then runs a
 * report with fill, and may then read tables of the common database through stored or storedBy.
 * The set-up empties the tables concerned, so each test starts from its own records only.
 * Quantities and amounts are passed as text and turned into Money here.
 */
#include "stock_report_fixture.h"

#include "prints/report_run.h"

namespace vurn::test {

namespace {

// Expects yyyy-MM-dd; any other text gives an invalid date without an error.
QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

}  // namespace

// A column that was not read gives an empty text silently, so a misspelt name looks like an empty
// value; figure reports it instead.
QString StoredRow::text(const char* c) const {
    const auto it = texts.find(u(c));
    return it == texts.end() ? QString() : it->second;
}

// A missing column fails the test but does not stop it: the caller goes on with a zero amount.
Money StoredRow::figure(const char* c) const {
    const auto it = figures.find(u(c));
    EXPECT_NE(it, figures.end()) << "no column " << c;
    return it == figures.end() ? Money() : it->second;
}

void StockReportFixture::SetUp() {
    PrintFixture::SetUp();
    // The tables these tests write beyond those the print fixture empties.
    emptyTables(dbs_.AccountSetDatabase, {"QCYET", "QCYEM", "PYK", "GTDT", "GTDM", "CK", "GYS", "LLDW", "YY"});
    emptyTables(dbs_.CommonDatabase, {"CK", "GYS", "LLDW"});
    addCompany(QStringLiteral("某建设公司"));
    // Rows of nothing but zeros stay unless a test hides them.
    session_.ShowZeroRows = true;
}

// The specification and both units are left empty and the factor is 1, so only materials carry
// real ones.
void StockReportFixture::category(const char* code, const char* name, int level) {
    builder().category(u(code), u(name), level,
                       {{QStringLiteral("WZGG"), QString()}, {QStringLiteral("JZDW"), QString()},
                        {QStringLiteral("DW"), QString()}, {QStringLiteral("XS"), Money::fromInt(1)}});
}

// Both units are the same, so only the factor sets the two quantities apart. The level is taken as
// given and not derived from the code.
void StockReportFixture::material(const char* code, const char* name, const char* factor, int level, const char* spec) {
    builder().material({.code = u(code), .name = u(name), .spec = u(spec), .unit = QStringLiteral("吨"),
                        .measureUnit = QStringLiteral("吨"), .factor = Money::of(factor), .level = level});
}

// The date and the accounting year and month are separate arguments, so a test can book a voucher
// into a month other than that of its date. The voucher starts out neither posted nor reversed.
Head StockReportFixture::head(const char* bh, const char* rq, int zn, int zy, const char* partner,
                              const char* warehouse, const char* kind) {
    return {.number = u(bh), .date = day(rq), .year = zn, .month = zy, .partner = u(partner), .warehouse = u(warehouse),
            .subKind = u(kind), .posted = false, .reversed = false};
}

Row StockReportFixture::line(const char* material, const char* qty, const char* amount) {
    return materialLine(u(material), Money::of(qty), Money::of(amount));
}

void StockReportFixture::voucher(K kind, const char* bh, const char* rq, int zn, int zy, const char* partner,
                                 const char* warehouse, const char* subKind, const char* material, const char* qty,
                                 const char* amount) {
    builder().voucher(kind, head(bh, rq, zn, zy, partner, warehouse, subKind), {line(material, qty, amount)});
}

// A stocktake gets neither number nor partner; those keep the defaults of Head.
void StockReportFixture::stocktake(const char* material, const char* warehouse, const char* qty, const char* amount,
                                   const char* kind, const char* rq, int zn, int zy) {
    builder().voucher(K::Stocktake,
                      Head{.date = day(rq), .year = zn, .month = zy, .warehouse = u(warehouse), .subKind = u(kind),
                           .posted = false},
                      {line(material, qty, amount)});
}

// The giving warehouse goes where other vouchers have their only one, the receiving one into a
// field of its own. No partner is set.
void StockReportFixture::transfer(const char* bh, const char* rq, int zn, int zy, const char* from, const char* to,
                                  const char* material, const char* qty, const char* amount) {
    builder().voucher(K::Transfer,
                      Head{.number = u(bh), .date = day(rq), .year = zn, .month = zy, .warehouse = u(from),
                           .toWarehouse = u(to), .posted = false, .reversed = false},
                      {line(material, qty, amount)});
}

// Unlike the other vouchers here, an opening balance is written as posted. Its line holds the
// balance itself, with the quantities and amounts in and out so far as extra columns.
void StockReportFixture::opening(const char* bh, const char* rq, int zn, int zy, const char* warehouse,
                                 const char* material, const char* qty, const char* amount, const char* inQty,
                                 const char* inAmount, const char* outQty, const char* outAmount) {
    builder().voucher(K::OpeningBalance,
                      Head{.number = u(bh), .date = day(rq), .year = zn, .month = zy, .warehouse = u(warehouse),
                           .posted = true},
                      {materialLine(u(material), Money::of(qty), Money::of(amount),
                                    {{QStringLiteral("RSL"), Money::of(inQty)}, {QStringLiteral("RJE"), Money::of(inAmount)},
                                     {QStringLiteral("CSL"), Money::of(outQty)}, {QStringLiteral("CJE"), Money::of(outAmount)}})});
}

void StockReportFixture::warehouse(const char* code, const char* name) {
    builder().warehouse({.code = u(code), .name = u(name), .disabled = false});
}

void StockReportFixture::supplier(const char* code, const char* name, const char* shortName) {
    builder().supplier({.code = u(code), .name = u(name), .shortName = u(shortName), .disabled = false});
}

// The level follows from the code at two characters each: "01" gives 2 / 2 = 1 and "0101" gives 4
// / 2 = 2. The length is counted in bytes, so codes must be plain ASCII.
void StockReportFixture::unit(const char* code, const char* name, bool leaf) {
    builder().unit({.code = u(code), .name = u(name), .shortName = QString(), .disabled = false,
                    .more = {{QStringLiteral("MJ"), db::Flag{leaf}}, {QStringLiteral("JB"), int(std::strlen(code) / 2)}}});
}

// Without an order the rows come as the engine returns them, so a test that compares positions
// must pass one.
std::vector<StoredRow> StockReportFixture::stored(const QString& table, const QStringList& textColumns,
                                                  const QStringList& figureColumns, const QString& orderBy) const {
    // Text columns come first and figures after them; the reading loop below relies on that order.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg((textColumns + figureColumns).join(u','), table);
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    db::Statement s(dbs_.CommonDatabase, sql);
    s.exec();
    std::vector<StoredRow> rows;
    while (s.next()) {
        StoredRow r;
        int i = 0;
        for (const QString& c : textColumns) r.texts[c] = s.text(i++);
        // NULL is read as zero, so the two cannot be told apart afterwards. The index moves on in
        // both cases, as the comma binds last.
        for (const QString& c : figureColumns) r.figures[c] = s.isNull(i) ? Money() : s.money(i), ++i;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::map<QString, StoredRow> StockReportFixture::storedBy(const QString& table, const QString& key,
                                                          const QStringList& textColumns,
                                                          const QStringList& figureColumns) const {
    std::map<QString, StoredRow> out;
    // The key column is read along with the others and stays in the row. If two rows share a key,
    // the one read later replaces the earlier, so the key should be unique.
    for (StoredRow& r : stored(table, QStringList{key} + textColumns, figureColumns)) out[r.texts[key]] = std::move(r);
    return out;
}

platform::report::PreparedReport StockReportFixture::fill(const prints::ReportRun& run) {
    platform::report::PreparedReport p = prints::FillReport(session_, dbs_, run);
    // A report that is not ready fails the test with its error text, but is still returned, since
    // a fatal check cannot be used in a function that returns a value.
    EXPECT_EQ(p.status, platform::report::PreparedReport::Status::Ready) << p.error.toStdString();
    return p;
}

}  // namespace vurn::test
