/*
 * Reprices the issue lines that empty a warehouse of a material, in place and in two passes. The
 * first counts the lines of each code, the second reads the stock of codes with a single line.
 */
#include "vouchers/stockout/whole_stock.h"

#include "common/text.h"
#include "common/line_arithmetic.h"

#include <QHash>

namespace vurn::vouchers {

namespace whole_stock {

const QString kCode = QStringLiteral("WZBM");
const QString kQuantity = QStringLiteral("SL");
const QString kPrice = QStringLiteral("DJ");
const QString kAmount = QStringLiteral("JE");

}  // namespace whole_stock

void issueWholeStock(const db::Connection& accountSet, const QString& warehouse, std::vector<Fields>& lines) {
    using namespace whole_stock;
    QHash<QString, int> linesOf;
    for (const Fields& l : lines) {
        const QString code = textOf(l, kCode);
        if (!common::trimBlanks(code).isEmpty()) ++linesOf[code];
    }
    db::Statement stock(accountSet, QStringLiteral("SELECT KSL, KJE FROM KC WHERE WZBM = ? AND CKBH = ?"));
    for (Fields& l : lines) {
        const QString code = textOf(l, kCode);
        const Money quantity = moneyOf(l, kQuantity);
        // With 5 in stock and lines of 2 and 3, neither takes the whole amount. A blank code was
        // not counted, so it yields 0 and is skipped too.
        if (linesOf.value(code) != 1 || quantity <= Money()) continue;
        stock.exec({code, warehouse});
        Money held, amount;
        // A material may have several stock rows in the warehouse, so their sums are compared.
        while (stock.next()) {
            held += stock.money(0);
            amount += stock.money(1);
        }
        if (held != quantity) continue;
        const std::optional<Money> price = common::linePrice(amount, quantity);
        // Without a price the line keeps both old figures, so amount and price change together.
        if (!price) continue;
        l[kAmount] = amount;
        l[kPrice] = *price;
    }
}

}  // namespace vurn::vouchers
