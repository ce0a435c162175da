#pragma once
// The catalogue windows over an account set "1" whose ZT row holds the code
// lengths by level, with the company "华北建工"; dialogs are scripted.
// Helpers put rows into both databases and read them back for comparison.

#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/catalogue/FrmLBADD.h"
#include "masterdata/catalogue/FrmLBMXADD.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vurn::test {

// Lists compared as readable text.
inline std::string lines(const QStringList& l) { return l.join(u'\n').toStdString(); }

class CatalogueTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        insertRow(common(), db::DatabaseKind::Common, QStringLiteral("ZT"), {{"BH", 1}, {"MC", "测试账套"}});
        setLengths({2, 3, 3, 3, 3, 3, 3, 3});
        insertRow(copy(), db::DatabaseKind::AccountSet, QStringLiteral("GSZL"), {{"MC", " 华北建工 "}});
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstallationTest::TearDown();
    }

    const db::Connection& common() { return inst->dbs.CommonDatabase; }
    const db::Connection& copy() { return inst->dbs.AccountSetDatabase; }

    void setLengths(const std::vector<int>& lengths) {
        for (std::size_t i = 0; i < lengths.size(); ++i)
            common().exec(QStringLiteral("UPDATE ZT SET BM%1=? WHERE BH=1").arg(i + 1), {lengths[i]});
    }

    // A category or item row, the same in both databases (the copy's IDs
    // run apart from the common ones: a spare row goes first there).
    void category(const char* code, const char* bh, const char* name, const char* parent, int level, int sf = 0) {
        both({.code = code, .name = name, .leaf = false, .level = level, .disabled = sf != 0,
              .more = {{"FLM", code}, {"BH", bh}, {"SJL", parent}, {"HG", 1}, {"ZD", 1}}});
    }
    void item(const char* code, const char* name, const char* parent, int level, int sf = 0, int hg = 0, int zd = 0) {
        both({.code = code, .name = name, .spec = "规格", .unit = "吨", .brand = "首钢", .origin = "唐山",
              .factor = Money::of("1"), .leaf = true, .level = level, .disabled = sf != 0,
              .more = {{"FLM", code}, {"BH", code}, {"SJL", parent}, {"HG", hg}, {"ZD", zd}, {"DJ", Money::of("3.5")}}});
    }
    void both(const Material& m) {
        if (!spareCopyRow_) {
            SetBuilder(copy()).material({.code = kSpare, .leaf = false});
            spareCopyRow_ = true;
        }
        SetBuilder(copy(), &common()).material(m);
    }

    // A row only the copy holds, so the copy's IDs differ from the common ones.
    static constexpr const char* kSpare = "~spare";

    // Every row of WZLB but the spare as "WZBM|BH|FLM|SJL|JB|MJ|WZMC|SF|HG|ZD|DJ|XS|MAXSL|MINSL|WZGG|DW|JZDW|CD|PP", by code.
    QStringList rows(const db::Connection& c) {
        QStringList out;
        db::Statement s(c, QStringLiteral("SELECT WZBM, BH, FLM, SJL, JB, MJ, WZMC, SF, HG, ZD, DJ, XS, MAXSL, MINSL, "
                                          "WZGG, DW, JZDW, CD, PP FROM WZLB WHERE WZBM<>? ORDER BY WZBM"));
        s.readAsMoney({QStringLiteral("DJ"), QStringLiteral("XS"), QStringLiteral("MAXSL"), QStringLiteral("MINSL")});
        s.exec({kSpare});
        while (s.next()) {
            QStringList f;
            for (int i = 0; i < s.columnCount(); ++i) f << s.text(i);
            out << f.join(u'|');
        }
        return out;
    }
    QString field(const db::Connection& c, const QString& column, const QString& code) {
        return c.scalar(QStringLiteral("SELECT %1 FROM WZLB WHERE WZBM=?").arg(column), {code}).toString();
    }

    // The codes the catalogue list shows, in order.
    static QStringList listedCodes(const masterdata::FrmLB& w) {
        QStringList out;
        for (int i = 1; i <= w.LV1->lineCount(); ++i) out << w.LV1->text(i, masterdata::ItemCode);
        return out;
    }
    static int lineOf(const masterdata::FrmLB& w, const QString& code) {
        for (int i = 1; i <= w.LV1->lineCount(); ++i)
            if (w.LV1->text(i, masterdata::ItemCode) == code) return i;
        return 0;
    }
    // Clicks a node as the user does: select it and let the click refill the list.
    static void clickNode(masterdata::FrmLB& w, const QString& key) {
        ASSERT_TRUE(w.TV1->selectNode(key)) << key.toStdString();
        emit w.TV1->nodeClicked(key);
    }
    // The centre of a line's code cell in the list's viewport.
    static QPoint linePoint(const masterdata::FrmLB& w, int line) {
        return w.LV1->visualRect(w.LV1->model()->index(line - 1, masterdata::ItemCode)).center();
    }


    // The next modal window, shown, handled by `handle` (as its class),
    // then closed: the result of the window.
    template <typename W>
    void expectModal(std::function<void(W&)> handle) {
        dialogs.onModal([handle](QDialog* d) {
            auto* w = qobject_cast<W*>(d);
            EXPECT_NE(w, nullptr) << d->metaObject()->className();
            if (!w) return int(QDialog::Rejected);
            d->show();
            handle(*w);
            const int result = d->result();
            d->hide();
            return result;
        });
    }

    ScriptedDialogs dialogs;

private:
    bool spareCopyRow_ = false;
};

}  // namespace vurn::test
