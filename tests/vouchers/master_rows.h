#pragma once
// Materials, suppliers and warehouses for voucher window tests, written into
// the common database and copied into the account set as the login does.
#include "common/entry_grid.h"
#include "masterdata/pickers/material_placement.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/scripted_dialogs.h"
#include "support/stock_book.h"
#include "support/voucher_builder.h"
#include "vouchers/entry_window.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vurn::vouchers::test_rows {

inline void material(test::Installation& inst, const char* code, const char* name, const char* spec,
                     const char* unit) {
    test::SetBuilder(inst.dbs.AccountSetDatabase, &inst.dbs.CommonDatabase)
        .material({.code = test::u(code), .name = test::u(name), .spec = test::u(spec), .unit = test::u(unit),
                   .brand = QString(), .origin = QString(), .disabled = false});
}

// Which master list a partner row belongs to.
enum class Master { Supplier, Unit, Warehouse };

// A supplier, unit or warehouse, in use.
inline void partner(test::Installation& inst, Master list, const char* code, const char* name) {
    const test::SetBuilder rows(inst.dbs.AccountSetDatabase, &inst.dbs.CommonDatabase);
    const test::Partner p{.code = test::u(code), .name = test::u(name), .disabled = false};
    switch (list) {
    case Master::Supplier: rows.supplier(p); break;
    case Master::Unit: rows.unit(p); break;
    case Master::Warehouse: rows.warehouse(p); break;
    }
}

// Account set 1 entered in January 2026 by operator 张三, with helpers for
// the master rows its vouchers name.
class VoucherWindowTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (HasFatalFailure()) return;
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        inst->session.OperatorName = QString::fromUtf8("张三");
    }
    void material(const char* code, const char* name, const char* spec = "", const char* unit = "吨") {
        test_rows::material(*inst, code, name, spec, unit);
    }
    using Master = test_rows::Master;
    void partner(Master list, const char* code, const char* name) { test_rows::partner(*inst, list, code, name); }
    // A material as the picker places it in the window's mode, at the grid's
    // last row; the grid then has room for the next one.
    void placePicked(common::EntryGrid& g, masterdata::MaterialRequest request, const char* code, const char* name) {
        g.setCurrent(g.rows() - 1, 3);
        const int rows = g.rows();
        const common::CatalogueMaterial m{QString::fromUtf8(code), QString::fromUtf8(name), {}, {}, {}, {}};
        ASSERT_EQ(masterdata::placePickedMaterials(inst->dbs.AccountSetDatabase, request, {m}, g, QString()), 1);
        g.placementDone();
        ASSERT_EQ(g.rows(), rows + 1);
    }
    // What most stock-in tests name: materials 0101001 螺纹钢 and 0101002 水泥,
    // supplier 01 华北物资 and warehouse 01 一号库.
    void stockInMasters() {
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Warehouse, "01", "一号库");
    }

    // Account set 1's row in the common database, forbidding negative stock.
    void forbidNegativeStock() {
        test::forbidNegativeStock(inst->dbs.CommonDatabase);
    }

    // The stock book as text rows: material, warehouse, quantity, amount
    // with that many decimals.
    QStringList bookRows(int amountDecimals = 2) const {
        return test::stockBookRows(test::stockBook(inst->dbs.AccountSetDatabase), amountDecimals);
    }

    // Types into the grid's floating editor, key by key, over what it holds.
    static void type(common::EntryGrid& g, const QString& text) {
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_Backspace);
        for (const QChar ch : text) QTest::keyClick(g.editor(), char(ch.unicode()));
    }
    static void typeCell(common::EntryGrid& g, int row, int col, const char* text) {
        g.setCurrent(row, col);
        type(g, QString::fromLatin1(text));
    }
};

// One case of an entry window's save checks: what the window holds, the
// answers given, the messages shown in their order, and whether the voucher
// is stored.
template <class Window>
struct SaveCase {
    const char* name;
    std::function<void(Window&)> setUp;
    std::vector<platform::Answer> answers;
    QStringList texts;
    bool stored;
};

// Runs each case in a window of its own: its set-up and answers, then save.
// A stored voucher leaves the window browsing it, a refused one adding; after
// shows what else a kind expects of the case.
template <class Window, std::size_t N>
void runSaveCases(const SaveCase<Window> (&cases)[N], test::ScriptedDialogs& dialogs,
                  const std::function<std::unique_ptr<Window>()>& open, const std::function<void(Window&)>& save,
                  const std::function<qint64()>& storedCount,
                  const std::function<void(Window&, const SaveCase<Window>&)>& after = {}) {
    for (const SaveCase<Window>& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        auto w = open();
        c.setUp(*w);
        for (platform::Answer a : c.answers) dialogs.answer(a);
        save(*w);
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(w->state(), c.stored ? EntryState::Browse : EntryState::Add);
        EXPECT_EQ(storedCount(), c.stored ? 1 : 0);
        if (after) after(*w, c);
    }
}

// Saves with Ctrl+S in the number box.
template <class Window>
void ctrlS(Window& w) {
    QTest::keyClick(w.TB1(1), Qt::Key_S, Qt::ControlModifier);
}

}  // namespace vurn::vouchers::test_rows
