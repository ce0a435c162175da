#pragma once
// A logged-in main window over an embedded installation: a program folder of
// its own, the system file as common database, account set 1 with its own
// file, one operator with chosen rights, the login done by CompleteLogin and
// the menus set as the login sets them. Every window a menu item names is
// registered with a fake opener that records what the log held when it ran.

#include "accountsets/commands.h"
#include "common/password.h"
#include "db/schema.h"
#include "platform/commands.h"
#include "start/FrmAADH.h"
#include "start/login.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_commands.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vurn::test {

struct OpenedWindow {
    QString windowClass;
    QStringList logAtOpen;  // the log's actions when the window opened, oldest first
};

class MainWindowFixture : public ::testing::Test {
protected:

    void SetUp() override {
        Commands().clear();
        program.session.DbKind = QStringLiteral("0");
        const QString failure = db::OpenCommonJet(program.session, program.dbs);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        db::Connection set = db::Connection::openSqlite(db::AccountSetFilePath(QStringLiteral("1")), true);
        db::createAccountSetSchema(set);
        common().exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)"),
                      {1, QStringLiteral("测试 账套"), QStringLiteral("人民币"), Money::fromInt(1)});
        program.endProgram = [this](int code) { endCodes.push_back(code); };
    }

    void TearDown() override {
        window.reset();
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) left << w;
        for (const QPointer<QWidget>& w : left) delete w.data();
        Commands().clear();
    }

    const db::Connection& common() { return program.dbs.CommonDatabase; }

    // Registers a recording opener for every window class the menus name
    // (except those listed), in place of the program's windows.
    // The backup opens no window: the account-set windows' own command
    // (question, log row, backup, message) runs under the item's name.
    void registerWindows(const QStringList& except = {}) {
        for (const start::MenuEntry& e : start::MenuTable()) {
            if (e.window.isEmpty() || e.window == QLatin1String("FrmZT") || except.contains(e.window)) continue;
            // Several items may open one window; it is registered once.
            if (Commands().has(e.window)) continue;
            registerWindow(e.window);
        }
        accountsets::RegisterAccountSetCommands(accountSetCommands);
        registerWindow("SJBF", [this](Program& p, const Opening& o) { accountSetCommands.open("SJBF", p, o); });
    }
    void registerWindow(const QString& cls, WindowOpener extra = {}) {
        Commands().add(cls, [this, cls, extra](Program& p, const Opening& o) {
            opened.push_back({cls, logActions()});
            if (extra) extra(p, o);
        });
    }
    // Logs operator 张三 with these rights into set 1, started (period
    // 2024-3) or not, and sets the menus as the login does.
    void login(const Rights& rights, bool started) {
        common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("1"), QStringLiteral("张三"), HashPassword(QStringLiteral("Geheim-1")),
                       db::Flag{rights.JBXX}, db::Flag{rights.FGFGL}, db::Flag{rights.JHGL}, db::Flag{rights.WZRK},
                       db::Flag{rights.WOUT}, db::Flag{rights.XXCX}, db::Flag{rights.TJBB}, db::Flag{rights.XTGL}});
        if (started) {
            db::Connection set = db::Connection::openSqlite(db::AccountSetFilePath(QStringLiteral("1")));
            set.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2024")});
            set.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("3")});
            set.exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"), {QStringLiteral("2024"), QStringLiteral("1")});
        }
        const start::LoginResult r =
            start::CompleteLogin(program.session, program.dbs, QStringLiteral("张三"), QStringLiteral("1 测试 账套"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        ASSERT_EQ(r.started, started);
        window = std::make_unique<start::MDIFrmMAIN>(program);
        window->applyMenuStates(start::MenuStatesAfterLogin(r.rights, r.started, window->menuStates()));
        window->refreshStatusBar();
        window->show();
    }

    // The actions of the log, oldest first.
    QStringList logActions() {
        QStringList out;
        db::Statement st(program.dbs.AccountSetDatabase, QStringLiteral("SELECT MC FROM DLOGO ORDER BY rowid"));
        st.exec();
        while (st.next()) out << st.text(0);
        return out;
    }
    QStringList logOperators() {
        QStringList out;
        db::Statement st(program.dbs.AccountSetDatabase, QStringLiteral("SELECT CZY FROM DLOGO ORDER BY rowid"));
        st.exec();
        while (st.next()) out << st.text(0);
        return out;
    }
    QStringList openedClasses() const {
        QStringList out;
        for (const OpenedWindow& w : opened) out << w.windowClass;
        return out;
    }

    ProgramFolderScope folder;
    ScriptedDialogs dialogs;
    Program program;
    std::unique_ptr<start::MDIFrmMAIN> window;
    std::vector<OpenedWindow> opened;
    std::vector<int> endCodes;
    CommandRegistry accountSetCommands;
};

}  // namespace vurn::test
