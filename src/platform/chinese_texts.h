#pragma once
// Qt's own texts in Chinese: the standard buttons of message boxes and
// questions (是, 否, 确定, 取消), the file and colour dialogs, the print
// dialog and the edit menus of text boxes. The texts are the program's own
// table, so they do not depend on a translation package being installed.
// The program's locale is Chinese too, so the date boxes' calendars name the
// months and days in Chinese.

#include <QString>

namespace vurn::platform {

// Installs the texts and the Chinese locale on the running application;
// later calls only make the locale Chinese again.
// The programs call it at start, and the dialog seam before each dialog.
void installChineseTexts();

// The Chinese text of one of Qt's own texts, or a null text when the table
// has none (context as Qt gives it, e.g. "QPlatformTheme", "&Yes").
QString chineseQtText(const char* context, const char* source);

}  // namespace vurn::platform
