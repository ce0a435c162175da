#include "plans/plan_print.h"

#include "platform/dialogs.h"
#include "platform/report/print_tables.h"

#include <QHash>

#include <vector>

namespace vurn::plans {

namespace pr = platform::report;

QString planPeriodText(const QString& year, const QString& month) {
    return year + QStringLiteral(" 年 ") + month + QStringLiteral(" 月");
}

bool PlanIsSaved(const db::Connection& accountSet, PlanKind kind, const QString& number) {
    return prints::VoucherIsSaved(accountSet, planKind(kind).document, number);
}

void FillPlanPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                         const PlanPrintRequest& request) {
    const PlanKindDescription& k = planKind(request.kind);
    // The stored lines are read whole before the factors: a connection runs
    // one statement at a time.
    struct Stored {
        QString code;
        Money quantity, amount;
    };
    std::vector<Stored> lines;
    {
        db::Statement s(accountSet, QStringLiteral("SELECT WZBM, SL, JE FROM %1 WHERE BH = ? ORDER BY WZBM, ID").arg(k.lineTable));
        s.exec({request.number});
        while (s.next())
            lines.push_back({s.text(0), s.isNull(1) ? Money() : s.money(1), s.isNull(2) ? Money() : s.money(2)});
    }
    QHash<QString, Money> factors;
    const auto factorOf = [&](const QString& code) {
        const auto it = factors.constFind(code);
        if (it != factors.constEnd()) return *it;
        const Money factor = prints::MaterialFactor(accountSet, code);
        factors.insert(code, factor);
        return factor;
    };
    const auto head = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_JHT"), QLatin1String(column), text));
    };
    const auto line = [](const char* column, const QString& text) {
        return db::Value(pr::fitPrintColumn(QStringLiteral("DY_JHM"), QLatin1String(column), text));
    };
    common.exec(QStringLiteral("DELETE FROM DY_JHM"));
    common.exec(QStringLiteral("DELETE FROM DY_JHT"));
    // The plan period reaches the template through its formula alone.
    common.exec(QStringLiteral("INSERT INTO DY_JHT(BH,RQ,ZD,SH,DJE) VALUES(?,?,?,?,?)"),
                {head("BH", request.number), request.date.isValid() ? db::Value(request.date) : db::Value(db::Null{}),
                 head("ZD", request.maker), head("SH", request.auditor), head("DJE", request.totalText)});
    db::Statement insert(common, QStringLiteral("INSERT INTO DY_JHM(BH,WBH,SL,JE) VALUES(?,?,?,?)"));
    for (const Stored& l : lines)
        insert.exec({line("BH", request.number), line("WBH", l.code), l.quantity.times(factorOf(l.code)),
                     l.amount.times(session.ExchangeFactor)});
}

pr::ReportRequest PlanReportRequest(const Session& session, const db::Connection& accountSet,
                                    const PlanPrintRequest& request) {
    pr::ReportRequest r;
    r.templateName = QStringLiteral("dy_jh.rpt");
    r.formulas.insert(QStringLiteral("DWMC"), prints::CompanyName(accountSet));
    r.formulas.insert(QStringLiteral("ZTMC"), session.CurSetName);
    r.formulas.insert(QStringLiteral("SJD"), request.periodText);
    r.parameters.emplace(QStringLiteral("BH"),
                         db::Value(pr::fitPrintColumn(QStringLiteral("DY_JHT"), QStringLiteral("BH"), request.number)));
    r.documentName = request.number;
    return r;
}

prints::PrintOutcome PrintPlan(QWidget* parent, const Session& session, db::Databases& databases,
                                const PlanPrintRequest& request, pr::Destination destination, const QString& pdfPath) {
    return prints::PrintStoredDocument(
        parent, databases,
        {planKind(request.kind).document, request.number, texts::kPrintNotSaved,
         [&] { return PlanReportRequest(session, databases.AccountSetDatabase, request); },
         [&](db::Connection& common) { FillPlanPrintTables(common, databases.AccountSetDatabase, session, request); }},
        destination, pdfPath);
}

}  // namespace vurn::plans
