#pragma once
// The period of a report as its dialog's boxes held it, its check and its
// caption: what the report fill, the span condition and the partner core
// share, apart from the fill itself and its print output.

#include <QDate>
#include <QString>

#include <optional>

namespace vurn::prints {

// The period of a report: the index of the period option chosen.
enum class DateMode {
    All = 0,            // "全部凭单": no period condition
    AccountPeriod = 1,  // "按账套年月": the year and month boxes
    BusinessDates = 2,  // "按业务日期": the two dates, both included
};

// The period boxes as they stood when the preview started.
struct ReportPeriod {
    DateMode mode = DateMode::All;
    QString yearText;   // as typed
    QString monthText;
    QDate from;
    QDate to;

    // The year and month as numbers, once the period has passed its check.
    int year() const;
    int month() const;

    // By business dates, the last day that what came before the first date
    // and the dates themselves reach together: the last date, or the day
    // before the first when the first lies after the last (the dates then
    // hold nothing, and a stock figure is the stock before the first date).
    QDate throughDate() const;
};

// "对不起，账套年月必须是数字，请重新输入！"
QString periodNotNumberText();
// "对不起，开始日期不能晚于结束日期，请重新选择！"
QString firstDateAfterLastText();

// The refusal of a period, or nothing when it may run: by account period the
// year must be digits (1 to 9999) and the month digits from 1 to 12, blanks
// around them allowed. Any two business dates run: a first date after the
// last gives an empty period. The other mode's boxes are not looked at.
std::optional<QString> refusePeriod(const ReportPeriod& period);

// The refusal of a first business date after the last, or nothing: for the
// payment and receipt ledgers, whose range is walked day by day.
std::optional<QString> refuseReversedDates(const ReportPeriod& period);

// How a dialog words its period caption (the formula SJD).
struct PeriodWording {
    QString allVouchers;    // mode 0
    QString prefix;         // before the year or the first date
    QString monthEnd;       // after the month
    QString dateSeparator;  // between the two dates

    // "全部凭单"; "时间段 2003 年 6 月 " (a blank after 月); "时间段 2003-06-01 - 2003-06-30".
    static PeriodWording styleA();
    // "时间段为 2003 年 6 月"; "时间段为 2003-06-01 至 2003-06-30".
    static PeriodWording styleB();
};

// The period step of a preview: the caption of the period (the formula SJD),
// the year and month texts as typed, the dates as YYYY-MM-DD. The mode comes
// with the snapshot.
QString ReadReportPeriod(const ReportPeriod& period, const PeriodWording& wording);

}  // namespace vurn::prints
