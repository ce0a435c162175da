// The login window takes the built-in operator's password whatever its
// length, as typed key by key.
#include "start/FrmZT.h"
#include "start/MDIFrmMAIN.h"
#include "start/command_registry.h"
#include "start/login.h"

#include "program_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;
using vurn::test::Installation;
using vurn::test::ScopedEnv;
using vurn::test::systemFile;

namespace {

// Runs the login window against a complete installation of each engine: SetUp() writes what a
// first run leaves behind and registers an account set, and the test then logs in through the
// window's own fields.
class LoginPasswordWindowTest : public ::testing::TestWithParam<db::Engine>, public test::ProgramFixture {
protected:
    // The installation comes first: it points VURNMAT_HOME at its folder, where the skin and the
    // system file are then found.
    void SetUp() override {
        inst_ = std::make_unique<Installation>(GetParam());
        test::copySkins(inst_->folder.path(), {QStringLiteral("green.vzk")});
        systemFile().exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                                         "VALUES(0, 'x', 0, 'a', 'b', 'c', 0, 1, 0, 'green.vzk')"));
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {db::Flag{inst_->server()}});
        program.session.ServerName = inst_->session.ServerName;
        program.session.ServerUser = inst_->session.ServerUser;
        auto* main = new MDIFrmMAIN(program);
        main->show();
        main->setEnabled(false);
        // Installation makes the database for code 1 but does not register it; without this row
        // the window would have no account set to offer.
        inst_->dbs.CommonDatabase.exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)"),
                                       {1, QStringLiteral("工地"), QStringLiteral("人民币"), Money::fromInt(1)});
    }
    void TearDown() override {
        test::deleteAllWindows();
        Commands().clear();
        program.dbs = db::Databases{};
        // Comes last, because it drops the databases and removes the folder, which the windows and
        // program.dbs must have let go of by then.
        inst_.reset();
    }

    // Types the password key by key, as a user does, and presses "&Y 确 认".
    void typeAndConfirm(FrmZT* w, const QString& operatorName, const QString& password) {
        w->Combo1(0)->setCurrentText(operatorName);
        w->Text1->clear();
        QTest::keyClicks(w->Text1, password);
        QTest::mouseClick(w->ImageButton1(1), Qt::LeftButton);
        test::flushDeletes();
    }

    std::unique_ptr<Installation> inst_;
    // Set before SetUp() and the window, so the built-in operator is made with this password
    // instead of the default one.
    ScopedEnv password_{kSystemPasswordVariable, QByteArray("Twelve-Chars")};
};

// The absence of a message alone would not prove a login, so the test also expects the window
// gone, the main window enabled and the operator's name in the session.
TEST_P(LoginPasswordWindowTest, ATwelveCharacterBuiltInPasswordIsTypedAndAccepted) {
    QPointer<FrmZT> w = ShowLoginWindow(program);
    ASSERT_FALSE(w.isNull());
    typeAndConfirm(w, kSystemOperatorName, QStringLiteral("Twelve-Chars"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(program.mainWindow->isEnabled());
    EXPECT_EQ(program.session.OperatorName, kSystemOperatorName);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginPasswordWindowTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
