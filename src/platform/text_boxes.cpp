#include "platform/text_boxes.h"

#include "db/column_width.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>

namespace vurn::platform {

void limitToColumn(QLineEdit* box, db::DatabaseKind kind, const QString& table, const QString& column) {
    const int width = db::textColumnWidth(kind, table, column);
    if (box && width > 0) box->setMaxLength(width);
}

void limitToColumn(QComboBox* box, db::DatabaseKind kind, const QString& table, const QString& column) {
    if (box && box->lineEdit()) limitToColumn(box->lineEdit(), kind, table, column);
}

void makePasswordBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    // The style's own mark is a dot; the skins keep the rest of the box's look.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void setTextColour(QLineEdit* box, const QColor& colour) {
    // A widget's own style sheet wins over its window's, whatever the skin's
    // selectors; set only on a change, since each setting restyles the box.
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name());
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
}

}  // namespace vurn::platform
