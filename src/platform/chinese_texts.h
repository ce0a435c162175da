#pragma once
// Qt's own texts in Chinese: the standard buttons of message boxes and
// questions, the file and colour dialogs, the print dialog and the edit
// menus of text boxes. Qt's own Chinese translation gives them; the
// program's table adds the few it lacks (the file dialogs' "Folder").
// The program's locale is Chinese too, so the date boxes' calendars name the
// months and days in Chinese.

#include <QString>

namespace vurn::platform {

// Installs Qt's translation, the table and the Chinese locale on the
// running application; later calls only make the locale Chinese again.
// The programs call it at start, and the dialog seam before each dialog.
void installChineseTexts();

// The table's Chinese text of one of Qt's own texts, or a null text when
// the table has none (context as Qt gives it, e.g. "QAbstractFileIconProvider", "Folder").
QString chineseQtText(const char* context, const char* source);

}  // namespace vurn::platform
