#include "platform/text_boxes.h"

#include "db/column_width.h"
#include "platform/flex_grid.h"
#include "platform/skins.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace vurn::platform {

QString boxText(const QLineEdit* box) { return db::withoutUnstoredCharacters(box->text()); }

QString boxText(const QComboBox* box) { return db::withoutUnstoredCharacters(box->currentText()); }

QString boxText(const QPlainTextEdit* box) { return db::withoutUnstoredCharacters(box->toPlainText()); }

QString cellText(const FlexGrid* grid, int row, int col) { return db::withoutUnstoredCharacters(grid->text(row, col)); }

void limitToColumn(QLineEdit* box, db::DatabaseKind kind, const QString& table, const QString& column) {
    const int width = db::textColumnWidth(kind, table, column);
    if (box && width > 0) box->setMaxLength(width);
}

void showBeginningsOfFilledBoxes(QWidget* window) {
    static constexpr char kSettled[] = "vurnShowsBeginning";
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // The edit fields of date boxes and drop-down lists are theirs.
        if (box->property(kSettled).toBool() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
            qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        box->setProperty(kSettled, true);
        // Setting a text puts the cursor, and so the part shown, at its end.
        // A text set clears the box's undo steps, a typed one adds to them:
        // what the user types keeps the cursor where it is typed.
        const auto home = [box] {
            if (box->echoMode() == QLineEdit::Normal &&
                (box->isReadOnly() || (!box->hasFocus() && !box->isUndoAvailable())))
                box->setCursorPosition(0);
        };
        QObject::connect(box, &QLineEdit::textChanged, box, home);
        home();
    }
}

void limitToColumn(QComboBox* box, db::DatabaseKind kind, const QString& table, const QString& column) {
    if (box && box->lineEdit()) limitToColumn(box->lineEdit(), kind, table, column);
}

void limitToColumn(QPlainTextEdit* box, db::DatabaseKind kind, const QString& table, const QString& column) {
    const int width = db::textColumnWidth(kind, table, column);
    if (!box || width <= 0) return;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, width] {
        const QString text = box->toPlainText();
        const int excess = int(text.size()) - width;
        if (excess <= 0) return;
        // The characters just typed or pasted end at the cursor; with the
        // cursor nearer the start than that, the end of the text goes.
        QTextCursor cursor = box->textCursor();
        int from = cursor.position() - excess;
        if (from < 0) from = width;
        int to = from + excess;
        // Never half of a surrogate pair.
        if (from > 0 && text.at(from).isLowSurrogate()) --from;
        if (to < text.size() && text.at(to).isLowSurrogate()) ++to;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    });
}

void makePasswordBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    // The style's own mark is a dot; the skins keep the rest of the box's look.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void setTotalColour(QLineEdit* box, bool negative) {
    // The background the skin gives the box as it stands (read-only or not).
    box->ensurePolished();
    const QColor paper = box->palette().color(box->backgroundRole());
    // A glyph's core is drawn a little short of its colour, so a shade aims
    // a little above the least contrast, where the drawn text reaches it.
    constexpr double kDrawnMargin = 0.25;
    const QColor ink = readableShade(negative ? QColor(255, 0, 0) : QColor(0, 0, 255), paper,
                                     kReadableContrast + kDrawnMargin);
    // A widget's own style sheet wins over its window's, whatever the skin's
    // selectors; set only on a change, since each setting restyles the box.
    const QString sheet = QStringLiteral("color: %1;").arg(ink.name());
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
}

}  // namespace vurn::platform
