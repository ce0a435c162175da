#pragma once
// How a failed database, file or process step is reported to the user: what
// failed, a line break and "原因：" with the reason. The reason's own line
// breaks become blanks, so the text keeps the lines it is built from.

#include <QString>

namespace vurn {

// "<text>\r原因：<reason>"
QString failureText(const QString& text, const QString& reason);

}  // namespace vurn
