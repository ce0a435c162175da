#pragma once
// The backup command of the main menu and the navigator: a question, the
// operation-log row, then the backup under the hourglass pointer, and its
// message. It opens no window of its own.

#include "accountsets/backup.h"
#include "base/session.h"

#include <QDate>

#include <functional>

class QWidget;

namespace vurn::accountsets {

// Asks kBackupQuestionText; on Yes writes the log row (writeLog may throw
// db::DbError, which stops the command with the error shown) and backs up.
// Returns true when the backup was done.
bool RunBackupCommand(QWidget* parent, const Session& s, const std::function<void()>& writeLog,
                      const QDate& today = QDate::currentDate());

// The backup after the question and the log row: "数据备份完毕！" with the
// information icon, or the error number, two blanks and the description in a
// plain box.
BackupResult RunBackup(QWidget* parent, const Session& s, const QDate& today = QDate::currentDate());

}  // namespace vurn::accountsets
