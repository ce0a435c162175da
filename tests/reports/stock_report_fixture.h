#pragma once
// An account set with a small catalogue, vouchers of any kind written
// straight into their tables, and the report tables read back: the fixture
// of the inventory and statistics report tests.

#include "base/money.h"
#include "print_fixture.h"
#include "prints/report_run.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace vurn::test {

// One row of a report table: its texts and figures by column.
struct StoredRow {
    std::map<QString, QString> texts;
    std::map<QString, Money> figures;
    QString text(const char* c) const;
    Money figure(const char* c) const;
};

class StockReportFixture : public PrintFixture {
protected:
    void SetUp() override;

    // A catalogue row in the account set and the common catalogue.
    void category(const char* code, const char* name, int level);
    void material(const char* code, const char* name, const char* factor, int level, const char* spec = "");

    using K = db::DocumentKind;
    // An unposted, unreversed head of any voucher kind, and a line of it;
    // an empty date is stored as none.
    static Head head(const char* bh, const char* rq, int zn, int zy, const char* partner, const char* warehouse,
                     const char* kind);
    static Row line(const char* material, const char* qty, const char* amount);
    // A one-line voucher of the kind.
    void voucher(K kind, const char* bh, const char* rq, int zn, int zy, const char* partner, const char* warehouse,
                 const char* subKind, const char* material, const char* qty, const char* amount);
    void stocktake(const char* material, const char* warehouse, const char* qty, const char* amount, const char* kind,
                   const char* rq, int zn, int zy);
    void transfer(const char* bh, const char* rq, int zn, int zy, const char* from, const char* to, const char* material,
                  const char* qty, const char* amount);
    // A posted opening balance of one line.
    void opening(const char* bh, const char* rq, int zn, int zy, const char* warehouse, const char* material,
                 const char* qty, const char* amount, const char* inQty = "0", const char* inAmount = "0",
                 const char* outQty = "0", const char* outAmount = "0");
    void warehouse(const char* code, const char* name);
    void supplier(const char* code, const char* name, const char* shortName = "");
    void unit(const char* code, const char* name, bool leaf = true);

    // The rows of a report table in the order they went in (ROWID / the
    // physical order is not kept, so the key column orders them when given).
    std::vector<StoredRow> stored(const QString& table, const QStringList& textColumns, const QStringList& figureColumns,
                                  const QString& orderBy = QString()) const;
    std::map<QString, StoredRow> storedBy(const QString& table, const QString& key, const QStringList& textColumns,
                                          const QStringList& figureColumns) const;

    // Fills the run's table on the fixture's databases; failures fail the test.
    platform::report::PreparedReport fill(const prints::ReportRun& run);
};

}  // namespace vurn::test
