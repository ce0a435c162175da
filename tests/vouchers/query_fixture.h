#pragma once
// Stock-in vouchers of two periods for the query tests, in account set 1 at
// 2026-1. The range 2025-12-15 to 2026-01-31 holds three of them:
//   C1202601001  every column filled, supplier 华北物资, warehouse 一号库
//   J1202601002  no manual, arrival, contract or invoice number; its
//                supplier and warehouse rows are gone; dated on the end day
//   Z1202512001  of the former period, dated on the first day; its contract
//                number holds a quote, its invoice number % and _
// and two lie outside it, one on each side.
#include "common/list_fill.h"
#include "common/list_queries.h"

#include "support/installation.h"
#include "support/set_builder.h"

#include <gtest/gtest.h>

namespace vurn::vouchers {

class QueryTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        const test::SetBuilder rows(inst->dbs.AccountSetDatabase);
        rows.supplier({.code = "G01", .name = "华北物资"});
        rows.supplier({.code = "G02", .name = "东方建材"});
        rows.warehouse({.code = "1", .name = "一号库"});
        rows.warehouse({.code = "2", .name = "二号库"});
        auto head = [&](const char* number, const char* kind, const char* supplier, const char* warehouse,
                        QDate date, qint64 year, qint64 month, test::Row more) {
            more.insert({{"BH", number}, {"ZL", kind}, {"GBH", supplier}, {"CBH", warehouse}, {"RQ", date},
                         {"ZN", year}, {"ZY", month}, {"XZ", db::Flag{}}, {"CZ", db::Flag{}}});
            rows.voucher(db::DocumentKind::StockIn, more);
        };
        head("C1202601001", "采购入库", "G01", "1", QDate(2026, 1, 10), 2026, 1,
             {{"SBH", "S-100"}, {"DBH", "D01"}, {"HTH", "HT-7"}, {"FPH", "FP-9"}});
        head("J1202601002", "甲方供货", "G99", "9", QDate(2026, 1, 31), 2026, 1, {});
        head("Z1202512001", "暂估入库", "G02", "2", QDate(2025, 12, 15), 2025, 12,
             {{"SBH", "s-200"}, {"DBH", "D02"}, {"HTH", "O'Neil"}, {"FPH", "50%_off"}});
        head("C1202602001", "采购入库", "G01", "1", QDate(2026, 2, 1), 2026, 2,
             {{"SBH", "S-100"}, {"DBH", "D01"}, {"HTH", "HT-7"}, {"FPH", "FP-9"}});
        head("D1202512002", "调拨入库", "G01", "1", QDate(2025, 12, 14), 2025, 12,
             {{"SBH", "S-100"}, {"DBH", "D01"}, {"HTH", "HT-7"}, {"FPH", "FP-9"}});
    }

    static QStringList numbers(const std::vector<const char*>& list) {
        QStringList out;
        for (const char* n : list) out << QString::fromUtf8(n);
        return out;
    }

    // The numbers the stock-in list shows for a selection, in its order.
    QStringList listed(const common::HeadSelection& selection) {
        QStringList numbers;
        const auto query = common::voucherListQuery(common::VoucherKind::StockIn, inst->session, selection);
        for (const platform::ListLine& l : common::readListLines(common::ListKind::StockIn, inst->dbs, query))
            numbers << l.text(0);
        return numbers;
    }
};

}  // namespace vurn::vouchers
