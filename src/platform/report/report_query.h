#pragma once
// Reads what a template prints from the print and report tables of the
// common database. Table and column names come from the template but are
// used only when the schema catalogue knows them (a template can read only
// the per-connection print and report tables, and look names up in the
// other common tables); every value is a bound parameter.

#include "db/connection.h"
#include "platform/report/report_data.h"
#include "platform/report/report_template.h"

#include <QString>

#include <map>

namespace vurn::platform::report {

// Parameters by name ("BH" -> the voucher number); names ignore case.
using Parameters = std::map<QString, db::Value>;

// Reads the head record (first row) and the line records of the template's
// queries on the connection, in the template's order. Throws TemplateError
// for a name the catalogue does not know or a parameter not given, and
// db::DbError for a database failure. Call it inside the transaction that
// filled the tables, on the same connection.
ReportData readReportData(const db::Connection& c, const ReportTemplate& t, const Parameters& parameters);

}  // namespace vurn::platform::report
