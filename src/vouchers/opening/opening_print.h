#pragma once
// Printing one opening-balance voucher: the head as the window or the list
// shows it and the stored lines go into DY_BEIT and DY_BEIM of the common
// connection, each quantity converted by its material's factor and each
// amount by the account set's exchange factor, and "dy_bei.rpt" lays them out.

#include "base/money.h"
#include "base/session.h"
#include "db/connection.h"
#include "db/databases.h"
#include "platform/report/report_output.h"
#include "prints/voucher_print.h"

#include <QDate>
#include <QString>

#include <vector>

class QWidget;

namespace vurn::vouchers {

// The head as it prints (saved or not).
struct OpeningPrintHead {
    QString number;         // BH: the number the voucher is stored under
    QDate date;             // RQ
    QString maker;          // ZD
    QString auditor;        // SH
    QString totalText;      // DJE, printed as shown
    QString warehouseName;  // MC
};

// One stored line as it prints: the balance and the cumulative received and
// issued figures.
struct OpeningPrintedLine {
    QString materialCode;
    Money quantity, price, amount;       // SL × factor, JE ÷ SL as printed, JE × exchange factor
    Money inQuantity, inAmount;          // RSL, RJE
    Money outQuantity, outAmount;        // CSL, CJE, printed as LSL and LJE
};

// The stored lines by material code. A material the account set's catalogue
// does not hold keeps factor 1.
std::vector<OpeningPrintedLine> OpeningPrintedLines(const db::Connection& accountSet, const QString& number,
                                                    Money exchangeFactor);

// Empties DY_BEIM and DY_BEIT and writes the head and the lines, inside the
// caller's transaction on the common connection.
void FillOpeningPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                            const OpeningPrintHead& head);

// The template, the formulas DWMC and ZTMC and the number as parameter BH.
platform::report::ReportRequest OpeningReportRequest(const Session& session, const db::Connection& accountSet,
                                                     const QString& number);

// Refuses a voucher that is not stored, fills and reads the print tables in
// one transaction and delivers the report; every refusal and failure ends in
// a message.
prints::PrintOutcome PrintOpeningVoucher(QWidget* parent, const Session& session, db::Databases& databases,
                                          const OpeningPrintHead& head,
                                          platform::report::Destination destination = platform::report::Destination::Preview,
                                          const QString& pdfPath = QString());

}  // namespace vurn::vouchers
