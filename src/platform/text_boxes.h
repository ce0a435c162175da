#pragma once
// Text boxes of the windows. A box whose value is stored takes the width of
// its column in the schema catalogue as its limit, so an over-long text
// cannot be typed: PostgreSQL would refuse it where SQLite keeps it. A
// password box shows each character as "*".

#include "db/schema.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vurn::platform {

class FlexGrid;

// The text of a box as the store will hold it: without the characters no
// engine stores (db::withoutUnstoredCharacters). Every reading of a box's
// value goes through here, so a blank check, a code's digits, a length or a
// lookup sees what a save would write: a box holding only such characters is
// blank. A password box is read as typed: it is never stored as text.
QString boxText(const QLineEdit* box);
// The typing box of a drop-down list, or its chosen entry.
QString boxText(const QComboBox* box);
QString boxText(const QPlainTextEdit* box);
// The same for a cell of a grid: the lines a window reads from its grid to
// check and save are read through here, so a line whose code cell holds only
// such characters is a line without a code, and is not stored.
QString cellText(const FlexGrid* grid, int row, int col);

// Limits the box to the width of the text column table.column of the
// database kind; a column the catalogue does not know as text leaves the box
// as it is.
void limitToColumn(QLineEdit* box, db::DatabaseKind kind, const QString& table, const QString& column);
// The same for the typing box of an editable drop-down list.
void limitToColumn(QComboBox* box, db::DatabaseKind kind, const QString& table, const QString& column);

// The same for a box of several lines: what is typed or pasted beyond the
// width is dropped where it went in, and a longer text set from the program
// keeps its beginning.
void limitToColumn(QPlainTextEdit* box, db::DatabaseKind kind, const QString& table, const QString& column);

// Every box of the window that the program fills (a name a picker gives, a
// read-only box) shows the beginning of a text longer than itself.
void showBeginningsOfFilledBoxes(QWidget* window);

// Hides what is typed behind "*".
void makePasswordBox(QLineEdit* box);

// The colour of a total box's text: blue, or red for a total below zero,
// each in the shade that reads on the box as the window's skin draws it (a
// dark skin's box takes a lighter one). It is the box's own style, so no
// skin's colour for boxes, read-only ones included, overrides it.
void setTotalColour(QLineEdit* box, bool negative);

}  // namespace vurn::platform
