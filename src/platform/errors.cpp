/*
 * Builds error texts and shows them through plain(), so a DialogRefused reaches the caller.
 */
#include "platform/errors.h"

#include "platform/dialogs.h"

namespace vurn::platform {

QString errorText(int number, const QString& description, int blanks) {
    // Number 13 with two blanks gives "13  " before the description; negative blanks count as
    // none.
    return QString::number(number) + QString(qMax(0, blanks), u' ') + description;
}

void showError(QWidget* parent, const QString& description) { plain(parent, description); }

void showError(QWidget* parent, int number, const QString& description, int blanks) {
    plain(parent, errorText(number, description, blanks));
}

}  // namespace vurn::platform
