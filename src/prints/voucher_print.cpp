/*
 * Prints one stored document by copying it into print tables and running a template over them.
 * PrintVoucher wraps a voucher's request and fill as two callbacks and hands them to
 * PrintStoredDocument, which checks that the number is stored, builds the request and passes the
 * fill to the report runner. The fill reads and converts the lines from the account set first,
 * then replaces the contents of both print tables on the common connection. The kind chosen
 * decides the template, the labels and whether contract and invoice are written, while the kind
 * catalogue supplies the stored tables' names.
 */
#include "prints/voucher_print.h"

#include "common/line_arithmetic.h"
#include "common/text.h"
#include "platform/dialogs.h"
#include "platform/report/print_tables.h"

#include <QHash>

namespace vurn::prints {

namespace pr = platform::report;

// The entries are built once and returned by reference, so callers may keep the reference. A kind
// outside the seven gets the stock-in entry instead of an error; printsVoucher is what tells such
// a kind apart.
const VoucherKindInfo& voucherKindInfo(VoucherKind kind) {
    static const VoucherKindInfo stockIn{QStringLiteral("dy_dj.rpt"),
                                         QStringLiteral("物 资 入 库 凭 单"), QString(), true,
                                         QStringLiteral("供应商"), QStringLiteral("合同号"), QStringLiteral("发票号")};
    static const VoucherKindInfo arrival{QStringLiteral("dy_dj.rpt"),
                                         QStringLiteral("物 资 到 货 凭 单"), QStringLiteral("物资到货"), true,
                                         QStringLiteral("供应商"), QStringLiteral("合同号"), QStringLiteral("发票号")};
    static const VoucherKindInfo stockOut{QStringLiteral("dy_djll.rpt"),
                                          QStringLiteral("物 资 出 库 凭 单"), QString(), true,
                                          QStringLiteral("领料单位"), QStringLiteral("楼号"), QStringLiteral("栋号")};
    static const VoucherKindInfo purchaseReturn{
        QStringLiteral("dy_djll.rpt"), QStringLiteral("物 资 退 货 凭 单"),
        QString(), true, QStringLiteral("供应商"), QStringLiteral("合同号"), QStringLiteral("发票号")};
    // "dy_djLL.rpt" is the stock-out template under another case.
    static const VoucherKindInfo returnToStock{
        QStringLiteral("dy_djLL.rpt"), QStringLiteral("物 资 退 库 凭 单"),
        QString(), true, QStringLiteral("领料单位"), QStringLiteral("楼号"), QStringLiteral("栋号")};
    // The false flag makes FillVoucherPrintTables choose the shorter insert, and the two empty
    // labels still go out as the formulas HTBT and FPBT.
    static const VoucherKindInfo transfer{QStringLiteral("dy_djck.rpt"),
                                          QStringLiteral("物 资 调 库 凭 单"), QStringLiteral("仓库调库"), false,
                                          QStringLiteral("调出仓库"), QString(), QString()};
    static const VoucherKindInfo scrap{QStringLiteral("dy_djpf.rpt"),
                                       QStringLiteral("物 资 报 废 凭 单"), QStringLiteral("物资报废"), false,
                                       QStringLiteral("备注"), QString(), QString()};
    switch (kind) {
    case VoucherKind::StockIn: return stockIn;
    case VoucherKind::Arrival: return arrival;
    case VoucherKind::StockOut: return stockOut;
    case VoucherKind::PurchaseReturn: return purchaseReturn;
    case VoucherKind::ReturnToStock: return returnToStock;
    case VoucherKind::Transfer: return transfer;
    case VoucherKind::Scrap: return scrap;
    default: break;
    }
    return stockIn;
}

// This list and the switch in voucherKindInfo must name the same kinds: one added only here would
// print under the stock-in title and template.
bool printsVoucher(VoucherKind kind) {
    switch (kind) {
    case VoucherKind::StockIn:
    case VoucherKind::Arrival:
    case VoucherKind::StockOut:
    case VoucherKind::PurchaseReturn:
    case VoucherKind::ReturnToStock:
    case VoucherKind::Transfer:
    case VoucherKind::Scrap: return true;
    default: return false;
    }
}

QString voucherNotSavedText() { return QStringLiteral("对不起，当前凭单没有保存，不得进行打印！"); }

bool VoucherIsSaved(const db::Connection& accountSet, VoucherKind kind, const QString& number) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    // Table and column names cannot be bound as parameters, so they come from the kind catalogue;
    // the number itself is bound.
    return accountSet.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.headTable, k.numberColumn), {number})
               .toLongLong() > 0;
}

Money MaterialFactor(const db::Connection& accountSet, const QString& code) {
    Money factor = Money::fromInt(1);
    db::Statement s(accountSet, QStringLiteral("SELECT XS FROM WZLB WHERE WZBM = ? ORDER BY ID"));
    // Each row overwrites the one before, so the highest ID decides. A NULL there resets the
    // factor to 1 even after a filled row: XS of 2 and then NULL gives 1, not 2.
    s.exec({code});
    while (s.next()) factor = s.isNull(0) ? Money::fromInt(1) : s.money(0);
    return factor;
}

// Quantity and amount are converted separately and the price is worked out from the results, so it
// fits the printed figures and not a stored price. Stored quantity 10 and amount 300 with factor 2
// and exchange factor 1 print as 20, 300 and a price of 15.
std::vector<PrintedLine> PrintedVoucherLines(const db::Connection& accountSet, VoucherKind kind, const QString& number,
                                             Money exchangeFactor) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    // Remembers each code's factor for this voucher, so a material on several lines is looked up
    // once.
    QHash<QString, Money> factors;
    auto factorOf = [&](const QString& code) {
        const auto it = factors.constFind(code);
        if (it != factors.constEnd()) return *it;
        const Money factor = MaterialFactor(accountSet, code);
        factors.insert(code, factor);
        return factor;
    };

    // The stored lines are read whole before the factors: a connection runs
    // one statement at a time.
    std::vector<PrintedLine> out;
    // Runs parallel to out: entry i holds the unconverted figures of line i, so both must grow
    // together in the loop below.
    std::vector<std::pair<Money, Money>> stored;  // quantity, amount
    db::Statement s(accountSet, QStringLiteral("SELECT WZBM, SL, JE, BEI FROM %1 WHERE %2 = ? ORDER BY WZBM").arg(k.lineTable, k.numberColumn));
    s.exec({number});
    while (s.next()) {
        PrintedLine l;
        l.materialCode = s.text(0);
        l.remark = s.text(3);
        out.push_back(l);
        stored.emplace_back(s.money(1), s.money(2));
    }
    for (size_t i = 0; i < out.size(); ++i) {
        PrintedLine& l = out[i];
        l.quantity = stored[i].first.times(factorOf(l.materialCode));
        l.amount = stored[i].second.times(exchangeFactor);
        // A quantity of 0 is tested after conversion, so a factor of 0 also leads to price 0; a
        // division that yields no value falls back to 0 as well.
        l.price = l.quantity.isZero() ? Money() : l.amount.dividedBy(l.quantity).value_or(Money());
    }
    return out;
}

void FillVoucherPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                            const VoucherPrintRequest& request) {
    const VoucherKindInfo& k = voucherKindInfo(request.kind);
    const VoucherPrintHead& h = request.head;
    // Read before the deletes below, so an error in the account set is thrown while the print
    // tables are still untouched.
    const std::vector<PrintedLine> lines = PrintedVoucherLines(accountSet, request.kind, h.number, session.ExchangeFactor);

    // The two helpers differ only in the table whose column widths they apply: DY_DJT for the
    // head, DY_DJM for the lines.
    auto head = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_DJT"), QLatin1String(column), text));
    };
    auto line = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_DJM"), QLatin1String(column), text));
    };
    // A head without a valid date is stored with RQ as NULL.
    const db::Value date = h.date.isValid() ? db::Value(h.date) : db::Value(db::Null{});
    const QString kindText = k.fixedKindText.isEmpty() ? h.kindText : k.fixedKindText;

    // Neither delete has a condition, so after the fill the tables hold this one voucher only.
    common.exec(QStringLiteral("DELETE FROM DY_DJM"));
    common.exec(QStringLiteral("DELETE FROM DY_DJT"));
    if (k.hasContractAndInvoice) {
        // Values are bound by position: a column added to the list needs its placeholder and its
        // value at the same place.
        common.exec(QStringLiteral("INSERT INTO DY_DJT(BH,SBH,RQ,ZD,SH,DJE,ZL,GLMC,CMC,HTH,FPH) VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
                    {head("BH", h.number), head("SBH", h.manualNumber), date, head("ZD", h.maker), head("SH", h.auditor),
                     head("DJE", h.totalText), head("ZL", kindText), head("GLMC", h.partyName),
                     head("CMC", h.warehouseName), head("HTH", h.contractNumber), head("FPH", h.invoiceNumber)});
    } else {
        // Transfers and scrap have no contract or invoice: those columns stay NULL.
        common.exec(QStringLiteral("INSERT INTO DY_DJT(BH,SBH,RQ,ZD,SH,DJE,ZL,GLMC,CMC) VALUES(?,?,?,?,?,?,?,?,?)"),
                    {head("BH", h.number), head("SBH", h.manualNumber), date, head("ZD", h.maker), head("SH", h.auditor),
                     head("DJE", h.totalText), head("ZL", kindText), head("GLMC", h.partyName),
                     head("CMC", h.warehouseName)});
    }
    for (const PrintedLine& l : lines)
        common.exec(QStringLiteral("INSERT INTO DY_DJM(BH,WZBM,SL,DJ,JE,BEI) VALUES(?,?,?,?,?,?)"),
                    {line("BH", h.number), line("WZBM", l.materialCode), l.quantity, l.price, l.amount,
                     line("BEI", l.remark)});
}

QString CompanyName(const db::Connection& accountSet) {
    db::Statement s(accountSet, QStringLiteral("SELECT MC FROM GSZL ORDER BY ID"));
    s.exec();
    return s.next() ? common::trimBlanks(s.text(0)) : QString();
}

pr::ReportRequest VoucherReportRequest(const Session& session, const db::Connection& accountSet,
                                       const VoucherPrintRequest& request) {
    const VoucherKindInfo& k = voucherKindInfo(request.kind);
    pr::ReportRequest r;
    // A template named by the caller replaces only the file; the title and labels below still come
    // from the kind.
    r.templateName = request.templateName.isEmpty() ? k.templateName : request.templateName;
    r.formulas.insert(QStringLiteral("DWMC"), CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("ZTMC"), session.CurSetName);
    r.formulas.insert(QStringLiteral("MC"), k.title);
    // Kinds that share a template tell it what their head fields are.
    r.formulas.insert(QStringLiteral("GLBT"), k.partyLabel);
    r.formulas.insert(QStringLiteral("HTBT"), k.contractLabel);
    r.formulas.insert(QStringLiteral("FPBT"), k.invoiceLabel);
    // The number is fitted to the same column as the head row's BH, so the parameter equals what
    // the table holds. Were the column 10 characters wide, a number of 12 would be cut to the same
    // 10 in both places.
    r.parameters.emplace(QStringLiteral("BH"), db::Value(pr::fitPrintColumn(QStringLiteral("DY_DJT"),
                                                                            QStringLiteral("BH"), request.head.number)));
    r.documentName = request.head.number;
    return r;
}

// The stored check and the request both read the account set inside the try, so a database error
// in either becomes a warning and Failed. The fill is not called here but handed to runReport,
// whose false result also becomes Failed.
PrintOutcome PrintStoredDocument(QWidget* parent, db::Databases& databases, const StoredDocumentPrint& print,
                                 pr::Destination destination, const QString& pdfPath) {
    pr::ReportRequest r;
    try {
        if (!VoucherIsSaved(databases.AccountSetDatabase, print.kind, print.number)) {
            platform::information(parent, print.notSavedText);
            return PrintOutcome::NotSaved;
        }
        r = print.request();
    } catch (const db::DbError& e) {
        platform::warning(parent, e.userText());
        return PrintOutcome::Failed;
    }
    // Set after the callback, since its result replaces the whole request.
    r.destination = destination;
    r.pdfPath = pdfPath;
    const bool delivered = pr::runReport(parent, databases.CommonDatabase, r, print.fill);
    return delivered ? PrintOutcome::Delivered : PrintOutcome::Failed;
}

PrintOutcome PrintVoucher(QWidget* parent, const Session& session, db::Databases& databases,
                          const VoucherPrintRequest& request, pr::Destination destination, const QString& pdfPath) {
    // Both callbacks capture by reference, so session, databases and request must live until this
    // call returns.
    return PrintStoredDocument(
        parent, databases,
        {request.kind, request.head.number, voucherNotSavedText(),
         [&] { return VoucherReportRequest(session, databases.AccountSetDatabase, request); },
         [&](db::Connection& common) { FillVoucherPrintTables(common, databases.AccountSetDatabase, session, request); }},
        destination, pdfPath);
}

}  // namespace vurn::prints
