/*
 * Builds source vouchers, posts them, reverses them and reads back the outcome, all in an account
 * set whose current period is March 2026. Table and column names come from the document and
 * reversal definitions, so the same code serves different voucher kinds. A test usually opens
 * stock first, since negative stock is forbidden at the start, then adds a source, posts it and
 * passes its id on to be reversed. The helpers share the fixture's installation, with its session
 * and databases.
 */
#include "reversal_fixture.h"

#include "ledger/posting.h"
#include "support/set_builder.h"

namespace vurn::test {

using ledger::ReversalKind;

const ReversalKind& reversalKind(ledger::VoucherKind kind, bool provisional) {
    const ReversalKind* k = ledger::reversalKindOf(kind, provisional);
    if (!k) throw std::logic_error("no reversal kind");
    return *k;
}

void ReversalTest::SetUp() {
    AccountSetTest::SetUp();
    // The 12 is the account set's number, the same one allowNegativeStock uses to find the row it
    // changes.
    forbidNegativeStock(inst->dbs.CommonDatabase, 12, true, u("冲账账套"));
    inst->setPeriod(2026, 3, true);
    inst->session.OperatorName = u("冲账员");
}

// Stores the voucher un-posted and returns its id for postSource and reverse. The year is fixed at
// 2026 and the date is the 15th of the given month, so a source can lie in the current period or
// an earlier one.
qint64 ReversalTest::addSource(const ReversalKind& k, const SourceHead& h, const std::vector<SourceLine>& lines) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    const db::TableDef* headTable = db::findTable(db::DatabaseKind::AccountSet, d.headTable);
    Row head{{d.numberColumn, u(h.number)},
             {d.postedColumn, db::Flag{false}},
             {d.reversedColumn, db::Flag{false}},
             {d.yearColumn, 2026},
             {d.monthColumn, h.month},
             {d.dateColumn, QDate(2026, h.month, 15)},
             {ledger::makerColumn(), u("制单人")},
             {ledger::totalColumn(), u("源凭单合计")}};
    head.insert({d.warehouseColumns.front(), u(h.fromWarehouse)});
    if (d.warehouseColumns.size() > 1) head.insert({d.warehouseColumns.at(1), u(h.toWarehouse)});
    // Without a given sub-kind the first one defined for the document is used.
    if (!d.kindColumn.isEmpty()) head.insert({d.kindColumn, h.subKind ? u(h.subKind) : d.subKinds.front().text});
    if (!d.paidColumn.isEmpty()) head.insert({d.paidColumn, h.paid ? db::Value(Money::of(h.paid)) : db::Value(Money())});
    if (h.partner) head.insert({d.partnerColumn, u(h.partner)});
    // A missing remark is stored as null, not as empty text, so tests can cover both.
    if (!d.remarkColumn.isEmpty()) head.insert({d.remarkColumn, h.remark ? db::Value(u(h.remark)) : db::Value(db::Null{})});
    // Every other copied text, with a quote in it.
    for (const QString& c : k.copiedHead)
        for (const db::ColumnDef& col : headTable->columns)
            if (col.name == c && col.type == db::ColumnType::Text && !head.count(c)) head.insert({c, c + u("值'")});
    std::vector<Row> rows;
    for (const SourceLine& l : lines) {
        const db::StockMovement& out = d.movements.front();
        Row line{{d.numberColumn, u(h.number)},
                 {out.materialColumn, u(l.material)},
                 {out.quantityColumn, Money::of(l.quantity)},
                 {out.amountColumn, Money::of(l.amount)},
                 {d.lineRemarkColumn, l.remark ? db::Value(u(l.remark)) : db::Value(db::Null{})}};
        // The price columns are the copied money columns of the line.
        line.insert({k.copiedLine.at(1), Money::of(l.price)});
        // A paired document keeps both sides in one row, so the second movement's columns are
        // added to the same line.
        if (!d.pairedLineCodeColumn.isEmpty()) {
            const db::StockMovement& in = d.movements.at(1);
            line.insert({in.materialColumn, u(l.inMaterial)});
            line.insert({in.quantityColumn, Money::of(l.inQuantity)});
            line.insert({in.amountColumn, Money::of(l.inAmount)});
            line.insert({k.copiedLine.at(3), Money::of(l.inPrice)});
        }
        rows.push_back(std::move(line));
    }
    return SetBuilder(set()).voucher(k.kind, head, rows);
}

void ReversalTest::postSource(ledger::VoucherKind kind, qint64 id) {
    const ledger::RunResult r =
        ledger::postVouchers(inst->session, inst->dbs, kind, {id}, ledger::RunPolicy::StopAtRefusal);
    // The size is checked first because the next line indexes the result. A failed ASSERT returns
    // from this function alone, not from the test.
    ASSERT_EQ(r.results.size(), 1u);
    ASSERT_EQ(r.results[0].outcome, ledger::PostingOutcome::Posted) << ledger::messageOf(r.results[0]).toStdString();
}

void ReversalTest::openStock(const std::vector<QString>& materials) {
    // Static, so numbers go on counting across all tests of the process: Q12202512001, then
    // Q12202512002.
    static int count = 0;
    const QString number = QStringLiteral("Q12202512%1").arg(++count, 3, 10, QChar(u'0'));
    std::vector<Row> lines;
    for (const QString& m : materials)
        lines.push_back({{QStringLiteral("WZBM"), m}, {QStringLiteral("SL"), Money::of("100")},
                         {QStringLiteral("JE"), Money::of("500")}});
    const qint64 id = SetBuilder(set()).voucher(ledger::VoucherKind::OpeningBalance,
                                                {{QStringLiteral("BH"), number},
                                                 {QStringLiteral("XZ"), db::Flag{false}},
                                                 {QStringLiteral("CKBH"), QStringLiteral("W1")},
                                                 {QStringLiteral("ZN"), 2025},
                                                 {QStringLiteral("ZY"), 12}},
                                                lines);
    postSource(ledger::VoucherKind::OpeningBalance, id);
}

ledger::ReversalRun ReversalTest::reverse(const ReversalKind& k, const std::vector<qint64>& ids,
                                         const ledger::ReversalHandler& onResult) {
    // Provisional stock-in has its own entry point, which takes no voucher kind; the others are
    // told apart by k.kind.
    if (k.provisional) return ledger::ReverseProvisionalStockIn(inst->session, inst->dbs, ids, onResult);
    return ledger::ReverseVouchersOfKind(inst->session, inst->dbs, k.kind, ids, onResult);
}

void ReversalTest::allowNegativeStock(bool allowed) {
    inst->dbs.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = 12"), {db::Flag{allowed}});
}

bool ReversalTest::isReversed(const ReversalKind& k, qint64 id) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    // Names of tables and columns cannot be bound as parameters, so they are put into the text,
    // while the id is bound.
    return set().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(d.reversedColumn, d.headTable), {id})
               .toLongLong() != 0;
}

// Counts heads posted or not, including sources dated in March 2026, so a test looking for new
// vouchers has to compare the count before and after.
qint64 ReversalTest::currentPeriodHeads(const ReversalKind& k) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    return set()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2026 AND %3 = 3")
                    .arg(d.headTable, d.yearColumn, d.monthColumn))
        .toLongLong();
}

}  // namespace vurn::test
