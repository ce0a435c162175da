#pragma once
// The rows a test sets up, written straight into the tables: master rows
// (materials, categories, suppliers, units, warehouses, payment kinds) into
// the account set and, when the builder has the common database too, into
// it first, as the login copies them; vouchers of every kind with their
// lines, posted or not, under the names the kind catalogue gives. A column
// the test leaves out is stored as NULL, so a fixture writes exactly the
// columns its case needs.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "support/installation.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vurn::test {

// A catalogue row (WZLB): a material, or a category with leaf false.
struct Material {
    QString code = {};                        // WZBM
    std::optional<QString> name = {};         // WZMC
    std::optional<QString> spec = {};         // WZGG
    std::optional<QString> unit = {};         // DW
    std::optional<QString> measureUnit = {};  // JZDW
    std::optional<QString> brand = {};        // PP
    std::optional<QString> origin = {};       // CD
    std::optional<Money> factor = {};         // XS
    // Unset for the catalogue rows of older sets, which carry no leaf mark.
    std::optional<bool> leaf = true;          // MJ
    std::optional<int> level = {};            // JB
    std::optional<bool> disabled = {};        // SF
    Row more = {};                            // any other column
};

// A supplier (GYS), unit (LLDW), warehouse (CK) or payment kind (FKLB).
struct Partner {
    QString code = {};                      // BH
    QString name = {};                      // MC
    std::optional<QString> shortName = {};  // JC
    std::optional<bool> disabled = {};      // SF
    Row more = {};                          // any other column
};

// A voucher head by what it holds; the kind catalogue names the columns. A
// field the kind keeps no column for is left out, so one head can serve
// several kinds; an unset field is stored as NULL.
struct Head {
    std::optional<QString> number = {};       // BH (RBH)
    std::optional<QString> manualNumber = {};  // SBH
    std::optional<QDate> date = {};           // RQ
    std::optional<int> year = {};             // ZN
    std::optional<int> month = {};            // ZY
    std::optional<QString> partner = {};      // GBH, LBH, GYSBH
    std::optional<QString> warehouse = {};    // CBH, CKBH; a transfer's CCBH
    std::optional<QString> toWarehouse = {};  // a transfer's RCBH
    std::optional<QString> subKind = {};      // ZL
    std::optional<bool> posted = {};          // XZ (SHBIT of stocktake rows)
    std::optional<bool> reversed = {};        // CZ
    std::optional<bool> audited = {};         // SH, SHBIT of arrivals
    std::optional<QString> paymentKind = {};  // FKBH
    std::optional<Money> paid = {};           // FK
    Row more = {};                            // any other column
};

// A line of a material, its quantity and its amount (WZBM, SL, JE), and
// any other column.
Row materialLine(const QString& material, const Money& quantity, const Money& amount, const Row& more = {});

class SetBuilder {
public:
    explicit SetBuilder(const db::Connection& accountSet, const db::Connection* common = nullptr)
        : set_(&accountSet), common_(common) {}
    // Master rows in the common database alone, as before any account set.
    static SetBuilder commonOnly(const db::Connection& common) { return SetBuilder(nullptr, &common); }

    void material(const Material& m) const;
    // A category of the catalogue tree: not a leaf, its level, its code as
    // the sort key (FLM), the last two digits as its own number (BH) and the
    // tree node it hangs under (SJL).
    void category(const QString& code, const QString& name, int level, const Row& more = {}) const;
    void supplier(const Partner& p) const { partner(QStringLiteral("GYS"), p); }
    void unit(const Partner& p) const { partner(QStringLiteral("LLDW"), p); }
    void warehouse(const Partner& p) const { partner(QStringLiteral("CK"), p); }
    void paymentKind(const Partner& p) const { partner(QStringLiteral("FKLB"), p); }
    // A row of a master table, in the common database first when the
    // builder has it, then in the account set when it has that.
    void master(const QString& table, const Row& row) const;

    // A row of the account set's stock book (KC), as posting leaves it.
    void stock(const QString& material, const QString& warehouse, const Money& quantity, const Money& amount) const;

    // A voucher of the kind in the account set: the head's columns and each
    // line's. The kind's number column joins them: a line without it takes
    // the head's number. Returns the head's ID.
    // A kind without a line table (stocktake rows) takes its one line's
    // columns into the head.
    qint64 voucher(db::DocumentKind kind, const Row& head, const std::vector<Row>& lines = {}) const;
    qint64 voucher(db::DocumentKind kind, const Head& head, const std::vector<Row>& lines = {}) const;
    // Many vouchers of the kind at once, for a fixture of volume: the rows
    // voucher() writes for each, in a few prepared statements, without IDs.
    using HeadAndLines = std::pair<Head, std::vector<Row>>;
    void vouchers(db::DocumentKind kind, const std::vector<HeadAndLines>& list) const;

private:
    SetBuilder(const db::Connection* accountSet, const db::Connection* common) : set_(accountSet), common_(common) {}
    void partner(const QString& table, const Partner& p) const;

    const db::Connection* set_;
    const db::Connection* common_;
};

}  // namespace vurn::test
