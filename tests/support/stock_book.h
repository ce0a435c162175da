#pragma once
// The stock book as the tests read it: the one reader of KC for every test.
// (The negative-stock setting it is read against is set in installation.h.)

#include "db/connection.h"
#include "ledger/stock_effect.h"
#include "support/installation.h"

#include <QStringList>

#include <map>

namespace vurn::test {

// The stock book (KC): every row by material and warehouse.
using StockBook = std::map<ledger::StockKey, ledger::StockValues>;
StockBook stockBook(const db::Connection& accountSet);

// The book as text rows "material|warehouse|quantity|amount", by material
// and warehouse; quantity with four decimals, the amount with amountDecimals.
QStringList stockBookRows(const StockBook& book, int amountDecimals = 2);

// One row of the book, when it exists.
std::optional<ledger::StockValues> stockRow(const db::Connection& accountSet, const QString& material,
                                            const QString& warehouse);

}  // namespace vurn::test
