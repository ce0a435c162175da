/*
 * Fills an account set with random but repeatable data: a catalogue, opening balances, stocktakes,
 * vouchers, payables and plans. Generator::run fixes the periods and calls the writers in an order
 * that matters, since later ones draw on the catalogue and payment kinds of earlier ones, and the
 * voucher loop tops up the line count the others have begun. Rows reach the database through
 * BulkRows, which holds them back until a batch is full or flush is called. Posted stock movements
 * are also added up in memory, and that book is written only after the last of them, so the stock
 * table agrees with the vouchers.
 */
#include "report_generator.h"

#include "db/document_kinds.h"
#include "db/schema.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace vurn::bench {

namespace {

using db::DocumentKind;
using db::DocumentKindDef;

// Pads with zeros on the left and does not cut: code(7, 2) is 07, while a number longer than the
// width comes out whole and makes the code longer.
QString code(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// Rows inserted through one prepared statement of `batch` rows at a time;
// the rest goes through a statement of its own size.
class BulkRows {
public:
    // Each full statement binds batch times columns values, so a larger batch or a wider table
    // counts against the database's limit on bound parameters.
    BulkRows(const db::Connection& c, const QString& table, const QStringList& columns, int batch = 100)
        : c_(c), table_(table), columns_(columns), batch_(batch) {}
    // Does not flush: rows still pending when the object goes are lost, so each user calls flush
    // after its last add.
    ~BulkRows() = default;
    BulkRows(const BulkRows&) = delete;
    BulkRows& operator=(const BulkRows&) = delete;

    // The row must hold one value per column in the constructor's order; nothing here checks it,
    // and a missing value would shift those of the rows after it.
    void add(std::vector<db::Value> row) {
        for (db::Value& v : row) values_.push_back(std::move(v));
        if (++rows_ == batch_) flush();
    }
    // Does nothing without pending rows, so it may be called at the end even when the last add has
    // just filled a batch. With 250 rows and a batch of 100, two runs go through the kept
    // statement and the last 50 through one of their own.
    void flush() {
        if (rows_ == 0) return;
        if (rows_ == batch_) {
            // Prepared at the first full batch and kept for the later ones; a table that stays
            // below one batch never prepares it.
            if (!full_) full_ = std::make_unique<db::Statement>(c_, sql(batch_));
            full_->exec(values_);
        } else {
            db::Statement rest(c_, sql(rows_));
            rest.exec(values_);
        }
        values_.clear();
        rows_ = 0;
    }

private:
    // For columns A and B and two rows this gives INSERT INTO T(A,B) VALUES (?,?),(?,?). Table and
    // column names go in as plain text; only the values are bound.
    QString sql(int rows) const {
        const QString one = u'(' + QStringList(columns_.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("INSERT INTO %1(%2) VALUES %3")
            .arg(table_, columns_.join(u','), QStringList(rows, one).join(u','));
    }

    // Held by reference, so the connection must outlive this object.
    const db::Connection& c_;
    QString table_;
    QStringList columns_;
    int batch_;
    int rows_ = 0;
    // The pending rows laid end to end, rows_ times the number of columns, in the order in which
    // the placeholders take them.
    std::vector<db::Value> values_;
    std::unique_ptr<db::Statement> full_;
};

struct Period {
    int year;
    int month;
    bool operator==(const Period&) const = default;
};

// One movement line of a voucher: the outgoing side of an adjustment in
// material/quantity/price/amount, its incoming side in the in* fields.
struct Line {
    QString material;
    Money quantity, price, amount;
    // Filled only for SpecAdjust; the other kinds leave these at their defaults and never write
    // them.
    QString inMaterial;
    Money inQuantity, inPrice, inAmount;
    QString remark;
};

// The values of one voucher's head before they are matched to a kind's columns. Fields for which
// the kind has no column may be filled all the same and are then not written.
struct Head {
    QString number;
    QDate date;
    Period period{0, 0};
    bool posted = false;
    bool reversed = false;
    QString warehouse, toWarehouse, partner, subKind, paymentKind;
    Money paid;
    QString total;
};

using StockBook = std::map<std::pair<QString, QString>, std::pair<Money, Money>>;

// Good for one run: the serial number, the stock book and the open inserts carry over from writer
// to writer and are not reset.
class Generator {
public:
    Generator(db::Connection& c, const ReportSetSize& size) : c_(c), size_(size), rng_(size.seed) {}

    ReportSet run();

private:
    // Gives 0 to n - 1; n must be positive, so pickOf needs a list that is not empty. The order of
    // the draws determines the data: one more or one fewer call changes everything drawn after it.
    int pick(int n) { return int(rng_() % unsigned(n)); }
    const QString& pickOf(const QStringList& list) { return list.at(pick(int(list.size()))); }
    // A quantity with two decimals in [0.01, high], a price in [1, high].
    Money quantity(int high) { return Money::fromRaw((1 + qint64(rng_() % unsigned(high * 100))) * 100); }
    // The raw value counts ten-thousandths, so the factor 100 leaves two decimals: price(100) runs
    // from 1.00 to 100.99.
    Money price(int high) { return Money::fromRaw((100 + qint64(rng_() % unsigned(high * 100))) * 100); }
    // A quarter of the dates fall on the first of the month.
    QDate dayIn(Period p) {
        // Both draws are made whichever is used. Days stop at 28 so that the date exists in
        // February too.
        const bool first = pick(4) == 0;
        const int day = 1 + pick(28);
        return QDate(p.year, p.month, first ? 1 : day);
    }
    // Periods before the current one are always posted; in the current one about half are, unless
    // everything is to be posted. The draw happens only in that last case, so switching
    // everythingPosted also shifts the random numbers that follow.
    bool postedIn(Period p) { return !(p == current_) || size_.everythingPosted || pick(2) == 0; }
    QString numberOf(const QString& letter, Period p) {
        // Letter X, March 2024 and serial 42 give X012024030000042. The serial runs on across
        // kinds and periods, so numbers differ even where two kinds share a letter.
        return letter + QStringLiteral("01") + code(p.year * 100 + p.month, 6) + code(++serial_, 7);
    }
    void move(const QString& material, const QString& warehouse, Money q, Money a, bool in) {
        // The first movement of a material in a warehouse creates its entry at zero. Nothing
        // checks that stock covers an outgoing movement, so a balance may go negative.
        auto& v = book_[{material, warehouse}];
        v.first += in ? q : -q;
        v.second += in ? a : -a;
    }

    void writeCatalogueExtras();
    void writeOpeningBalances();
    void writeVouchers();
    void writeVoucher(const DocumentKindDef& d, Head h, const std::vector<Line>& lines);
    void writeStocktakeRows(qint64 rows);
    void writeStockBook();
    void writePayables();
    void writePlans();

    db::Connection& c_;
    const ReportSetSize& size_;
    std::mt19937 rng_;
    ReportSet set_;
    // In ascending order, so the last one is the current period.
    std::vector<Period> periods_;
    Period current_{0, 0};
    qint64 serial_ = 0;
    // Net quantity and amount by material and warehouse, from posted rows only.
    StockBook book_;
    // Keyed by table name, not by kind: kinds that share a table share one insert, set up with the
    // columns of whichever kind came first, so their columns must agree.
    std::map<QString, std::unique_ptr<BulkRows>> heads_, lines_;
};

// Every column a kind's head gets from the generator.
QStringList headColumns(const DocumentKindDef& d) {
    // writeVoucher builds its row by the same conditions in the same order; a column added or
    // moved here must be added or moved there. It supplies one warehouse value, or two when the
    // kind has more than one warehouse column, so a kind may have at most two.
    QStringList cols{d.numberColumn, d.dateColumn, d.yearColumn, d.monthColumn, d.postedColumn};
    if (!d.reversedColumn.isEmpty()) cols << d.reversedColumn;
    cols << d.warehouseColumns;
    if (!d.partnerColumn.isEmpty()) cols << d.partnerColumn;
    if (!d.kindColumn.isEmpty()) cols << d.kindColumn;
    if (!d.paymentKindColumn.isEmpty()) cols << d.paymentKindColumn << QStringLiteral("FK");
    cols << QStringLiteral("ZD") << QStringLiteral("SH") << QStringLiteral("DJE");
    return cols;
}

// The order must match the values writeVoucher adds: ten for SpecAdjust, with the outgoing side
// before the incoming one, and six for the other kinds.
QStringList lineColumns(const DocumentKindDef& d) {
    if (d.kind == DocumentKind::SpecAdjust)
        return {QStringLiteral("BH"),  QStringLiteral("CWZBM"), QStringLiteral("CSL"), QStringLiteral("CDJ"),
                QStringLiteral("CJE"), QStringLiteral("RWZBM"), QStringLiteral("RSL"), QStringLiteral("RDJ"),
                QStringLiteral("RJE"), QStringLiteral("BEI")};
    return {QStringLiteral("BH"), QStringLiteral("WZBM"), QStringLiteral("SL"), QStringLiteral("DJ"),
            QStringLiteral("JE"), QStringLiteral("BEI")};
}

ReportSet Generator::run() {
    db::Transaction tx(c_);
    set_.catalogue = fillCatalogue(c_, size_.catalogue);
    set_.startYear = size_.firstYear;
    set_.startMonth = size_.startMonth;
    // From the start month to December of the following year: a start in March gives 10 + 12 = 22
    // periods. The current period is therefore always the second year's December.
    for (int y = size_.firstYear; y <= size_.firstYear + 1; ++y)
        for (int m = y == size_.firstYear ? size_.startMonth : 1; m <= 12; ++m) periods_.push_back({y, m});
    current_ = periods_.back();
    set_.currentYear = current_.year;
    set_.currentMonth = current_.month;

    writeCatalogueExtras();
    writeOpeningBalances();
    // Runs before writeVouchers because its rows count towards the same target: of 3000 lines, 120
    // are stocktake rows.
    writeStocktakeRows(size_.voucherLines / 25);
    writeVouchers();
    // The voucher inserts live as long as the generator, so their last incomplete batches are
    // still in memory here; the other writers flush their own.
    for (auto& [table, rows] : heads_) rows->flush();
    for (auto& [table, rows] : lines_) rows->flush();
    writeStockBook();
    writePayables();
    writePlans();
    tx.commit();
    // Statistics for the planner, as a login takes them.
    db::refreshAccountSetStatistics(c_);
    return set_;
}

// Must run before writeVouchers and writePayables, which draw from the payment kinds collected
// here.
void Generator::writeCatalogueExtras() {
    BulkRows kinds(c_, QStringLiteral("FKLB"), {QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("SF")});
    const char* names[] = {"现金", "支票", "汇票", "电汇", "承兑"};
    // The bound is the length of names; the codes run from 01 to 05.
    for (int i = 0; i < 5; ++i) {
        set_.paymentKinds << code(i + 1, 2);
        kinds.add({set_.paymentKinds.back(), QString::fromUtf8(names[i]), db::Flag{false}});
    }
    kinds.flush();
    if (!size_.variedFactors) return;
    // Material factors other than 1, so that conversions show.
    db::Statement factor(c_, QStringLiteral("UPDATE WZLB SET XS = ? WHERE WZBM LIKE ?"));
    // The pattern goes by code prefix alone and so takes in category rows as well as materials.
    // Codes with other prefixes keep the factor the catalogue gave them.
    factor.exec({Money::of("0.5"), QStringLiteral("02%")});
    factor.exec({Money::of("1.2345"), QStringLiteral("03%")});
}

// One posted opening-balance voucher per warehouse, stamped the month before
// the start and dated the start month's first day.
void Generator::writeOpeningBalances() {
    const DocumentKindDef& d = db::documentKind(DocumentKind::OpeningBalance);
    // A start in January is stamped December of the year before, a start in April March of the
    // same year. The stamp thus lies just outside periods_, and no other voucher falls in it.
    const Period stamp = size_.startMonth == 1 ? Period{size_.firstYear - 1, 12} : Period{size_.firstYear, size_.startMonth - 1};
    const QStringList& materials = set_.catalogue.materials;
    const QStringList& warehouses = set_.catalogue.warehouses;
    // A twentieth of the lines, but no more than there are pairs of material and warehouse: 24
    // materials, 3 warehouses and 3000 lines give min(72, 150) = 72, or 24 for each warehouse.
    const qint64 wanted = std::min<qint64>(qint64(materials.size()) * warehouses.size(), size_.voucherLines / 20);
    // At least one line for each warehouse, even in a tiny set. The division needs at least one
    // warehouse in the catalogue.
    const qint64 perWarehouse = std::max<qint64>(1, wanted / warehouses.size());
    BulkRows heads(c_, d.headTable,
                   {QStringLiteral("BH"), QStringLiteral("RQ"), QStringLiteral("ZN"), QStringLiteral("ZY"),
                    QStringLiteral("XZ"), QStringLiteral("CKBH"), QStringLiteral("ZDR"), QStringLiteral("DJE")});
    BulkRows lines(c_, d.lineTable,
                   {QStringLiteral("BH"), QStringLiteral("WZBM"), QStringLiteral("SL"), QStringLiteral("DJ"),
                    QStringLiteral("JE"), QStringLiteral("RSL"), QStringLiteral("RJE"), QStringLiteral("CSL"),
                    QStringLiteral("CJE")});
    for (int w = 0; w < warehouses.size(); ++w) {
        const QString number = numberOf(d.letter, stamp);
        Money total;
        // Every material at most once per warehouse, from a random start.
        const int first = pick(int(materials.size()));
        for (qint64 i = 0; i < perWarehouse && i < materials.size(); ++i) {
            // Steps of 7 reach all materials before one comes round again, provided their number
            // is not a multiple of 7. With 24 materials and a start at 20 the positions are 20, 3,
            // 10, 17, 0 and so on.
            const QString& material = materials.at(int((first + i * 7) % materials.size()));
            const Money q = quantity(500), p = price(100), a = q.times(p);
            // Two further quantities, valued at the same price, that are only stored in the line;
            // they go neither into the stock book nor into the head's total.
            const Money rq = quantity(50), cq = quantity(50);
            lines.add({number, material, q, p, a, rq, rq.times(p), cq, cq.times(p)});
            move(material, warehouses.at(w), q, a, true);
            total += a;
            ++set_.voucherLines;
        }
        heads.add({number, QDate(size_.firstYear, size_.startMonth, 1), stamp.year, stamp.month, db::Flag{true},
                   warehouses.at(w), QStringLiteral("生成"), formatAmount(total)});
    }
    heads.flush();
    lines.flush();
}

// Each row stands alone in the kind's head table, with its own period and posted flag, so there is
// no number to draw and no line table to fill.
void Generator::writeStocktakeRows(qint64 rows) {
    const DocumentKindDef& d = db::documentKind(DocumentKind::Stocktake);
    BulkRows out(c_, d.headTable,
                 {QStringLiteral("WZBM"), QStringLiteral("CKBH"), QStringLiteral("SL"), QStringLiteral("JE"),
                  QStringLiteral("ZN"), QStringLiteral("ZY"), QStringLiteral("ZL"), QStringLiteral("RQ"),
                  QStringLiteral("ZD"), QStringLiteral("SHBIT")});
    for (qint64 i = 0; i < rows; ++i) {
        const Period p = periods_.at(size_t(pick(int(periods_.size()))));
        const QString& material = pickOf(set_.catalogue.materials);
        const QString& warehouse = pickOf(set_.catalogue.warehouses);
        const bool gain = pick(2) == 0;
        const Money q = quantity(5), a = q.times(price(100));
        const bool posted = postedIn(p);
        // Relies on the order of the kind's sub-kinds: the first is written for a gain and the
        // second for a loss.
        out.add({material, warehouse, q, a, p.year, p.month, d.subKinds.at(gain ? 0 : 1).text, dayIn(p),
                 QStringLiteral("生成"), db::Flag{posted}});
        if (posted) move(material, warehouse, q, a, gain);
        ++set_.voucherLines;
    }
    out.flush();
}

void Generator::writeVouchers() {
    // Kinds by share of the vouchers.
    const std::pair<DocumentKind, int> shares[] = {
        {DocumentKind::StockIn, 30},  {DocumentKind::StockOut, 30}, {DocumentKind::PurchaseReturn, 6},
        {DocumentKind::ReturnToStock, 6}, {DocumentKind::Transfer, 12}, {DocumentKind::SpecAdjust, 8},
        {DocumentKind::Scrap, 8},
    };
    // Summed rather than assumed, so a share can be changed without making the others add up to
    // 100.
    int all = 0;
    for (const auto& s : shares) all += s.second;
    const Catalogue& cat = set_.catalogue;
    // Counts lines, not vouchers, and starts from the opening and stocktake rows already written.
    // The last voucher and its reversal may overshoot the target. linesPerVoucher must be
    // positive, or the count would never rise and the loop never end.
    while (set_.voucherLines < size_.voucherLines) {
        int r = pick(all);
        DocumentKind kind = shares[0].first;
        // Takes each share off r until r falls inside one: 65 less 30 less 30 leaves 5, which is
        // below 6 and picks PurchaseReturn.
        for (const auto& s : shares) {
            if (r < s.second) {
                kind = s.first;
                break;
            }
            r -= s.second;
        }
        const DocumentKindDef& d = db::documentKind(kind);
        Head h;
        h.period = periods_.at(size_t(pick(int(periods_.size()))));
        h.date = dayIn(h.period);
        h.posted = postedIn(h.period);
        h.warehouse = pickOf(cat.warehouses);
        // Draws again until the two warehouses differ; with a single warehouse the same one is
        // accepted, as the loop could not end otherwise.
        do h.toWarehouse = pickOf(cat.warehouses);
        while (h.toWarehouse == h.warehouse && cat.warehouses.size() > 1);
        if (d.partner == db::PartnerSide::Supplier) h.partner = pickOf(cat.suppliers);
        if (d.partner == db::PartnerSide::Unit) h.partner = pickOf(cat.units);
        QString letter = d.letter;
        if (!d.subKinds.empty()) {
            const db::SubKind& sub = d.subKinds.at(size_t(pick(int(d.subKinds.size()))));
            h.subKind = sub.text;
            // A sub-kind's own letter replaces the kind's. It stays in letter because the
            // reversing copy needs it for its number.
            if (!sub.letter.isEmpty()) letter = sub.letter;
        }
        if (!d.paymentKindColumn.isEmpty()) {
            h.paymentKind = pickOf(set_.paymentKinds);
            // About a third of these vouchers carry a payment; it is drawn on its own and bears no
            // relation to the voucher's total.
            h.paid = pick(3) == 0 ? price(500) : Money();
        }
        h.number = numberOf(letter, h.period);
        std::vector<Line> lines;
        for (int i = 0; i < size_.linesPerVoucher; ++i) {
            Line l;
            l.material = pickOf(cat.materials);
            l.quantity = quantity(20);
            l.price = price(100);
            l.amount = l.quantity.times(l.price);
            if (kind == DocumentKind::SpecAdjust) {
                do l.inMaterial = pickOf(cat.materials);
                while (l.inMaterial == l.material && cat.materials.size() > 1);
                l.inQuantity = quantity(20);
                l.inPrice = price(100);
                l.inAmount = l.inQuantity.times(l.inPrice);
            }
            l.remark = pick(5) == 0 ? QStringLiteral("备注%1").arg(i) : QString();
            lines.push_back(std::move(l));
        }
        // Posted vouchers of earlier months of the current year may be
        // reversed: the source is marked and a red-ink copy is posted into
        // the current period under a new number with the source's letter.
        const bool reverse = h.posted && h.period.year == current_.year && !(h.period == current_) &&
                             pick(100) < size_.reversedPercent;
        // The source is still booked into stock as usual. Its copy repeats the same movements with
        // opposite signs, so a line of 5 is followed by one of -5 and the two leave the balance
        // unchanged.
        h.reversed = reverse;
        writeVoucher(d, h, lines);
        if (!reverse) continue;
        // Copied after the flag was set, so the copy carries reversed as well.
        Head counter = h;
        counter.number = numberOf(letter, current_);
        counter.period = current_;
        counter.date = dayIn(current_);
        counter.posted = true;
        counter.paid = -h.paid;
        // The source has been written by now, so its lines can be changed in place. Prices keep
        // their sign: with quantity and amount both negated, the amount still matches quantity
        // times price.
        for (Line& l : lines) {
            l.quantity = -l.quantity;
            l.amount = -l.amount;
            l.inQuantity = -l.inQuantity;
            l.inAmount = -l.inAmount;
            l.remark = QStringLiteral("冲账-") + l.remark;
        }
        writeVoucher(d, counter, lines);
        ++set_.reversedVouchers;
    }
}

// Writes the lines first because the head needs their total; the head is taken by value so that
// the total can be set on it.
void Generator::writeVoucher(const DocumentKindDef& d, Head h, const std::vector<Line>& lines) {
    auto& heads = heads_[d.headTable];
    if (!heads) heads = std::make_unique<BulkRows>(c_, d.headTable, headColumns(d));
    auto& out = lines_[d.lineTable];
    if (!out) out = std::make_unique<BulkRows>(c_, d.lineTable, lineColumns(d));

    Money total;
    for (const Line& l : lines) {
        if (d.kind == DocumentKind::SpecAdjust)
            out->add({h.number, l.material, l.quantity, l.price, l.amount, l.inMaterial, l.inQuantity, l.inPrice,
                      l.inAmount, l.remark});
        else
            out->add({h.number, l.material, l.quantity, l.price, l.amount, l.remark});
        // For SpecAdjust this adds up the outgoing side only.
        total += l.amount;
        ++set_.voucherLines;
        // Lines of an unposted voucher are written and counted but leave the stock book alone.
        if (!h.posted) continue;
        for (const db::StockMovement& m : d.movements) {
            const bool in = m.direction == db::Direction::In;
            // A movement on the RCBH column concerns the receiving warehouse, one on another
            // column the voucher's main one. A kind with both an outgoing and an incoming movement
            // books the same line once for each.
            const QString& warehouse = m.warehouseColumn == QLatin1String("RCBH") ? h.toWarehouse : h.warehouse;
            if (d.kind == DocumentKind::SpecAdjust && in) move(l.inMaterial, warehouse, l.inQuantity, l.inAmount, true);
            else move(l.material, warehouse, l.quantity, l.amount, in);
        }
    }
    // Without the sign, so a reversing copy with lines of -12.50 and -7.50 has a head total of 20,
    // like its source.
    h.total = formatAmount(total.abs());
    std::vector<db::Value> row{h.number, h.date, h.period.year, h.period.month, db::Flag{h.posted}};
    if (!d.reversedColumn.isEmpty()) row.emplace_back(db::Flag{h.reversed});
    row.emplace_back(h.warehouse);
    if (d.warehouseColumns.size() > 1) row.emplace_back(h.toWarehouse);
    if (!d.partnerColumn.isEmpty()) row.emplace_back(h.partner);
    if (!d.kindColumn.isEmpty()) row.emplace_back(h.subKind);
    if (!d.paymentKindColumn.isEmpty()) {
        row.emplace_back(h.paymentKind);
        row.emplace_back(h.paid);
    }
    row.emplace_back(QStringLiteral("生成"));
    row.emplace_back(QStringLiteral("审核"));
    row.emplace_back(h.total);
    heads->add(std::move(row));
}

// Must follow the last call of move. Entries whose balance has come to zero or below are written
// too.
void Generator::writeStockBook() {
    BulkRows kc(c_, QStringLiteral("KC"), {QStringLiteral("WZBM"), QStringLiteral("CKBH"), QStringLiteral("KSL"), QStringLiteral("KJE")});
    for (const auto& [key, v] : book_) kc.add({key.first, key.second, v.first, v.second});
    kc.flush();
}

// Opening amounts owed by and to every partner, audited or not, and
// instalments booked in random periods.
void Generator::writePayables() {
    // Suppliers and units have tables of the same shape and differ only in the table names and the
    // column that holds the partner's code.
    auto side = [&](const QStringList& partners, const QString& opening, const QString& instalments, const QString& column) {
        BulkRows open(c_, opening, {column, QStringLiteral("RQ"), QStringLiteral("JE"), QStringLiteral("ZD"), QStringLiteral("SH")});
        BulkRows paid(c_, instalments,
                      {column, QStringLiteral("RQ"), QStringLiteral("FKBH"), QStringLiteral("JE"), QStringLiteral("RBH"),
                       QStringLiteral("ZN"), QStringLiteral("ZY")});
        for (const QString& partner : partners) {
            // One or two opening amounts for each partner, about three quarters of them audited.
            // The count is drawn once, before the loop, and not again at each pass.
            for (int i = 0, n = 1 + pick(2); i < n; ++i)
                open.add({partner, QDate(size_.firstYear, size_.startMonth, 1), price(20000), QStringLiteral("生成"),
                          db::Flag{pick(4) != 0}});
            for (int i = 0; i < size_.instalmentsPerPartner; ++i) {
                const Period p = periods_.at(size_t(pick(int(periods_.size()))));
                paid.add({partner, dayIn(p), pickOf(set_.paymentKinds), price(2000), numberOf(QStringLiteral("H"), p),
                          p.year, p.month});
            }
        }
        open.flush();
        paid.flush();
    };
    side(set_.catalogue.suppliers, QStringLiteral("GYSYF"), QStringLiteral("GYSFK"), QStringLiteral("GYSBH"));
    side(set_.catalogue.units, QStringLiteral("LLDWYF"), QStringLiteral("LLDWFK"), QStringLiteral("LBH"));
}

// Whole-project plans and monthly plans for every period, with lines.
void Generator::writePlans() {
    // count is per period: monthly plans get that many in each period, project plans that many in
    // all, dated in the current one. Plans neither move stock nor count towards the voucher lines.
    auto plans = [&](DocumentKind kind, int count, bool monthly) {
        const DocumentKindDef& d = db::documentKind(kind);
        QStringList cols{QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("RQ"), QStringLiteral("ZDR"),
                         QStringLiteral("SH"), QStringLiteral("DJE")};
        if (monthly) cols << QStringLiteral("ZN") << QStringLiteral("ZY");
        BulkRows heads(c_, d.headTable, cols);
        BulkRows lines(c_, d.lineTable, {QStringLiteral("BH"), QStringLiteral("WZBM"), QStringLiteral("SL"), QStringLiteral("JE")});
        for (const Period& p : monthly ? periods_ : std::vector<Period>{current_}) {
            for (int i = 0; i < count; ++i) {
                const QString number = numberOf(d.letter, p);
                Money total;
                for (int l = 0; l < size_.planLines; ++l) {
                    const Money q = quantity(100), a = q.times(price(100));
                    lines.add({number, pickOf(set_.catalogue.materials), q, a});
                    total += a;
                }
                std::vector<db::Value> row{number, QStringLiteral("计划%1").arg(number), dayIn(p), QStringLiteral("生成"),
                                           db::Flag{pick(2) == 0}, formatAmount(total)};
                // Follows the two columns added to cols under the same condition.
                if (monthly) {
                    row.emplace_back(p.year);
                    row.emplace_back(p.month);
                }
                heads.add(std::move(row));
            }
        }
        heads.flush();
        lines.flush();
    };
    plans(DocumentKind::ProjectPlan, size_.projectPlans, false);
    plans(DocumentKind::MonthPlan, size_.monthPlansPerPeriod, true);
}

}  // namespace

// Fields not set here keep their defaults. The flag picks one of two sets: everything posted with
// the catalogue's factors untouched, or about half of the current period unposted with varied
// factors.
ReportSetSize ReportSetSize::small(bool everythingPosted) {
    ReportSetSize size;
    size.voucherLines = 3000;
    size.linesPerVoucher = 3;
    size.catalogue.topCategories = 3;
    size.catalogue.subCategories = 2;
    size.catalogue.items = 4;
    size.catalogue.suppliers = 20;
    size.catalogue.units = 12;
    size.catalogue.warehouses = 3;
    size.instalmentsPerPartner = 2;
    size.projectPlans = 2;
    size.monthPlansPerPeriod = 1;
    size.planLines = 3;
    size.reversedPercent = 10;
    size.everythingPosted = everythingPosted;
    size.variedFactors = !everythingPosted;
    return size;
}

// The serial starts afresh at each call, so filling the same account set twice can repeat voucher
// numbers. The generator only refers to size, which is enough because it is gone before this
// returns.
ReportSet generateReportSet(db::Connection& c, const ReportSetSize& size) { return Generator(c, size).run(); }

}  // namespace vurn::bench
