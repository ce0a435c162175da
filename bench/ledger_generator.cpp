/*
 * Builds reproducible-shaped test data in three steps that run in order. fillCatalogue writes the
 * master tables and hands back the codes it wrote; planVouchers draws vouchers from those codes in
 * memory, without touching a database; writeVouchers stores such a plan and returns the new head
 * IDs. The steps share nothing but the returned catalogue, the plan and the caller's random
 * generator, so one plan can be written to several databases. Column and table names for vouchers
 * with lines come from the kind's posting rule, apart from a few fixed ones.
 */
#include "ledger_generator.h"

#include <QDate>

#include <optional>

namespace vurn::bench {

using ledger::PostingRule;
using ledger::VoucherKind;

namespace {

// The width is a minimum: code(7, 4) gives "0007", but code(12345, 4) keeps all five digits.
QString code(int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// Both bounds are inclusive and scaled by 10,000 to raw units, so 1 to 20 draws from 10000 to
// 200000. Widening to qint64 before multiplying keeps large bounds from overflowing int.
Money money(std::mt19937& rng, int low, int high) {
    return Money::fromRaw(std::uniform_int_distribution<qint64>(qint64(low) * 10000, qint64(high) * 10000)(rng));
}

// The partner column of a kind's head: supplier or unit.
QString partnerColumn(VoucherKind kind) {
    switch (kind) {
    case VoucherKind::StockIn:
    case VoucherKind::PurchaseReturn: return QStringLiteral("GBH");
    case VoucherKind::StockOut:
    case VoucherKind::ReturnToStock: return QStringLiteral("LBH");
    // An empty name tells writeVouchers to leave the partner out of the head.
    default: return QString();
    }
}

QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(u',');
}

}  // namespace

Catalogue fillCatalogue(db::Connection& c, const CatalogueSize& size) {
    Catalogue cat;
    db::Transaction tx(c);
    db::Statement item(c, QStringLiteral("INSERT INTO WZLB(WZBM, WZMC, WZGG, DW, JZDW, SJL, FLM, MJ, SF, DJ, XS, JB, BH) "
                                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    // A row carries its full code, its parent's full code in SJL and its own segment in BH. Item 3
    // of subcategory 2 under category 1 is "01020003", with parent "0102" and segment "0003". Only
    // leaves get a specification and a price.
    auto add = [&](const QString& wzbm, const QString& parent, int level, bool leaf, const QString& own) {
        item.exec({wzbm, QStringLiteral("物资") + wzbm, leaf ? QStringLiteral("规格%1").arg(wzbm.right(2)) : QString(),
                   QStringLiteral("吨"), QStringLiteral("吨"), parent, wzbm, db::Flag{leaf},
                   leaf ? Money::of("12.5") : Money(), Money::fromInt(1), level, own});
    };
    for (int t = 1; t <= size.topCategories; ++t) {
        const QString top = code(t, 2);
        add(top, QString(), 1, false, top);
        for (int s = 1; s <= size.subCategories; ++s) {
            const QString sub = top + code(s, 2);
            add(sub, top, 2, false, code(s, 2));
            for (int i = 1; i <= size.items; ++i) {
                const QString leaf = sub + code(i, 4);
                add(leaf, sub, 3, true, code(i, 4));
                cat.materials << leaf;
            }
        }
    }
    // Nested codes: a group's own code, then nine below it.
    auto nested = [](int i) {
        // Takes a zero-based index: 23 gives group 3, member 3, so "0303", while 20 gives the bare
        // group "03". Groups stay at two digits up to index 989.
        const int group = i / 10 + 1, member = i % 10;
        return member == 0 ? code(group, 2) : code(group, 2) + code(member, 2);
    };
    db::Statement supplier(c, QStringLiteral("INSERT INTO GYS(BH, MC, SF, HG) VALUES(?, ?, 0, 1)"));
    for (int i = 1; i <= size.suppliers; ++i) {
        cat.suppliers << (size.nestedPartnerCodes ? nested(i - 1) : QStringLiteral("G") + code(i, 4));
        supplier.exec({cat.suppliers.back(), QStringLiteral("供应商") + code(i, 4)});
    }
    db::Statement unit(c, QStringLiteral("INSERT INTO LLDW(BH, MC, SF, MJ, JB, SJL) VALUES(?, ?, 0, ?, ?, ?)"));
    for (int i = 1; i <= size.units; ++i) {
        const QString bh = size.nestedPartnerCodes ? nested(i - 1) : QStringLiteral("D") + code(i, 3);
        // A two-character code marks a group, which holds only while group numbers have two
        // digits.
        const bool top = !size.nestedPartnerCodes || bh.size() == 2;
        cat.units << bh;
        // Nested "01" gets MJ clear, level 1 and a null parent; "0103" gets MJ set, level 2 and
        // parent "01". Flat codes are all level 1 with MJ set.
        unit.exec({bh, QStringLiteral("领料单位") + code(i, 3), db::Flag{!size.nestedPartnerCodes || !top}, top ? 1 : 2,
                   top ? std::optional<QString>() : std::optional<QString>(bh.left(2))});
    }
    db::Statement warehouse(c, QStringLiteral("INSERT INTO CK(BH, MC, SF) VALUES(?, ?, 0)"));
    for (int i = 1; i <= size.warehouses; ++i) {
        cat.warehouses << code(i, 2);
        warehouse.exec({cat.warehouses.back(), QStringLiteral("仓库") + code(i, 2)});
    }
    tx.commit();
    return cat;
}

std::vector<GeneratedVoucher> planVouchers(const Catalogue& cat, VoucherKind kind, int count, int lines,
                                           const QString& prefix, std::mt19937& rng) {
    // The list must not be empty, or the remainder divides by zero. Each draw advances the shared
    // generator, so adding or reordering draws changes everything planned after it for the same
    // seed.
    auto pick = [&](const QStringList& list) { return list.at(int(rng() % unsigned(list.size()))); };
    const bool stocktake = kind == VoucherKind::Stocktake;
    std::vector<GeneratedVoucher> list;
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GeneratedVoucher v;
        v.number = prefix + code(i + 1, 6);
        v.month = i % 12 + 1;
        v.warehouse = pick(cat.warehouses);
        // Redraws until the two warehouses differ; the size test ends the loop when there is only
        // one to choose.
        do v.toWarehouse = pick(cat.warehouses);
        while (v.toWarehouse == v.warehouse && cat.warehouses.size() > 1);
        // Kinds without a partner column also get a unit here, which writeVouchers then ignores.
        v.partner = partnerColumn(kind) == QLatin1String("GBH") ? pick(cat.suppliers) : pick(cat.units);
        v.gain = rng() % 2 == 0;
        for (int l = 0; l < (stocktake ? 1 : lines); ++l) {
            const Money q = money(rng, 1, 20);
            // The amount is quantity times 12.5, the price fillCatalogue gives each leaf: 4 comes
            // to 50. The incoming side repeats quantity and amount, so an adjustment moves equal
            // value even when its materials differ.
            v.lines.push_back({pick(cat.materials), q, q.times(Money::of("12.5")), pick(cat.materials), q,
                               q.times(Money::of("12.5"))});
        }
        list.push_back(std::move(v));
    }
    return list;
}

std::vector<qint64> writeVouchers(db::Connection& c, VoucherKind kind, const std::vector<GeneratedVoucher>& vouchers,
                                  bool posted, int year) {
    // The kind must have a posting rule, as the result is dereferenced at once.
    const PostingRule& rule = *ledger::postingRule(kind);
    db::Transaction tx(c);
    // Read before any insert, so that higher IDs mark the new rows; an empty table gives 0.
    const qint64 lastBefore =
        c.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(rule.headTable)).toLongLong();
    if (!rule.hasLines()) {
        db::Statement row(c, QStringLiteral("INSERT INTO PYK(WZBM, CKBH, SL, JE, ZN, ZY, ZL, RQ, ZD, SHBIT) "
                                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const GeneratedVoucher& v : vouchers) {
            // Needs at least one line per voucher; further lines and the voucher number are not
            // stored.
            const GeneratedLine& l = v.lines.front();
            row.exec({l.material, v.warehouse, l.quantity, l.amount, year, v.month,
                      v.gain ? QStringLiteral("盘盈") : QStringLiteral("盘亏"), QDate(year, v.month, 15),
                      QStringLiteral("测试"), db::Flag{posted}});
        }
    } else {
        // Head: number, date, period, flag, the sides' warehouses and the partner.
        QStringList cols{rule.numberColumn, QStringLiteral("RQ"), QStringLiteral("ZN"), QStringLiteral("ZY"),
                         rule.flagColumn};
        // Sides may share a warehouse column, and an INSERT may name a column only once.
        for (const auto& s : rule.sides)
            if (!cols.contains(s.warehouseColumn)) cols << s.warehouseColumn;
        const QString partner = partnerColumn(kind);
        if (!partner.isEmpty()) cols << partner;
        db::Statement head(c, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                  .arg(rule.headTable, cols.join(u','), marks(int(cols.size()))));
        QStringList lineCols{QStringLiteral("BH")};
        for (const auto& s : rule.sides)
            for (const QString& col : {s.materialColumn, s.quantityColumn, s.amountColumn})
                if (!lineCols.contains(col)) lineCols << col;
        db::Statement line(c, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                  .arg(rule.lineTable, lineCols.join(u','), marks(int(lineCols.size()))));
        // With a second material column a line binds seven values, otherwise four. The count must
        // match lineCols, so the sides' quantity and amount columns have to be shared or separate
        // along with the material column.
        const bool twoMaterials = rule.sides.size() > 1 && rule.sides[1].materialColumn != rule.sides[0].materialColumn;
        for (const GeneratedVoucher& v : vouchers) {
            // Values follow the order of cols: the five fixed columns, the warehouses, then the
            // partner. Day 15 exists in every month.
            std::vector<db::Value> h{v.number, QDate(year, v.month, 15), year, v.month, db::Flag{posted}, v.warehouse};
            // Mirrors the duplicate check made when cols was built, so columns and values stay
            // equal in number.
            if (rule.sides.size() > 1 && rule.sides[1].warehouseColumn != rule.sides[0].warehouseColumn)
                h.push_back(v.toWarehouse);
            if (!partner.isEmpty()) h.push_back(v.partner);
            head.exec(h);
            for (const GeneratedLine& l : v.lines) {
                std::vector<db::Value> values{v.number, l.material, l.quantity, l.amount};
                if (twoMaterials) values.insert(values.end(), {l.inMaterial, l.inQuantity, l.inAmount});
                line.exec(values);
            }
        }
    }
    std::vector<qint64> ids;
    // Every head above the earlier maximum counts as new, so no other writer may add to this table
    // meanwhile. ID order matches the order of the plan as long as the database assigns rising
    // IDs.
    db::Statement read(c, QStringLiteral("SELECT ID FROM %1 WHERE ID > ? ORDER BY ID").arg(rule.headTable));
    read.exec({lastBefore});
    while (read.next()) ids.push_back(read.integer(0));
    tx.commit();
    return ids;
}

}  // namespace vurn::bench
