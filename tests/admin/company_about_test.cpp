// The company data and the about box.
#include "admin/FrmXTCS.h"
#include "admin/frmAbout.h"
#include "admin/operation_log_print.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using admin::FrmXTCS;

namespace {

// Drives the company-data window and the about box with a user's clicks and keys, then checks the
// GSZL rows, the dialog results and the texts shown. The fixture reads and adds rows straight
// through the account-set connection, so what a window saved is judged without that window. The
// company tests run once for each engine that test::engines() gives, while the about box needs no
// database and is a plain test. The scripted dialogs record every message until they are cleared,
// so a looping test clears them between cases.
class CompanyTest : public test::AccountSetTest {
protected:
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    QStringList rows() {
        QStringList out;
        // The columns stand in the order of the window's boxes, so a row joined with bars can be
        // compared directly with the typed string.
        db::Statement st(set(), QStringLiteral("SELECT MC, JC, FR, DH, DZ, ZH, SH, EMAIL, UIL FROM GSZL ORDER BY ID"));
        st.exec();
        while (st.next()) {
            QStringList row;
            for (int i = 0; i < 9; ++i) row << st.text(i);
            out << row.join(u'|');
        }
        return out;
    }
    void addRow(const QString& name) {
        set().exec(QStringLiteral("INSERT INTO GSZL(MC,FR,JC,DZ,DH,ZH,SH,EMAIL,UIL) VALUES(?,'','','','','','','','')"), {name});
    }
    test::ScriptedDialogs dialogs;
};

TEST_P(CompanyTest, SavingUpdatesTheRowsOrAddsOne) {
    struct Case {
        const char* name;
        QStringList before;  // names of the rows there
        QString shownName;
        QStringList after;
    };
    // The two leading blanks matter: the row must keep them as typed, while CompanyName must
    // return the name without them.
    const QString typed = QStringLiteral("  华北建筑  |简称|法人|电话|地址|账号|税号|a@b.cn|www.b.cn");
    const Case cases[] = {
        {"a started set's empty row", {""}, "", {typed}},
        {"no row at all", {}, "", {typed}},
        {"two rows: the last shows, both take the values", {"甲", "乙"}, "乙", {typed, typed}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set up the installation for the first case; later cases
        // replace it by hand, and the last one is torn down by the framework.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        for (const QString& n : c.before) addRow(n);
        FrmXTCS w(inst->session, inst->dbs);
        w.show();
        EXPECT_EQ(w.TB1(0)->text(), c.shownName);
        const QStringList values = typed.split(u'|');
        // Boxes in the window's order: MC JC FR DH DZ ZH SH EMAIL UIL.
        for (int i = 0; i < 9; ++i) w.TB1(i)->setText(values[i]);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.texts(), QStringList{admin::kCompanySavedText});
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // Prints show the name trimmed.
        EXPECT_EQ(admin::CompanyName(set()), "华北建筑");
        dialogs.clear();
    }
}

TEST_P(CompanyTest, QuitLeavesTheRowAndAnEmptyNameIsSaved) {
    addRow(QStringLiteral("原名"));
    {
        FrmXTCS w(inst->session, inst->dbs);
        w.show();
        w.TB1(0)->setText("新名");
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(admin::CompanyName(set()), "原名");
    FrmXTCS w(inst->session, inst->dbs);
    w.show();
    // Qt reports a focus widget only for the active window, so the window is activated before the
    // shortcut is tried.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.TB1(6));
    w.TB1(0)->clear();
    // This button saves as Ctrl+S does, and an empty name replaces the old one without any
    // refusal.
    test::click(w.ImageButton1(1));
    EXPECT_EQ(admin::CompanyName(set()), "");
    // A name as long as its column: the box takes no more.
    EXPECT_EQ(w.TB1(0)->maxLength(), 200);
}

INSTANTIATE_TEST_SUITE_P(Engines, CompanyTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

TEST(AboutBox, ShowsTheTitleAndOurOwnSystemInformation) {
    test::ScriptedDialogs dialogs;
    admin::frmAbout w(QStringLiteral("green.vzk"));
    w.show();
    EXPECT_EQ(w.windowTitle(), "关于 Ketro软件—Kelvara6.5");
    EXPECT_EQ(w.lblTitle->text(), "Ketro软件—Kelvara6.5");
    QString shown;
    // The handler is given before the click because the click does not return until the modal
    // window is closed. Returning Rejected closes it.
    dialogs.onModal([&](QDialog* d) {
        auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        // EXPECT_NE goes on after a failure, so the next line still has to guard the pointer.
        EXPECT_NE(text, nullptr);
        if (text) shown = text->toPlainText();
        EXPECT_EQ(d->windowTitle(), admin::kSystemInformationCaption);
        return int(QDialog::Rejected);
    });
    test::click(w.cmdSysInfo);
    EXPECT_TRUE(shown.contains(QString::fromLatin1(qVersion()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QSysInfo::kernelType())) << shown.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(dialogs.messages().empty());
    // Only Ctrl+Q, and Ctrl alone.
    QTest::keyClick(&w, Qt::Key_Q);
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
