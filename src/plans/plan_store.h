#pragma once
// Reading and writing one plan of either kind: its head and its lines. Every
// change (add, modify, delete, audit, cancel audit) runs in one transaction
// of the account-set connection and touches only that plan's rows; the
// audit mark is re-read from the database, never trusted from a window or a
// list. Nothing here shows anything: each result says what happened and
// carries the text for it.

#include "base/money.h"
#include "base/session.h"
#include "common/account_period.h"
#include "common/capitals.h"
#include "db/connection.h"
#include "plans/plan_kind.h"
#include "platform/list_line.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::plans {

// One line. The catalogue fields come from the account set's copy of WZLB
// when read; a line whose material is gone from it keeps them empty.
struct PlanLine {
    qint64 id = 0;
    QString code;
    QString name, spec, unit, brand, origin;
    Money quantity;
    Money amount;
};

struct PlanHead {
    QString number;
    QString projectName;  // MC
    QDate date;           // RQ
    QString maker;        // ZDR
    QString auditor;      // SHR
    bool audited = false; // SH
    QString totalText;    // DJE
    int year = 0;         // ZN (monthly plans)
    int month = 0;        // ZY
};

struct StoredPlan {
    PlanHead head;
    std::vector<PlanLine> lines;  // by material code, then as saved
};

// The plan stored under the number; nothing when there is none. Throws
// db::DbError.
std::optional<StoredPlan> LoadPlan(const db::Connection& accountSet, PlanKind kind, const QString& number);

// The lines of the plans, plan after plan in the order given, each plan's by
// material code, joined to the account set's catalogue with LEFT JOIN.
// Throws db::DbError.
std::vector<PlanLine> LoadPlanLines(const db::Connection& accountSet, PlanKind kind, const QStringList& numbers);

// A line as the lines list LVR shows it: code, name, size, unit, brand,
// origin, quantity "0.0000", amount "0.00"; picture 3.
platform::ListLine planLineListLine(const PlanLine& line);

// The total of the lines as the total box shows it and the head stores it:
// the amounts summed, times the exchange factor, rounded once to cents.
// Throws MoneyOverflow.
VoucherTotal PlanTotal(const std::vector<PlanLine>& lines, Money exchangeFactor);

// A plan as an entry form hands it to the save.
struct PlanData {
    // The number box. Unless typed, it holds the program's proposal, and the
    // save takes the next number under the numbering lock instead.
    QString number;
    bool numberTyped = false;
    QString projectName;
    QDate date;
    QString maker;
    QString auditor;
    int year = 0;   // monthly plans
    int month = 0;
    // Lines without a material code are left out.
    std::vector<PlanLine> lines;
};

enum class PlanOutcome {
    Done,
    NumberEmpty,      // a typed number that is blank
    DuplicateNumber,  // the number belongs to another plan
    Audited,          // the stored plan is audited: nothing changed
    NotAudited,       // cancel audit of a plan that is not audited
    Gone,             // no plan stored under the number: nothing changed
    PeriodMoved,      // another workstation closed the session's month: nothing changed
    Failed,           // a statement failed: nothing changed
};

struct PlanResult {
    PlanOutcome outcome = PlanOutcome::Failed;
    QString number;      // the number saved (or refused)
    int lines = 0;       // lines stored or deleted
    VoucherTotal total;  // the total stored with a save
    QString message;     // the text for the outcome, with the number
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
    explicit operator bool() const { return outcome == PlanOutcome::Done; }
};

// Saves a plan. With an empty storedNumber it is a new plan: a typed number
// another plan holds is refused, an untyped one is taken afresh under the
// lock. Otherwise the plan stored under storedNumber is replaced, head and
// lines, once its audit mark is re-read and found clear; it keeps its number
// and its ID, and is stored unaudited. The head's total is computed from the
// lines. Save and modify read the account period under a shared lock first.
PlanResult SavePlan(db::Connection& accountSet, const Session& session, PlanKind kind, const PlanData& plan,
                    const QString& storedNumber = QString());

// Deletes the plan stored under the number, head and lines, while it is not
// audited.
PlanResult DeletePlan(db::Connection& accountSet, const Session& session, PlanKind kind, const QString& number);

// Audits (or cancels the audit of) the plan by one conditional update that
// expects the other value: a plan changed meanwhile elsewhere is reported
// (NotAudited, Audited or Gone), never changed twice. The auditor's name is
// not written.
PlanResult SetPlanAudit(db::Connection& accountSet, PlanKind kind, const QString& number, bool audit);

}  // namespace vurn::plans
