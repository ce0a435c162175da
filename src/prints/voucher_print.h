#pragma once
// Printing one voucher: the stored lines and the head on show are copied into
// the print tables DY_DJT and DY_DJM of the common database, with each
// quantity converted by its material's factor and each amount by the
// account set's exchange factor, and the kind's template is shown. Every
// entry and list window of the seven printable kinds calls PrintVoucher.

#include "base/money.h"
#include "base/session.h"
#include "db/connection.h"
#include "db/databases.h"
#include "db/document_kinds.h"
#include "platform/report/report_output.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <functional>

#include <vector>

class QWidget;

namespace vurn::prints {

// The seven printable kinds are kinds of the kind catalogue: stock-in,
// arrival, stock-out, purchase return, return to stock, transfer and scrap.
using VoucherKind = db::DocumentKind;

// The head as the window shows it (saved or not).
struct VoucherPrintHead {
    QString number;        // BH: the number the voucher is stored under
    QString manualNumber;  // SBH
    QDate date;            // RQ
    QString maker;         // ZD
    QString auditor;       // SH
    QString totalText;     // DJE: the total box's text, printed as shown
    // ZL: the kind chosen on the window for stock-in, stock-out, purchase
    // return and return to stock; arrival, transfer and scrap print a fixed text.
    QString kindText;
    QString partyName;       // GLMC: supplier, unit, from-warehouse, or the scrap remark
    QString warehouseName;   // CMC: warehouse, or to-warehouse
    QString contractNumber;  // HTH: contract, or building number (stock-out, return to stock)
    QString invoiceNumber;   // FPH: invoice, or block number (stock-out, return to stock)
};

struct VoucherPrintRequest {
    VoucherKind kind = VoucherKind::StockIn;
    VoucherPrintHead head;
    QString templateName;  // empty: the kind's own (a list may print on another)
};

// What differs between the kinds' prints (their tables are the catalogue's).
struct VoucherKindInfo {
    QString templateName;  // "dy_dj.rpt"
    QString title;         // "物 资 入 库 凭 单"
    QString fixedKindText; // empty: the window's kind text
    bool hasContractAndInvoice = true;  // HTH and FPH written
    QString partyLabel;    // the label of GLMC on the form
    QString contractLabel; // the labels of HTH and FPH
    QString invoiceLabel;
};
const VoucherKindInfo& voucherKindInfo(VoucherKind kind);
// Whether the kind prints on the shared voucher print tables.
bool printsVoucher(VoucherKind kind);

// "对不起，当前凭单没有保存，不得进行打印！"
QString voucherNotSavedText();

// Whether a voucher of the kind is stored under the number.
bool VoucherIsSaved(const db::Connection& accountSet, VoucherKind kind, const QString& number);

struct PrintedLine {
    QString materialCode;
    Money quantity;  // stored quantity times the material's factor XS
    Money price;     // amount / quantity, 0 when the quantity is 0
    Money amount;    // stored amount times the exchange factor
    QString remark;
};

// The factor XS from a material's common unit to its accounting unit in the
// account set's catalogue: the last row of the code counts; a code without a
// row, or a row without a factor, gives 1.
Money MaterialFactor(const db::Connection& accountSet, const QString& code);

// The stored lines of a voucher as they print, by material code. A material
// without a row in the account set's catalogue, or whose factor is empty,
// keeps its quantity (factor 1); the last catalogue row of a code counts.
std::vector<PrintedLine> PrintedVoucherLines(const db::Connection& accountSet, VoucherKind kind, const QString& number,
                                             Money exchangeFactor);

// Empties DY_DJM and DY_DJT of the common connection and writes the head and
// the printed lines; texts are cut to the print columns' width. Runs inside
// the caller's transaction on that connection.
void FillVoucherPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                            const VoucherPrintRequest& request);

// The company name: MC of the first GSZL row by ID, blanks trimmed; empty
// text when the account set holds none.
QString CompanyName(const db::Connection& accountSet);

// The report request of a voucher: its template, the formulas DWMC, ZTMC and
// MC (and the form's labels GLBT, HTBT, FPBT), and the number as parameter BH.
platform::report::ReportRequest VoucherReportRequest(const Session& session, const db::Connection& accountSet,
                                                     const VoucherPrintRequest& request);

// How a print ended: a list printing several vouchers goes on after a refusal
// and stops after a failure.
enum class PrintOutcome { Delivered, NotSaved, Failed };

// What the print of one stored document (a voucher, an opening balance, a
// plan) needs: its kind and number, the refusal of one not stored, its report
// request and the fill of its print tables on the common connection.
struct StoredDocumentPrint {
    db::DocumentKind kind = db::DocumentKind::StockIn;
    QString number;
    QString notSavedText;
    std::function<platform::report::ReportRequest()> request;
    std::function<void(db::Connection& common)> fill;
};

// Refuses a document the account set does not hold under its number with
// its text, fills the print tables and reads them back in one transaction on
// the common connection, and shows the preview (or prints or writes the PDF).
// Every refusal and failure ends in a message.
PrintOutcome PrintStoredDocument(QWidget* parent, db::Databases& databases, const StoredDocumentPrint& print,
                                 platform::report::Destination destination, const QString& pdfPath);

// The print command of an entry or list window: refuses a voucher that is not
// stored with its message, fills the print tables and reads them back in one
// transaction on the common connection, and shows the preview (or prints or
// writes the PDF). Every refusal and failure ends in a message.
PrintOutcome PrintVoucher(QWidget* parent, const Session& session, db::Databases& databases, const VoucherPrintRequest& request,
                  platform::report::Destination destination = platform::report::Destination::Preview,
                  const QString& pdfPath = QString());

}  // namespace vurn::prints
