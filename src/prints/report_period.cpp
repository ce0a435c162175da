/*
 * Reads, checks and words a report period. The year and month are kept as typed and parsed on
 * demand, and refusePeriod applies the same parsing to decide on a message; an empty optional
 * means the period is accepted. Reversed dates pass refusePeriod and are caught only by
 * refuseReversedDates, so a caller that wants them refused must ask both.
 */
#include "prints/report_period.h"

#include "common/text.h"

namespace vurn::prints {

namespace {

// A text of digits only, after the blanks around it.
std::optional<int> digitsValue(const QString& text, int maxDigits) {
    const QString t = common::trimBlanks(text);
    // The length limit comes before toInt, so the number cannot overflow. " 07 " gives 7, while
    // "+7" and "7.5" fail the digit test below.
    if (t.isEmpty() || t.size() > maxDigits) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

// A short year is taken literally: "24" is the year 24, and "0" is refused.
std::optional<int> yearOf(const QString& text) {
    const auto y = digitsValue(text, 4);
    return y && *y >= 1 ? y : std::nullopt;
}

// "03" gives 3, but "13" is out of range and "003" is too long.
std::optional<int> monthOf(const QString& text) {
    const auto m = digitsValue(text, 2);
    return m && *m >= 1 && *m <= 12 ? m : std::nullopt;
}

QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// 0 lies outside the accepted years and months, so it marks a text that could not be used.
int ReportPeriod::year() const { return yearOf(yearText).value_or(0); }
int ReportPeriod::month() const { return monthOf(monthText).value_or(0); }

QDate ReportPeriod::throughDate() const {
    // Reversed dates end the day before the first one: from 10 May to 3 May gives 9 May, an empty
    // span that still joins up with everything before 10 May.
    if (from.isValid() && to.isValid() && from > to) return from.addDays(-1);
    return to;
}

QString periodNotNumberText() { return QStringLiteral("对不起，账套年月必须是数字，请重新输入！"); }

QString firstDateAfterLastText() { return QStringLiteral("对不起，开始日期不能晚于结束日期，请重新选择！"); }

std::optional<QString> refusePeriod(const ReportPeriod& period) {
    switch (period.mode) {
    case DateMode::All: return std::nullopt;
    case DateMode::AccountPeriod:
        // The texts matter in this mode only; unusable ones left in the boxes do not block the
        // other modes.
        if (!yearOf(period.yearText) || !monthOf(period.monthText)) return periodNotNumberText();
        return std::nullopt;
    case DateMode::BusinessDates: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> refuseReversedDates(const ReportPeriod& period) {
    // Equal dates pass as a span of one day, and an invalid date is not compared at all.
    if (period.mode == DateMode::BusinessDates && period.from.isValid() && period.to.isValid() &&
        period.from > period.to)
        return firstDateAfterLastText();
    return std::nullopt;
}

PeriodWording PeriodWording::styleA() {
    return {QStringLiteral("全部凭单"), QStringLiteral("时间段 "), QStringLiteral(" 月 "), QStringLiteral(" - ")};
}

PeriodWording PeriodWording::styleB() {
    return {QStringLiteral("全部凭单"), QStringLiteral("时间段为 "), QStringLiteral(" 月"), QStringLiteral(" 至 ")};
}

QString ReadReportPeriod(const ReportPeriod& period, const PeriodWording& wording) {
    switch (period.mode) {
    case DateMode::All: return wording.allVouchers;
    case DateMode::AccountPeriod:
        // The texts go in as typed, blanks and leading zeros included: styleB with "2024" and "03"
        // gives "时间段为 2024 年 03 月".
        return wording.prefix + period.yearText + QStringLiteral(" 年 ") + period.monthText + wording.monthEnd;
    case DateMode::BusinessDates: return wording.prefix + date(period.from) + wording.dateSeparator + date(period.to);
    }
    return QString();
}

}  // namespace vurn::prints
