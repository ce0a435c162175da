#pragma once
// Starting an account set: its first period. Everything dated before the
// start month counts as opening balance.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

namespace vurn::accountsets {

enum class StartOutcome {
    Started,
    AlreadyStarted,  // ZN already holds a period: nothing is written
    Failed,
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Failed;
    QString message;  // what to show
};

inline constexpr char kAlreadyStartedText[] = "对不起，当前账套已经启用，不得重新启用！";
inline constexpr char kStartFailedText[] = "对不起，账套启用失败！";

// "2026年3月": the chosen period under the date picker.
QString StartPeriodLabel(int year, int month);
// The question before the start.
QString StartQuestionText(int year, int month);
// "系统已经将账套年月设置成 2026-3"
QString StartDoneText(int year, int month);

// Writes ZN, ZY, KZTZY and the empty GSZL row of the logged-in set in one
// transaction on d.AccountSetDatabase; on success sets CurYear, CurMonth,
// StartYear and StartMonth (the period panel follows them). Opening the menus
// by the operator's rights is the window's part.
StartResult StartAccountSet(Session& s, db::Databases& d, int year, int month);

}  // namespace vurn::accountsets
