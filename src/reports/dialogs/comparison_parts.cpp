/*
 * Gives the comparison dialogs their window setup, a digit filter for combo boxes, and a period
 * check that shows the refusal text itself, so a caller getting nullopt has only to stop.
 */
#include "reports/dialogs/comparison_parts.h"

#include "platform/dialogs.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace vurn::reports::comparison_parts {

ReportDialogSetup setupOf(const char* caption, const char* conditions, int width, int height) {
    ReportDialogSetup s;
    s.caption = QString::fromUtf8(caption);
    s.conditionsCaption = QString::fromUtf8(conditions);
    s.periodOptions = false;
    s.width = width;
    s.height = height;
    return s;
}

void digitsOnly(QComboBox* box, int digits) {
    // Only an editable combo box has a line edit; others are left alone. With digits 4 the pattern
    // is [0-9]{0,4}, so an empty box still passes.
    if (QLineEdit* edit = box->lineEdit())
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
}

std::optional<prints::ReportPeriod> checkedPeriod(QWidget* parent, const QString& year, const QString& month) {
    const prints::ReportPeriod p{prints::DateMode::AccountPeriod, year, month, {}, {}};
    if (const auto refusal = prints::refusePeriod(p)) {
        platform::information(parent, *refusal);
        return std::nullopt;
    }
    return p;
}

}  // namespace vurn::reports::comparison_parts
