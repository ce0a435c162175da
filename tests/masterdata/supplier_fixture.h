#pragma once
// Account set 1 entered, with a small catalogue in both databases, and
// readers of what the supplier tables hold, for the supplier tests on both
// engines.

#include "db/schema.h"
#include "masterdata/suppliers/supplier_store.h"
#include "support/installation.h"
#include "support/set_builder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace vurn::test {

class SupplierTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // Six active items, a category, a disabled item.
        const char* const items[][5] = {{"0101", "水泥", "P.O42.5", "吨", "海螺"}, {"0102", "黄沙", "中砂", "方", "本地"},
                                        {"0103", "石子", "5-25", "方", "本地"},     {"0104", "砖", "标准", "块", "红星"},
                                        {"0201", "螺纹钢", "Φ12", "吨", "首钢"},  {"0202", "圆钢", "Φ8", "吨", "鞍钢"}};
        for (const auto& i : items) material(i[0], i[1], i[2], i[3], i[4]);
        material("01", "建材", "", "", "", 0);
        material("0301", "旧料", "", "吨", "", 1, 1);
    }

    // A catalogue row in both databases (the editor looks codes up in the
    // common one; the lists name materials from the account set's copy).
    void material(const char* code, const char* name, const char* spec, const char* unit, const char* brand,
                  int item = 1, int disabled = 0) {
        SetBuilder(inst->dbs.AccountSetDatabase, &inst->dbs.CommonDatabase)
            .material({.code = u(code), .name = u(name), .spec = u(spec), .unit = u(unit), .measureUnit = u(unit),
                       .brand = u(brand), .origin = u("中国"), .leaf = item != 0, .disabled = disabled != 0});
    }

    // The supplier rows of a database, one text per row, ID left out.
    QStringList suppliers(const db::Connection& c) {
        db::Statement s(c, QStringLiteral("SELECT BH, MC, JC, DQ, ZJ, DZ, YB, DH, LXR, UIL, EMAIL, MO, HG, ZD, XYDJ, "
                                          "BEI, SF FROM GYS ORDER BY BH"));
        s.exec();
        QStringList out;
        while (s.next()) {
            QStringList cells;
            for (int i = 0; i < 17; ++i) cells << (i == 4 ? formatAmount(s.money(i)) : s.text(i));
            out << cells.join(u'|');
        }
        return out;
    }

    // A supplier's material rows: "GS|WZBM|DJ|SL|YS|BEI", sorted.
    QStringList materials(const QString& code) {
        db::Statement s(inst->dbs.AccountSetDatabase,
                        QStringLiteral("SELECT GS, WZBM, DJ, SL, YS, BEI, FK FROM GYS_WZ WHERE BH = ?"));
        s.exec({code});
        QStringList out;
        while (s.next())
            out << QStringList{s.text(0), s.text(1), formatPrice(s.money(2)), formatQuantity(s.money(3)), s.text(4),
                               s.text(5)}
                       .join(u'|');
        out.sort();
        return out;
    }

    qint64 count(const db::Connection& c, const char* sql) { return c.scalar(QString::fromUtf8(sql)).toLongLong(); }

    // The common row's ID of the supplier of that code, which an edit
    // replaces (0: none).
    qint64 supplierId(const QString& code) {
        return inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT ID FROM GYS WHERE BH = ?"), {code}).toLongLong();
    }
    // The entry as the entry window holds it to edit the stored supplier of its code.
    masterdata::SupplierEntry toEdit(masterdata::SupplierEntry e) {
        e.storedId = supplierId(e.code);
        return e;
    }

    // A supplier with two supplied materials (one more row without a code)
    // and one produced material.
    static masterdata::SupplierEntry sampleEntry(const QString& code = QStringLiteral("G001")) {
        masterdata::SupplierEntry e;
        e.code = code;
        e.name = QStringLiteral("华东建材有限公司");
        e.shortName = QStringLiteral("华东");
        e.region = QStringLiteral("上海");
        e.capital = QStringLiteral("500");
        e.phone = QStringLiteral("021-1234567");
        e.contact = QStringLiteral("王经理");
        e.web = QStringLiteral("https://huadong.example.com");
        e.email = QStringLiteral("sales@huadong.example.com");
        e.creditLevel = QStringLiteral("3");
        e.qualified = true;
        e.supplied = {{QStringLiteral("0101"), QStringLiteral("320.5"), QStringLiteral("10"), QStringLiteral("汽运"),
                       QStringLiteral("含税")},
                      {QStringLiteral("0102"), QString(), QString(), QString(), QString()},
                      {QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString()}};
        e.produced = {{QStringLiteral("0201"), QStringLiteral("4100"), QStringLiteral("2"), QString(), QString()}};
        return e;
    }
};

}  // namespace vurn::test
