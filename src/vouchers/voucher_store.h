#pragma once
// Reading and writing one voucher of a numbered kind: its head row and its
// lines, each save and each delete in one transaction of the account-set
// connection. The store re-reads the posted flag from the database and
// refuses a posted voucher; it never trusts a window's mark. It shows nothing:
// each result says what happened and carries the kind's text for it.

#include "base/money.h"
#include "base/session.h"
#include "common/account_period.h"
#include "common/capitals.h"
#include "db/connection.h"
#include "vouchers/voucher_kind.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace vurn::vouchers {

// One column's value: empty (NULL), text, money, a whole number (flags,
// years, months) or a date.
using FieldValue = std::variant<std::monostate, QString, Money, qint64, QDate>;
// Column name to value, for a head or a line.
using Fields = std::map<QString, FieldValue>;

// Text of a field (empty for NULL or another type), and the like.
QString textOf(const Fields& f, const QString& column);
Money moneyOf(const Fields& f, const QString& column);

// A voucher as an entry window hands it to the save.
struct VoucherData {
    // The number box. Unless typed, it holds the program's proposal, and a
    // save that needs a new number takes the next one under the lock, so two
    // workstations never get one number.
    QString number;
    bool numberTyped = false;
    // Head columns but the number, the posted and reversed flags, the period
    // and the total, which the store writes itself.
    Fields head;
    // Line columns but the number. A line without a material code (or
    // without either code of a two-sided line) is left out.
    std::vector<Fields> lines;
};

struct StoredVoucher {
    QString number;
    bool posted = false;  // the kind's flag column (audited, for arrivals)
    Fields head;          // every head column but ID
    std::vector<Fields> lines;  // by material code, then as saved; every column but ID
};

// The distinct texts a head column holds, in the order an ascending ORDER BY
// on the column gives them, a NULL as a null QString where the engine sorts
// it. Each text is sought in the column's index from the one before, so the
// read costs the texts it returns, not the vouchers. Throws db::DbError.
QStringList StoredTexts(const db::Connection& accountSet, const QString& table, const QString& column);

// The voucher stored under the number; nothing when there is none. Throws
// db::DbError.
std::optional<StoredVoucher> LoadVoucher(const db::Connection& accountSet, const VoucherKindDescription& kind,
                                         const QString& number);

enum class SaveOutcome {
    Saved,
    NumberEmpty,      // a typed number that is blank
    DuplicateNumber,  // the number belongs to another voucher
    Posted,           // the stored voucher is posted: nothing changed
    Gone,             // the stored voucher is no longer there: nothing changed
    PeriodMoved,      // another workstation closed the session's month: nothing changed
    Failed,           // a statement failed: nothing changed
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString number;    // the number saved (or refused)
    int lines = 0;     // lines stored
    VoucherTotal total;  // the total stored in the head, from the lines
    QString message;   // the kind's text for the outcome, with the number
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
    explicit operator bool() const { return outcome == SaveOutcome::Saved; }
};

// Every change below runs in one transaction that first reads the account
// period under a shared lock and writes nothing when another workstation has
// closed the session's month (PeriodMoved: the window takes the stored
// period), then locks the stored head for update before anything else.

// Saves the voucher in one transaction. storedNumber is the number the
// voucher on screen is stored under (empty for a new one): its head row is
// updated in place (it keeps its ID) and its lines, and only they, are
// replaced, once its flag is re-read and found unposted. A number other than
// storedNumber is checked like an add's, under the numbering lock. The head's
// total is the sum of the lines' amounts as the total box shows it. A
// stock-in or stock-out voucher that would take its partner's figures (or,
// changing partner, the former partner's) out of the money range fails with
// the range text; so does the delete of one.
SaveResult SaveVoucher(db::Connection& accountSet, const Session& session, const VoucherKindDescription& kind,
                       const VoucherData& voucher, const QString& storedNumber = QString());

enum class DeleteOutcome { Deleted, NotSaved, Posted, Gone, PeriodMoved, Failed };

struct DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Failed;
    QString number;
    int lines = 0;  // lines deleted
    QString message;
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
    explicit operator bool() const { return outcome == DeleteOutcome::Deleted; }
};

// Deletes the voucher stored under the number, head and lines, in one
// transaction, only while its flag is unset.
DeleteResult DeleteVoucher(db::Connection& accountSet, const Session& session, const VoucherKindDescription& kind,
                           const QString& storedNumber);

enum class FlagOutcome { Changed, AlreadySet, NotSet, Gone, PeriodMoved, Failed };

struct FlagResult {
    FlagOutcome outcome = FlagOutcome::Failed;
    QString message;  // the database's text of a failure; PeriodMoved: its text
    std::optional<common::AccountPeriod> storedPeriod;  // PeriodMoved: the set's period now
    explicit operator bool() const { return outcome == FlagOutcome::Changed; }
};

// Sets (or clears) the head's flag of a kind whose list sets it itself (the
// arrival's audit), by one conditional update that expects the old value, so
// a flag changed meanwhile elsewhere is reported, never set twice.
FlagResult SetVoucherFlag(db::Connection& accountSet, const Session& session, const VoucherKindDescription& kind,
                          const QString& storedNumber, bool set);

}  // namespace vurn::vouchers
