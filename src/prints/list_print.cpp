/*
 * Delivers a list print in two steps: the request is built from the account set, then runReport
 * gets a callback that empties and refills the print table on the common database.
 */
#include "prints/list_print.h"

#include "platform/dialogs.h"

namespace vurn::prints {

namespace pr = platform::report;

bool deliverListPrint(QWidget* parent, db::Databases& databases, const ListPrintRequest& request,
                      const QString& printTable, pr::Destination destination, const QString& pdfPath,
                      const ListPrintFill& fill) {
    pr::ReportRequest r;
    try {
        r = request(databases.AccountSetDatabase);
    } catch (const db::DbError& e) {
        platform::warning(parent, e.userText());
        return false;
    }
    r.destination = destination;
    r.pdfPath = pdfPath;
    return pr::runReport(parent, databases.CommonDatabase, r, [&](db::Connection& common) {
        // A table name cannot be bound as a value, so it is joined into the text and must be a
        // fixed name.
        common.exec(QStringLiteral("DELETE FROM ") + printTable);
        fill(common);
    });
}

}  // namespace vurn::prints
