/*
 * Restricts typing in a dialog's year and month boxes and chooses the warehouse text for a report.
 */
#include "reports/dialogs/report_boxes.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <QRegularExpressionValidator>

namespace vurn::reports {

void takeDigitsOnly(ReportDialog& dialog) {
    const std::pair<int, const char*> boxes[] = {{1, "[0-9]{0,4}"}, {2, "[0-9]{0,2}"}};
    for (const auto& [index, pattern] : boxes) {
        QComboBox* box = dialog.CB1.find(index);
        // Missing or non-editable boxes are skipped, but boxes added after this call get no
        // validator.
        if (!box || !box->lineEdit()) continue;
        box->lineEdit()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), box));
    }
}

QString warehouseCaption(const QString& code, const QString& name) {
    // An empty code counts as blank too, since all_of is true for an empty range.
    const bool blank = std::all_of(code.begin(), code.end(), [](QChar ch) { return ch == u' '; });
    return blank ? QStringLiteral("全部仓库") : name;
}

}  // namespace vurn::reports
