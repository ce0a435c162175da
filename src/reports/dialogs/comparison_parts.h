#pragma once
// What the three comparison dialogs share: a setup without the period frame
// (each has its own period boxes), the year and month boxes that take digits
// only, and the check of a typed year and month.

#include "reports/report_dialog.h"

#include <optional>

namespace vurn::reports::comparison_parts {

// The window's designed size in twips (ReportDialogSetup).
ReportDialogSetup setupOf(const char* caption, const char* conditions, int width = 0, int height = 0);

// A year box takes four digits, a month box two; what is still wrong the
// preview refuses.
void digitsOnly(QComboBox* box, int digits);

// The year (and month) as numbers, or the refusal shown.
std::optional<prints::ReportPeriod> checkedPeriod(QWidget* parent, const QString& year, const QString& month);

}  // namespace vurn::reports::comparison_parts
