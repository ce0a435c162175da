/*
 * Collects one material, an optional warehouse and two dates, and turns them into a ledger run.
 * The pickers are functions handed in by the opener: the material picker writes back through
 * setMaterialBoxes, the warehouse picker returns its choice and the dialog fills the boxes. runFor
 * refuses to go on without a material code. The codes and dates go into the request for
 * WriteLedger, and the texts shown go into the template's formulas.
 */
#include "reports/dialogs/FrmBBLIUS.h"

#include "common/text.h"
#include "platform/dialogs.h"
#include "reports/material_ledger.h"

namespace vurn::reports {

namespace {

ReportDialogSetup ledgerSetup() {
    ReportDialogSetup s;
    s.caption = QStringLiteral("选择明细物资生成流水账");
    s.conditionsCaption = QStringLiteral("请选择明细物资");
    // Two dates of its own and no period options; a first date after the
    // last is no refusal: the ledger then holds its brought-forward line.
    s.periodOptions = false;
    s.defaultMode = prints::DateMode::All;
    return s;
}

}  // namespace

FrmBBLIUS::FrmBBLIUS(Session& session, db::Databases& databases, LedgerPickers pickers, QWidget* parent,
                     const QDate& today)
    : ReportDialog(session, databases, ledgerSetup(), parent, today), pickers_(std::move(pickers)) {
    addBox(0, QStringLiteral("物资编码(&A)："))->setReadOnly(true);
    addPicker(TB1(0), [this] {
        // Calling an empty std::function throws, so a missing picker leaves the button without
        // effect. The dialog passes itself twice: as the parent window and as the target for the
        // chosen material.
        if (pickers_.material) pickers_.material(this, *this);
    });
    addBox(1, QStringLiteral("物资名称(&B)："))->setReadOnly(true);
    addBox(2, QStringLiteral("物资规格(&D)："))->setReadOnly(true);
    addBox(3, QStringLiteral("记账单位(&E)："))->setReadOnly(true);
    // Box 4 keeps the warehouse code for the request; box 5 shows the name and serves the heading.
    addHiddenBox(4);
    addBox(5, QStringLiteral("仓库名称(&F)："))->setReadOnly(true);
    addPicker(TB1(5), [this] {
        if (!pickers_.warehouse) return;
        if (const auto w = pickers_.warehouse(this)) {
            TB1(4)->setText(w->code);
            TB1(5)->setText(w->name);
        }
    });
    for (int i : {0, 1}) {
        auto* d = DTP1.add(i, new QDateEdit);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    addField(QStringLiteral("开始日期(&H)："), DTP1(0));
    addField(QStringLiteral("结束日期(&G)："), DTP1(1));
    setRun([this](const prints::ReportConditions& c) { return runFor(c); });
    load();
}

QString FrmBBLIUS::noMaterialText() {
    return QStringLiteral("对不起，由于流水账必须明细到单个物资，请选择具体明细物资！");
}

// Replaces all four boxes in one call, so code, name, specification and unit belong to the same
// material. The code drives the ledger; the other three are for display and the heading.
void FrmBBLIUS::setMaterialBoxes(const QString& code, const QString& name, const QString& spec,
                                 const QString& accountingUnit) {
    TB1(0)->setText(code);
    TB1(1)->setText(name);
    TB1(2)->setText(spec);
    TB1(3)->setText(accountingUnit);
}

std::optional<prints::ReportRun> FrmBBLIUS::runFor(const prints::ReportConditions& c) {
    // Trimming serves the test alone: a code of blanks counts as no material, but a real code goes
    // into the request as the box holds it.
    if (common::trimBlanks(c.text(0)).isEmpty()) {
        platform::information(this, noMaterialText());
        return std::nullopt;
    }
    LedgerRequest request;
    request.material = c.text(0);
    request.warehouse = c.text(4);
    request.from = c.period.from;
    request.to = c.period.to;

    prints::ReportRun r;
    r.table = LedgerTable();
    r.templateName = QStringLiteral("lsz.rpt");
    r.formulas.insert(QStringLiteral("WZBM"), c.text(0));
    r.formulas.insert(QStringLiteral("WZMC"), c.text(1));
    r.formulas.insert(QStringLiteral("WZGG"), c.text(2));
    r.formulas.insert(QStringLiteral("DW"), c.text(3));
    // The test is on the code, not the name. Without a picked warehouse the request carries an
    // empty code and the heading says 全部仓库.
    r.formulas.insert(QStringLiteral("CKMC"),
                      common::trimBlanks(c.text(4)).isEmpty() ? QStringLiteral("全部仓库") : c.text(5));
    // Takes the dates from the request, so heading and ledger cannot differ. It reads as the
    // account set's name, two blanks, then for example 2003-08-01 至 2003-08-31.
    r.formulas.insert(QStringLiteral("SJD"), session().CurSetName + QStringLiteral("  ") +
                                                 request.from.toString(QStringLiteral("yyyy-MM-dd")) +
                                                 QStringLiteral(" 至 ") +
                                                 request.to.toString(QStringLiteral("yyyy-MM-dd")));
    Session& s = session();
    db::Databases& d = databases();
    // The request is copied and stays as it was at preview. Session and databases are held by
    // reference, so the exchange factor is read when the ledger is written, and both objects must
    // still exist then.
    r.compute = [&s, &d, request](prints::ReportRows& rows) {
        WriteLedger(d.AccountSetDatabase, s.ExchangeFactor, request, rows);
    };
    return r;
}

}  // namespace vurn::reports
