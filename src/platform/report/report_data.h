#pragma once
// What a report prints: the formula texts the caller passes, the head record
// and the line records, each field typed (text, exact figure or date) so the
// template's formats and totals work on the stored values, never on doubles.

#include "base/money.h"
#include "platform/report/report_template.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>

#include <vector>

namespace vurn::platform::report {

struct FieldValue {
    enum class Kind { Null, Text, Number, Date };
    Kind kind = Kind::Null;
    QString text;
    Money number;
    QDate date;

    static FieldValue null() { return {}; }
    static FieldValue ofText(const QString& t) { return {Kind::Text, t, Money(), QDate()}; }
    static FieldValue ofNumber(Money m) { return {Kind::Number, QString(), m, QDate()}; }
    static FieldValue ofDate(const QDate& d) { return d.isValid() ? FieldValue{Kind::Date, QString(), Money(), d} : null(); }

    bool isNull() const { return kind == Kind::Null; }
    // The figure for totals: a text reads as 0.
    Money figure() const { return kind == Kind::Number ? number : Money(); }
    // Written in the given format (Text: figures in their shortest form,
    // dates as YYYY-MM-DD); NULL writes empty text.
    QString format(Format f, bool blankZero = false) const;
};

// Field names ignore case.
class Record {
public:
    void set(const QString& name, const FieldValue& v) { fields_.insert(name.toUpper(), v); }
    void setText(const QString& name, const QString& t) { set(name, FieldValue::ofText(t)); }
    void setNumber(const QString& name, Money m) { set(name, FieldValue::ofNumber(m)); }
    void setDate(const QString& name, const QDate& d) { set(name, FieldValue::ofDate(d)); }
    bool has(const QString& name) const { return fields_.contains(name.toUpper()); }
    FieldValue value(const QString& name) const { return fields_.value(name.toUpper()); }
    bool isEmpty() const { return fields_.isEmpty(); }

private:
    QHash<QString, FieldValue> fields_;
};

struct ReportData {
    // Formula fields by name (DWMC, ZTMC, MC, ...); names ignore case.
    QMap<QString, QString> formulas;
    Record head;
    std::vector<Record> rows;  // printed in this order
};

}  // namespace vurn::platform::report
