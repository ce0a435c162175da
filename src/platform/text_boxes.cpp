#include "platform/text_boxes.h"

#include "db/column_width.h"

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

}  // namespace vurn::platform
