#pragma once
// How long a text may be in a column of the schema catalogue. PostgreSQL
// refuses a text longer than its varchar column where SQLite keeps it whole;
// every value the program stores is held to the catalogue's width first, so
// both engines store the same thing.

#include "db/schema.h"
#include "db/utf8_text.h"

#include <QByteArray>
#include <QString>

namespace vurn::db {

// The width a column holds its text to (0: none, or no text column).
int textWidth(const ColumnDef& column);

// The width of a text column, or 0 when the table or column is unknown or
// the column holds no text.
int textColumnWidth(DatabaseKind kind, const QString& table, const QString& column);

// The text without the characters the store never keeps: NUL (PostgreSQL
// refuses it in a text, SQLite would keep it), a half of a surrogate pair
// without its other half (no character at all: the engines would store
// different things for it), and the noncharacters U+FFFE and U+FFFF (SQLite
// hands them back to Qt's driver, which reads UTF-16, as U+FFFD, so a
// number holding one would not find its own record). Every text bound to a
// statement passes here (db::Value), and so does every text the row inserter
// writes and every box's reading (platform::boxText), so a box holding one
// asks and stores alike on both engines. A null text stays null.
QString withoutUnstoredCharacters(const QString& text);

// The text without the characters the store never keeps, cut to the
// column's width, never inside a surrogate
// pair; a column without a width keeps the whole text.
QString fitTextColumn(DatabaseKind kind, const QString& table, const QString& column, const QString& text);
// The same for a width already looked up (0: no width).
QString fitText(const QString& text, int width);

// The same for a text's UTF-8 bytes (bytes that are not UTF-8 read as
// QString::fromUtf8 reads them): whether they store as they stand, being
// UTF-8 without a character the store never keeps, of no more bytes than
// the width (every UTF-16 unit takes at least one byte, so such a text is
// never cut) ...
bool storesAsGiven(Utf8Text text, int width);
// ... and otherwise the bytes of the text fitText makes of them.
QByteArray fitUtf8Text(Utf8Text text, int width);

}  // namespace vurn::db
