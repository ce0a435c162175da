/*
 * Prints one opening-balance voucher from a head given by the caller and the lines stored in the
 * account set. PrintOpeningVoucher passes two callbacks to the shared PrintStoredDocument: one
 * fills the print tables on the common connection, the other builds the report request. The fill
 * converts the lines first and then replaces the contents of both tables, so they hold one voucher
 * at a time.
 */
#include "vouchers/opening/opening_print.h"

#include "db/document_kinds.h"
#include "platform/dialogs.h"
#include "platform/report/print_tables.h"

#include <QHash>

namespace vurn::vouchers {

namespace pr = platform::report;

// Works in two passes over vectors that share an index: the first reads the rows, the second
// converts them. With SL 10, JE 300, a material factor of 2 and an exchange factor of 1, the line
// gets quantity 20, amount 300 and price 15.
std::vector<OpeningPrintedLine> OpeningPrintedLines(const db::Connection& accountSet, const QString& number,
                                                    Money exchangeFactor) {
    // The stored lines are read whole before the factors: a connection runs
    // one statement at a time.
    struct Stored {
        // Filled by position from columns 1 to 6 of the SELECT, so the order here and there must
        // stay the same.
        Money sl, je, rsl, rje, csl, cje;
    };
    std::vector<OpeningPrintedLine> out;
    std::vector<Stored> stored;
    db::Statement s(accountSet,
                    QStringLiteral("SELECT WZBM, SL, JE, RSL, RJE, CSL, CJE FROM %1 WHERE BH = ? ORDER BY WZBM, ID")
                        .arg(db::lineTableOf(db::DocumentKind::OpeningBalance)));
    s.exec({number});
    while (s.next()) {
        OpeningPrintedLine l;
        l.materialCode = s.text(0);
        out.push_back(l);
        stored.push_back({s.money(1), s.money(2), s.money(3), s.money(4), s.money(5), s.money(6)});
    }
    // Remembers the factor by material code, so a material on several lines is looked up once.
    QHash<QString, Money> factors;
    for (size_t i = 0; i < out.size(); ++i) {
        OpeningPrintedLine& l = out[i];
        const Stored& v = stored[i];
        auto it = factors.constFind(l.materialCode);
        if (it == factors.constEnd()) it = factors.insert(l.materialCode, prints::MaterialFactor(accountSet, l.materialCode));
        const Money factor = *it;
        l.quantity = v.sl.times(factor);
        l.amount = v.je.times(exchangeFactor);
        // Divides the converted figures, so the price agrees with the quantity and amount printed
        // beside it. A zero quantity, or a division without a result, leaves a default Money
        // instead.
        l.price = l.quantity.isZero() ? Money() : l.amount.dividedBy(l.quantity).value_or(Money());
        l.inQuantity = v.rsl.times(factor);
        l.inAmount = v.rje.times(exchangeFactor);
        l.outQuantity = v.csl.times(factor);
        l.outAmount = v.cje.times(exchangeFactor);
    }
    return out;
}

void FillOpeningPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                            const OpeningPrintHead& h) {
    const std::vector<OpeningPrintedLine> lines = OpeningPrintedLines(accountSet, h.number, session.ExchangeFactor);
    // Fits head texts to the columns of DY_BEIT; the lines below are fitted to those of DY_BEIM.
    auto head = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_BEIT"), QLatin1String(column), text));
    };
    const db::Value number(pr::fitPrintColumn(QStringLiteral("DY_BEIM"), QStringLiteral("BH"), h.number));
    // An invalid date is written as null, so a head without a readable date still prints.
    const db::Value date = h.date.isValid() ? db::Value(h.date) : db::Value(db::Null{});
    common.exec(QStringLiteral("DELETE FROM DY_BEIM"));
    common.exec(QStringLiteral("DELETE FROM DY_BEIT"));
    common.exec(QStringLiteral("INSERT INTO DY_BEIT(BH,RQ,ZD,SH,DJE,MC) VALUES(?,?,?,?,?,?)"),
                {head("BH", h.number), date, head("ZD", h.maker), head("SH", h.auditor), head("DJE", h.totalText),
                 head("MC", h.warehouseName)});
    // Prepared once and run for each line. The values go in by position: the issued figures land
    // in LSL and LJE, although the stored lines call them CSL and CJE.
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_BEIM(BH,WZBM,SL,DJ,JE,RSL,RJE,LSL,LJE) "
                                                "VALUES(?,?,?,?,?,?,?,?,?)"));
    for (const OpeningPrintedLine& l : lines)
        insert.exec({number, db::Value(pr::fitPrintColumn(QStringLiteral("DY_BEIM"), QStringLiteral("WZBM"), l.materialCode)),
                     l.quantity, l.price, l.amount, l.inQuantity, l.inAmount, l.outQuantity, l.outAmount});
}

pr::ReportRequest OpeningReportRequest(const Session& session, const db::Connection& accountSet, const QString& number) {
    pr::ReportRequest r;
    r.templateName = QStringLiteral("dy_bei.rpt");
    r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("ZTMC"), session.CurSetName);
    // Fitted to the same column as the number in the head row, so the parameter equals what
    // FillOpeningPrintTables wrote there.
    r.parameters.emplace(QStringLiteral("BH"),
                         db::Value(pr::fitPrintColumn(QStringLiteral("DY_BEIT"), QStringLiteral("BH"), number)));
    r.documentName = number;
    return r;
}

// Both callbacks capture by reference, so they may run only while this call is in progress.
prints::PrintOutcome PrintOpeningVoucher(QWidget* parent, const Session& session, db::Databases& databases,
                                          const OpeningPrintHead& head, pr::Destination destination,
                                          const QString& pdfPath) {
    return prints::PrintStoredDocument(
        parent, databases,
        {db::DocumentKind::OpeningBalance, head.number, prints::voucherNotSavedText(),
         [&] { return OpeningReportRequest(session, databases.AccountSetDatabase, head.number); },
         [&](db::Connection& common) { FillOpeningPrintTables(common, databases.AccountSetDatabase, session, head); }},
        destination, pdfPath);
}

}  // namespace vurn::vouchers
