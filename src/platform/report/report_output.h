#pragma once
// The one road of every print and report: fill the print or report tables,
// read them back in the same transaction on the same connection (so two
// workstations printing at once never mix rows), lay the template out, and
// deliver it to the preview window, the printer or a PDF file, with the
// system's messages for a missing template and a missing printer.
//
//   platform::report::ReportRequest r;
//   r.templateName = QStringLiteral("dy_dj.rpt");
//   r.formulas = {{"DWMC", company}, {"ZTMC", setName}, {"MC", title}};
//   r.parameters = {{"BH", db::Value(number)}};
//   platform::report::runReport(this, dbs.CommonDatabase, r, [&](db::Connection& c) { ...fill DY_ tables... });

#include "db/connection.h"
#include "platform/report/page_model.h"
#include "platform/report/report_query.h"

#include <QMap>
#include <QString>

#include <functional>

class QWidget;

namespace vurn::platform::report {

// "对不起，打印模板不存在，请与软件提供人联系！"
QString missingTemplateText();
// "对不起，请您安装默认打印机！", a carriage return and the suggested printer.
QString noPrinterText();

// Whether a printer is installed: QPrinterInfo::availablePrinters() unless a
// test replaced the check. Preview and PDF never ask.
bool printerInstalled();
// Replaces the check; an empty function restores the real one.
void setPrinterCheck(std::function<bool()> check);

enum class Destination { Preview, Printer, Pdf };

struct ReportRequest {
    QString templateName;            // "dy_dj.rpt"; case and a mode folder do not matter
    QMap<QString, QString> formulas;  // DWMC, ZTMC, MC, ...
    Parameters parameters;            // bound into the template's queries
    Destination destination = Destination::Preview;
    QString pdfPath;                  // for Destination::Pdf
    // What an export to PDF proposes as the file's name (a voucher's number);
    // empty: the report's title, else the template's name.
    QString documentName;
};

struct PreparedReport {
    enum class Status { Ready, MissingTemplate, BadTemplate };
    Status status = Status::Ready;
    QString error;  // BadTemplate: what is wrong
    Document document;
};

// Finds and reads the template, reads its rows on the connection and lays
// the pages out. Throws db::DbError on a database failure. Call it inside
// the transaction that filled the tables.
PreparedReport prepareReport(const db::Connection& c, const ReportRequest& r);
// The same from data the caller already holds (reports computed in memory).
PreparedReport prepareReport(const ReportData& data, const ReportRequest& r);

// Shows the result at the destination, or the message that stops it: the
// missing-template box, the no-printer box (paper only), or the failure's
// description. True when the report reached its destination.
bool deliverReport(QWidget* parent, const PreparedReport& p, Destination d, const QString& pdfPath = QString());

// Fills and reads in one transaction on the connection, commits (the tables
// keep the rows until the next print), then delivers. A database failure
// rolls back and shows its description. True when delivered.
bool runReport(QWidget* parent, db::Connection& c, const ReportRequest& r,
               const std::function<void(db::Connection&)>& fill);

}  // namespace vurn::platform::report
