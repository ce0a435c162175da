#pragma once
// The stock book and the negative-stock setting as the voucher tests read and
// set them.

#include "db/connection.h"

#include <QStringList>

namespace vurn::test {

// The stock book (KC) as text rows "material|warehouse|quantity|amount", by
// material and warehouse; quantity with four decimals, the amount with
// amountDecimals.
QStringList stockBook(const db::Connection& accountSet, int amountDecimals = 2);

// The account set's row in ZT of the common database, made when missing,
// with negative stock forbidden (or allowed); name is the set's name when made.
void forbidNegativeStock(const db::Connection& common, int setCode = 1, bool forbid = true,
                         const QString& name = QString::fromUtf8("测试账套"));

}  // namespace vurn::test
