/*
 * Turns a report request into a laid-out document and hands it to the preview window, the printer
 * or a PDF file. Finding the template, reading its rows and laying out pages all report through
 * one PreparedReport, whose status decides whether its document may be used. runReport drives the
 * whole path: it fills and reads inside one transaction, commits, and only then delivers, so no
 * dialog waits on an open transaction. Callers with data in memory can prepare and deliver without
 * a database.
 */
#include "platform/report/report_output.h"

#include "base/failure_text.h"
#include "platform/dialogs.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace vurn::platform::report {
namespace {

// Holds the replaceable check in a function-local static, built on first use. An empty function
// means the system's printer list is asked.
std::function<bool()>& printerCheck() {
    static std::function<bool()> check;
    return check;
}

// A template that cannot be read or filled: what is wrong follows the text.
QString badTemplateText(const QString& detail) {
    return failureText(QStringLiteral("对不起，打印模板有误，请与软件提供人联系！"), detail);
}

// Template lookup and parsing; the rows come from the caller.
PreparedReport findTemplate(const ReportRequest& r, ReportTemplate* out) {
    // The status starts as Ready, so only the failure branches set it; callers must test it before
    // using the template.
    PreparedReport p;
    const QString path = findTemplateFile(r.templateName);
    if (path.isEmpty()) {
        p.status = PreparedReport::Status::MissingTemplate;
        return p;
    }
    try {
        *out = loadTemplateFile(path);
    } catch (const TemplateError& e) {
        p.status = PreparedReport::Status::BadTemplate;
        p.error = badTemplateText(e.message());
    }
    return p;
}

// The hourglass while the tables are filled and read, where there is a screen.
class BusyCursor {
public:
    // Without an application object, or with a plain QCoreApplication, the cast gives null and no
    // cursor is touched.
    BusyCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() { release(); }
    // Override cursors form a stack, so exactly one restore may follow the one set; clearing on_
    // makes the destructor's second call do nothing.
    void release() {
        if (on_) QGuiApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_;
};

// The name an export proposes: the request's, else the title without its
// blanks, else the template's; never a character a file name cannot hold.
QString documentName(const ReportRequest& r, const Document& d) {
    QString name = r.documentName;
    if (name.trimmed().isEmpty()) name = QString(d.title).remove(u' ').remove(u'\u3000');
    if (name.trimmed().isEmpty()) name = QFileInfo(r.templateName).completeBaseName();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Control characters are replaced too: "A/B:1" becomes "A_B_1".
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20) c = u'_';
    return name.trimmed();
}

}  // namespace

QString missingTemplateText() { return QStringLiteral("对不起，打印模板不存在，请与软件提供人联系！"); }

QString noPrinterText() {
    return QStringLiteral("对不起，请您安装默认打印机！") + u'\r' +
           QStringLiteral("建议安装 【Canon Bubble-Jet BJC-4650】 型打印机");
}

bool printerInstalled() {
    if (printerCheck()) return printerCheck()();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void setPrinterCheck(std::function<bool()> check) { printerCheck() = std::move(check); }

PreparedReport prepareReport(const db::Connection& c, const ReportRequest& r) {
    ReportTemplate t;
    PreparedReport p = findTemplate(r, &t);
    if (p.status != PreparedReport::Status::Ready) return p;
    try {
        ReportData data = readReportData(c, t, r.parameters);
        data.formulas = r.formulas;
        p.document = layoutReport(t, data);
        // The name can fall back on the title, which exists only after the layout.
        p.document.name = documentName(r, p.document);
    } catch (const TemplateError& e) {
        p.status = PreparedReport::Status::BadTemplate;
        p.error = badTemplateText(e.message());
    }
    return p;
}

PreparedReport prepareReport(const ReportData& data, const ReportRequest& r) {
    ReportTemplate t;
    PreparedReport p = findTemplate(r, &t);
    if (p.status != PreparedReport::Status::Ready) return p;
    ReportData d = data;
    // Works on a copy; the request's formulas win over equal keys in the data, and the data's
    // other formulas stay.
    for (auto it = r.formulas.begin(); it != r.formulas.end(); ++it) d.formulas.insert(it.key(), it.value());
    p.document = layoutReport(t, d);
    p.document.name = documentName(r, p.document);
    return p;
}

bool deliverReport(QWidget* parent, const PreparedReport& p, Destination d, const QString& pdfPath) {
    switch (p.status) {
    case PreparedReport::Status::MissingTemplate: information(parent, missingTemplateText()); return false;
    case PreparedReport::Status::BadTemplate: plain(parent, p.error); return false;
    case PreparedReport::Status::Ready: break;
    }
    switch (d) {
    case Destination::Preview: {
        ReportPreview preview(p.document, parent);
        // Closing the preview counts as delivered, whether or not anything was printed from it.
        showModal(&preview);
        return true;
    }
    case Destination::Printer: {
        if (!printerInstalled()) {
            information(parent, noPrinterText());
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        QString error;
        if (!printDocument(p.document, printer, &error)) {
            plain(parent, error);
            return false;
        }
        return true;
    }
    case Destination::Pdf: {
        QString error;
        if (!writePdf(p.document, pdfPath, &error)) {
            plain(parent, error);
            return false;
        }
        return true;
    }
    }
    return false;
}

bool runReport(QWidget* parent, db::Connection& c, const ReportRequest& r,
               const std::function<void(db::Connection&)>& fill) {
    PreparedReport p;
    BusyCursor busy;
    try {
        // Declared inside the try, so on a DbError the transaction has ended before the handler
        // opens its message box.
        db::Transaction tx(c);
        if (fill) fill(c);
        p = prepareReport(c, r);
        // A missing or bad template is a status, not an exception, so the filled rows are
        // committed then as well.
        tx.commit();
    } catch (const db::DbError& e) {
        busy.release();
        warning(parent, e.userText());
        return false;
    }
    // Released before delivery, or the modal windows would open under the hourglass.
    busy.release();
    return deliverReport(parent, p, r.destination, r.pdfPath);
}

}  // namespace vurn::platform::report
