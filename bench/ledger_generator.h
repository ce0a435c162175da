#pragma once
// Fills an account set, on either engine, with a realistic catalogue and
// vouchers of every kind that touches stock, for the benchmarks.

#include "db/connection.h"
#include "ledger/posting_rules.h"

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace vurn::bench {

struct CatalogueSize {
    int topCategories = 10;
    int subCategories = 10;  // under each top category
    int items = 50;          // under each subcategory: 5,000 materials in all
    int suppliers = 200;
    int units = 50;
    int warehouses = 10;
    // Partner codes in two levels, ten to a group ("01", "0101" ... "0109"),
    // so that a code is the prefix of others; otherwise flat "G0001", "D001".
    bool nestedPartnerCodes = false;
};

struct Catalogue {
    QStringList materials;  // item codes (the tree's leaves)
    QStringList suppliers;
    QStringList units;
    QStringList warehouses;
};

// Writes the three-level material tree, the suppliers, the requisitioning
// units and the warehouses into the account set's master tables.
Catalogue fillCatalogue(db::Connection& c, const CatalogueSize& size = {});

struct GeneratedLine {
    QString material;
    Money quantity;
    Money amount;
    // The incoming side of an adjustment.
    QString inMaterial;
    Money inQuantity;
    Money inAmount;
};

struct GeneratedVoucher {
    QString number;
    int month = 1;
    QString warehouse;
    QString toWarehouse;  // transfers
    QString partner;      // supplier or unit
    bool gain = true;     // stocktake rows
    std::vector<GeneratedLine> lines;
};

// `count` vouchers of a kind with `lines` lines each (a stocktake row has
// one), spread over the twelve months, numbered prefix + serial.
std::vector<GeneratedVoucher> planVouchers(const Catalogue& cat, ledger::VoucherKind kind, int count, int lines,
                                           const QString& prefix, std::mt19937& rng);

// Writes them in one transaction, unposted or already posted, in the given
// year; returns their IDs in order.
std::vector<qint64> writeVouchers(db::Connection& c, ledger::VoucherKind kind,
                                  const std::vector<GeneratedVoucher>& vouchers, bool posted = false, int year = 2026);

}  // namespace vurn::bench
