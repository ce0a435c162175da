#pragma once
// The plan and arrival comparison reports: arrivals against stock-in over a
// span of business dates, monthly plans against actual stock-in for a year
// or a month, and the plan summary with the planned quantity of each month.
// One row per catalogue row (category or material) the code prefix or the
// name part chooses, in code order; a material's figures are its own lines,
// a category's amounts those of every material under its code. No widgets:
// the dialog's boxes and the connection in, report rows out.
//
// Every figure is summed by the database per material in one grouped
// statement per source, then converted once: quantity × the material's XS,
// amount × the exchange factor, price = amount ÷ quantity from the exact
// sums (0 when the quantity is 0).

#include "base/money.h"
#include "db/connection.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>

namespace vurn::reports {

// The catalogue rows chosen: a code prefix, else part of a name (the boxes
// as typed; blanks only count as empty), else every row.
struct CatalogueChoice {
    QString codePrefix;
    QString namePart;
};

struct ArrivalConditions {
    CatalogueChoice catalogue;
    QString warehouse;  // an exact warehouse code; blank: every warehouse
    QDate from, to;     // both included
    Money exchangeFactor = Money::fromInt(1);
};

// BB_DHRK; all-zero rows are those of the eight figures.
prints::ReportTable arrivalVsStockInTable();

// Arrivals (audited or not) against stock-in (posted or not, red ink
// included) dated in the span: DSL/DDJ/DJE the arrivals, RSL/RDJ/RJE the
// stock-in, JSL = RSL - DSL, JJE = RJE - DJE; a category carries amounts
// only. Throws db::DbError.
void FillArrivalVsStockIn(const db::Connection& accountSet, const ArrivalConditions& c, prints::ReportRows& rows);

struct PlanActualConditions {
    CatalogueChoice catalogue;
    bool byMonth = false;  // else the whole account year
    int year = 0;
    int month = 0;
    Money exchangeFactor = Money::fromInt(1);
};

// BB_JHSJ; all-zero rows are those of the eight figures.
prints::ReportTable planVsActualTable();

// Monthly plans (audited or not) of the year or month against stock-in less
// purchase returns (posted or not) stamped with the same account period:
// JSL/JDJ/JJE the plan, SSL/SDJ/SJE the actual, CSL and CJE actual less
// plan; a category carries amounts only. Throws db::DbError.
void FillPlanVsActual(const db::Connection& accountSet, const PlanActualConditions& c, prints::ReportRows& rows);

// BB_JHHZ; all-zero rows are those of SL0 to SL12.
prints::ReportTable planSummaryTable();

// The monthly plans of one year, month by month: SLm = the exact sum of the
// month's planned quantities × XS, rounded once (every month alike), SL0 the
// twelve added up. A row's factor is its own XS, so a category (factor 0)
// shows zeros. Throws db::DbError.
void FillPlanSummary(const db::Connection& accountSet, const CatalogueChoice& catalogue, int year, prints::ReportRows& rows);

}  // namespace vurn::reports
