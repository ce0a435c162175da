#pragma once
// The ground of the place windows' tests: both engines, account set 1 with
// its tables, the scripted dialogs, and a look at a row in both databases.

#include "db/schema.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace vurn::test {

class PlaceTest : public AccountSetTest {
protected:
    void TearDown() override {
        EXPECT_EQ(modalsRun_, modalsQueued_) << "a window the test meant to drive never opened";
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget* w : widgets) {
            if (qobject_cast<QDialog*>(w)) w->deleteLater();
        }
        InstallationTest::TearDown();
    }
    const db::Connection& common() { return inst->dbs.CommonDatabase; }
    const db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    // A master row in both databases.
    void both(const QString& table, const Row& row) {
        SetBuilder(set(), &common()).master(table, row);
    }
    // The first column of the first row in each database: {common, copy};
    // "-" where there is no row.
    std::pair<QString, QString> inBoth(const QString& sql, std::initializer_list<db::Value> values) {
        const QVariant a = common().scalar(sql, values);
        const QVariant b = set().scalar(sql, values);
        return {a.isValid() ? a.toString() : QStringLiteral("-"), b.isValid() ? b.toString() : QStringLiteral("-")};
    }
    int count(const db::Connection& c, const QString& table) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // The next modal window of class W is handed to f; its result is the window's.
    template <typename W>
    void onModal(std::function<void(W&)> f) {
        ++modalsQueued_;
        dialogs.onModal([this, f](QDialog* d) {
            ++modalsRun_;
            W* w = qobject_cast<W*>(d);
            EXPECT_NE(w, nullptr) << d->metaObject()->className();
            if (w) f(*w);
            return d->result();
        });
    }

    ScriptedDialogs dialogs;

private:
    int modalsQueued_ = 0;
    int modalsRun_ = 0;
};

}  // namespace vurn::test
