#pragma once
// Run-time errors shown to the user the ways the windows report them: the
// description alone, or the error number, blanks and the description.

#include <QString>

class QWidget;

namespace vurn::platform {

// "<number><blanks><description>"; the windows use two blanks, the help
// command one.
QString errorText(int number, const QString& description, int blanks = 2);

// A message box with an OK button and no icon, through the dialog seam.
void showError(QWidget* parent, const QString& description);
void showError(QWidget* parent, int number, const QString& description, int blanks = 2);

}  // namespace vurn::platform
