#pragma once
// Account set 12, started in January 2026 and entered by operator 张三, with
// materials in both catalogues and helpers that store plans as the entry
// form saves them.

#include "plans/plan_store.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/scripted_dialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace vurn::plans::test_plans {

using test::u8;

class PlanTest : public test::AccountSetTest {
protected:
    QString setCode() const override { return QStringLiteral("12"); }

    void SetUp() override {
        AccountSetTest::SetUp();
        if (HasFatalFailure()) return;
        inst->session.CurYear = QStringLiteral("2026");
        inst->session.CurMonth = QStringLiteral("1");
        inst->session.OperatorName = u8("张三");
        inst->session.CurSetName = u8("十二号账套");
        inst->session.BaseCurrency = u8("人民币");
        set().exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
        set().exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("1")});
        set().exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"), {QStringLiteral("2026"), QStringLiteral("1")});
        for (const char* year : {"2026", "2025"})
            set().exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QString::fromLatin1(year)});
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        material("0101003", "砂子", "中砂", "方");
        material("0101004", "石子", "5-25", "方");
        material("0101005", "红砖", "240", "块");
    }

    // The databases and session in use: the installation's, or the running
    // program's once a window test hands them over.
    db::Connection& set() { return dbs().AccountSetDatabase; }
    db::Connection& common() { return dbs().CommonDatabase; }
    virtual db::Databases& dbs() { return inst->dbs; }
    virtual Session& session() { return inst->session; }

    // A material in the common catalogue and the account set's copy, with
    // its conversion factor.
    void material(const char* code, const char* name, const char* spec, const char* unit, const char* factor = "1") {
        test::SetBuilder(set(), &common())
            .material({.code = u8(code), .name = u8(name), .spec = u8(spec), .unit = u8(unit), .measureUnit = u8(unit),
                       .brand = u8("首钢"), .origin = u8("唐山"), .factor = Money::of(factor), .disabled = false});
    }

    // A line of a code, a quantity and an amount.
    static PlanLine line(const char* code, const char* quantity, const char* amount) {
        PlanLine l;
        l.code = QString::fromUtf8(code);
        l.quantity = Money::of(quantity);
        l.amount = Money::of(amount);
        return l;
    }

    // Saves a new plan under a typed number; fails the test when refused.
    void savePlan(PlanKind kind, const QString& number, const std::vector<PlanLine>& lines, int year = 2026,
                  int month = 3) {
        PlanData p;
        p.number = number;
        p.numberTyped = true;
        p.projectName = u8("一号楼");
        p.date = QDate(2026, 1, 15);
        p.maker = u8("张三");
        p.year = year;
        p.month = month;
        p.lines = lines;
        const PlanResult r = SavePlan(set(), session(), kind, p);
        ASSERT_TRUE(r) << r.message.toStdString();
    }

    qint64 count(const QString& sql, std::initializer_list<db::Value> values = {}) {
        return set().scalar(sql, values).toLongLong();
    }

    // The stored lines of a plan as "code|quantity|amount", by code.
    QStringList storedLines(PlanKind kind, const QString& number) {
        QStringList out;
        db::Statement s(set(), QStringLiteral("SELECT WZBM, SL, JE FROM %1 WHERE BH = ? ORDER BY WZBM, ID")
                                   .arg(planKind(kind).lineTable));
        s.exec({number});
        while (s.next()) out << s.text(0) + u'|' + formatQuantity(s.money(1)) + u'|' + formatAmount(s.money(2));
        return out;
    }

    test::ScriptedDialogs dialogs;
};

}  // namespace vurn::plans::test_plans
