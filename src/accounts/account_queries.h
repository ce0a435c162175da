#pragma once
// The statements of the two query dialogs of payables and receivables. A
// box left empty (or holding only blanks) adds no condition; a typed text is
// matched literally, "%", "_" and quotes included, as a bound value.

#include "accounts/account_side.h"
#include "common/list_kind.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vurn::accounts {

// Opening amounts: partner code and name contain the texts; the audit mark;
// the dates, both ends included. Rows come in the full list's order, with
// the columns its filler reads.
struct OpeningConditions {
    QString code;
    QString name;
    std::optional<bool> audited;  // nothing: every row
    QDate from;
    QDate to;
};
common::BoundQuery openingQuery(PartnerSide side, db::Engine engine, const OpeningConditions& c);

// Instalments: the number contains the text; partner and payment kind equal
// the picked codes; the period rule. By number.
struct InstalmentConditions {
    QString number;
    QString partnerCode;
    QString kindCode;
    prints::DateMode rule = prints::DateMode::All;
    int year = 0;
    int month = 0;
    QDate from;
    QDate to;
};
common::BoundQuery instalmentQuery(PartnerSide side, db::Engine engine, const InstalmentConditions& c);

// The year and month texts of the account-period rule: a whole number
// (blanks around it allowed), the month 1 to 12; nothing otherwise.
std::optional<int> wholeYear(const QString& text);
std::optional<int> wholeMonth(const QString& text);

}  // namespace vurn::accounts
