#include "reversal_fixture.h"

#include "ledger/posting.h"

namespace vurn::test {

using ledger::ReversalKind;

namespace reversal_fixture {
QString text(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace reversal_fixture

const ReversalKind& reversalKind(ledger::VoucherKind kind, bool provisional) {
    const ReversalKind* k = ledger::reversalKindOf(kind, provisional);
    if (!k) throw std::logic_error("no reversal kind");
    return *k;
}

void ReversalTest::SetUp() {
    InstallationTest::SetUp();
    inst->newAccountSetDatabase(QStringLiteral("12"));
    {
        db::Connection c = inst->openSet(QStringLiteral("12"));
        db::createAccountSetSchema(c);
    }
    insertRow(inst->dbs.CommonDatabase, db::DatabaseKind::Common, QStringLiteral("ZT"),
              {{QStringLiteral("BH"), 12}, {QStringLiteral("MC"), reversal_fixture::text("冲账账套")}, {QStringLiteral("KC"), db::Flag{false}}});
    inst->enter(QStringLiteral("12"));
    inst->session.CurYear = QStringLiteral("2026");
    inst->session.CurMonth = QStringLiteral("3");
    inst->session.OperatorName = reversal_fixture::text("冲账员");
    // The stored period the voucher transactions compare with the session's.
    set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES (?)"), {QStringLiteral("2026")});
    set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES (?)"), {QStringLiteral("3")});
}

qint64 ReversalTest::addSource(const ReversalKind& k, const SourceHead& h, const std::vector<SourceLine>& lines) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    const db::TableDef* headTable = db::findTable(db::DatabaseKind::AccountSet, d.headTable);
    Row head{{d.numberColumn, reversal_fixture::text(h.number)},
             {d.postedColumn, db::Flag{false}},
             {d.reversedColumn, db::Flag{false}},
             {d.yearColumn, 2026},
             {d.monthColumn, h.month},
             {d.dateColumn, QDate(2026, h.month, 15)},
             {ledger::makerColumn(), reversal_fixture::text("制单人")},
             {ledger::totalColumn(), reversal_fixture::text("源凭单合计")}};
    head.insert({d.warehouseColumns.front(), reversal_fixture::text(h.fromWarehouse)});
    if (d.warehouseColumns.size() > 1) head.insert({d.warehouseColumns.at(1), reversal_fixture::text(h.toWarehouse)});
    if (!d.kindColumn.isEmpty()) head.insert({d.kindColumn, h.subKind ? reversal_fixture::text(h.subKind) : d.subKinds.front().text});
    if (!d.paidColumn.isEmpty()) head.insert({d.paidColumn, h.paid ? db::Value(Money::of(h.paid)) : db::Value(Money())});
    if (h.partner) head.insert({d.partnerColumn, reversal_fixture::text(h.partner)});
    if (!d.remarkColumn.isEmpty()) head.insert({d.remarkColumn, h.remark ? db::Value(reversal_fixture::text(h.remark)) : db::Value(db::Null{})});
    // Every other copied text, with a quote in it.
    for (const QString& c : k.copiedHead)
        for (const db::ColumnDef& col : headTable->columns)
            if (col.name == c && col.type == db::ColumnType::Text && !head.count(c)) head.insert({c, c + reversal_fixture::text("值'")});
    const qint64 id = insertRow(set(), db::DatabaseKind::AccountSet, d.headTable, head);
    for (const SourceLine& l : lines) {
        const db::StockMovement& out = d.movements.front();
        Row line{{d.numberColumn, reversal_fixture::text(h.number)},
                 {out.materialColumn, reversal_fixture::text(l.material)},
                 {out.quantityColumn, Money::of(l.quantity)},
                 {out.amountColumn, Money::of(l.amount)},
                 {d.lineRemarkColumn, l.remark ? db::Value(reversal_fixture::text(l.remark)) : db::Value(db::Null{})}};
        // The price columns are the copied money columns of the line.
        line.insert({k.copiedLine.at(1), Money::of(l.price)});
        if (!d.pairedLineCodeColumn.isEmpty()) {
            const db::StockMovement& in = d.movements.at(1);
            line.insert({in.materialColumn, reversal_fixture::text(l.inMaterial)});
            line.insert({in.quantityColumn, Money::of(l.inQuantity)});
            line.insert({in.amountColumn, Money::of(l.inAmount)});
            line.insert({k.copiedLine.at(3), Money::of(l.inPrice)});
        }
        insertRow(set(), db::DatabaseKind::AccountSet, d.lineTable, line);
    }
    return id;
}

void ReversalTest::postSource(ledger::VoucherKind kind, qint64 id) {
    const ledger::RunResult r =
        ledger::postVouchers(inst->session, inst->dbs, kind, {id}, ledger::RunPolicy::StopAtRefusal);
    ASSERT_EQ(r.results.size(), 1u);
    ASSERT_EQ(r.results[0].outcome, ledger::PostingOutcome::Posted) << ledger::messageOf(r.results[0]).toStdString();
}

void ReversalTest::openStock(const std::vector<QString>& materials) {
    static int count = 0;
    const QString number = QStringLiteral("Q12202512%1").arg(++count, 3, 10, QChar(u'0'));
    const qint64 id = insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("QCYET"),
                                {{QStringLiteral("BH"), number},
                                 {QStringLiteral("XZ"), db::Flag{false}},
                                 {QStringLiteral("CKBH"), QStringLiteral("W1")},
                                 {QStringLiteral("ZN"), 2025},
                                 {QStringLiteral("ZY"), 12}});
    for (const QString& m : materials)
        insertRow(set(), db::DatabaseKind::AccountSet, QStringLiteral("QCYEM"),
                  {{QStringLiteral("BH"), number},
                   {QStringLiteral("WZBM"), m},
                   {QStringLiteral("SL"), Money::of("100")},
                   {QStringLiteral("JE"), Money::of("500")}});
    postSource(ledger::VoucherKind::OpeningBalance, id);
}

ledger::ReversalRun ReversalTest::reverse(const ReversalKind& k, const std::vector<qint64>& ids,
                                         const ledger::ReversalHandler& onResult) {
    if (k.provisional) return ledger::ReverseProvisionalStockIn(inst->session, inst->dbs, ids, onResult);
    return ledger::ReverseVouchersOfKind(inst->session, inst->dbs, k.kind, ids, onResult);
}

void ReversalTest::allowNegativeStock(bool allowed) {
    inst->dbs.CommonDatabase.exec(QStringLiteral("UPDATE ZT SET KC = ? WHERE BH = 12"), {db::Flag{allowed}});
}

void ReversalTest::expectBookMatchesPostedVouchers() {
    for (const StockDifference& d : stockDifferences(set()))
        ADD_FAILURE() << "stock row " << d.row.material.toStdString() << "/" << d.row.warehouse.toStdString()
                      << " holds " << d.stored.quantity.toPlainString().toStdString() << "/"
                      << d.stored.amount.toPlainString().toStdString() << ", the posted vouchers make "
                      << d.expected.quantity.toPlainString().toStdString() << "/"
                      << d.expected.amount.toPlainString().toStdString();
}

bool ReversalTest::isReversed(const ReversalKind& k, qint64 id) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    return set().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(d.reversedColumn, d.headTable), {id})
               .toLongLong() != 0;
}

qint64 ReversalTest::currentPeriodHeads(const ReversalKind& k) {
    const db::DocumentKindDef& d = db::documentKind(k.kind);
    return set()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2026 AND %3 = 3")
                    .arg(d.headTable, d.yearColumn, d.monthColumn))
        .toLongLong();
}

}  // namespace vurn::test
