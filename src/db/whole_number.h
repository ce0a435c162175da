#pragma once
// The one reader of a figure an engine hands over as text: a stored money
// value as its integer ("120000"), a NUMERIC sum ("120000.0000", beyond the
// 64-bit range when enough large values are summed) or the text of a real
// ("12.5", "1.0e+20"), and a real the engine hands over as its value. Every
// reader of the db layer reads them here, so a figure reads alike wherever
// it is read and one that does not fit is refused alike.

#include <QString>
#include <QtGlobal>

namespace vurn::db {

// The whole part of a number's text, cut toward zero ("-3.5000" is -3);
// blanks around it are ignored, and a text that is no number reads as 0. A
// whole part beyond the 64-bit range throws MoneyOverflow: a figure is never
// read as 0 or as another figure.
qint64 wholePart(const char* text, qsizetype size);
qint64 wholePart(const QString& text);

// A real's whole part, cut toward zero as a decimal's is: the same fraction
// is a NUMERIC on PostgreSQL and a real on SQLite ("SELECT 2.5",
// "CAST(? AS NUMERIC)"), and one statement reads as one figure on both.
// Beyond the 64-bit range, or infinite or no number, throws MoneyOverflow.
qint64 realWholePart(double value);
// The same of a real's text as the server writes it ("2.5", "1e+20",
// "-Infinity", "NaN").
qint64 realWholePart(const char* text, qsizetype size);

}  // namespace vurn::db
