#pragma once
// What "posted" means for a voucher's flag column (XZ, SHBIT): any value but
// 0, so a "true" of -1 that other programs write counts; NULL is not posted.
// Posting, un-posting, editing, deleting, the lists and month-end all ask it
// through these, so they never disagree about one voucher.

#include <QString>

namespace vurn::common {

// A condition over the flag column (a name from the code, never typed text).
inline QString postedCondition(const QString& flagColumn) {
    return QStringLiteral("COALESCE(%1, 0) <> 0").arg(flagColumn);
}
inline QString unpostedCondition(const QString& flagColumn) {
    return QStringLiteral("COALESCE(%1, 0) = 0").arg(flagColumn);
}

}  // namespace vurn::common
