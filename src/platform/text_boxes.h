#pragma once
// Text boxes of the windows. A box whose value is stored takes the width of
// its column in the schema catalogue as its limit, so an over-long text
// cannot be typed: PostgreSQL would refuse it where SQLite keeps it. A
// password box shows each character as "*".

#include "db/schema.h"

#include <QString>

class QColor;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vurn::platform {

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

// The colour of the box's text (a total shown blue, or red below zero). It
// is the box's own style, so no skin's colour for boxes, read-only ones
// included, overrides it.
void setTextColour(QLineEdit* box, const QColor& colour);

}  // namespace vurn::platform
