// What the account-set windows store is held to the width of its column, so
// both engines store the same text; the exchange factor must be above zero;
// the password boxes show "*"; the wizard's bar marks the page that shows,
// also when a refusal moves there.

#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "accountsets/creation.h"
#include "accountsets/wizard.h"
#include "sets.h"
#include "common/operation_log.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

const QDate kWizardDay(2026, 3, 5);

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The character a password box shows for each typed one.
QChar passwordMark(QLineEdit* box) {
    box->ensurePolished();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    return QChar(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, box));
}

class InputLimitsTest : public test::InstallationTest {
protected:
    test::ScriptedDialogs dialogs;
};

TEST_P(InputLimitsTest, ASetNameStopsAtTwoHundredAndIsStoredWhole) {
    FrmZTADD w(inst->session, inst->dbs, nullptr, kWizardDay);
    QLineEdit* name = w.TB1(1);
    name->clear();
    // Chinese comes in through the input method as a whole text, the rest
    // key by key.
    const QString typed = QString(120, u'账') + QString(81, u'x');
    name->insert(typed.left(120));
    QTest::keyClicks(name, typed.mid(120));
    EXPECT_EQ(name->text(), typed.left(200));

    const QString code = createSet(*inst, w.params().name);
    const QString stored =
        inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT MC FROM ZT WHERE BH=?"), {code.toInt()}).toString();
    EXPECT_EQ(stored, typed.left(200));
}

TEST_P(InputLimitsTest, EveryStoredBoxTakesItsColumnsWidth) {
    FrmZTADD wizard(inst->session, inst->dbs, nullptr, kWizardDay);
    EXPECT_EQ(wizard.TB1(1)->maxLength(), 200);            // ZT.MC
    EXPECT_EQ(wizard.CB1->lineEdit()->maxLength(), 200);   // ZT.MON
    inst->enter(createSet(*inst, utf8("一号")));
    FrmZTMC rename(inst->session, inst->dbs);
    EXPECT_EQ(rename.TB1(0)->maxLength(), 200);            // ZT.MC
}

TEST_P(InputLimitsTest, TheExchangeFactorMustBeAboveZero) {
    struct Case {
        const char* factor;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {"0", kFactorNotPositiveText},   {"0.000", kFactorNotPositiveText}, {"-1", kFactorNotPositiveText},
        {"-0.5", kFactorNotPositiveText}, {"abc", kFactorNotNumberText},     {"0.5", nullptr},
        {"6.8", nullptr},
    };
    for (const Case& c : cases) {
        AccountSetParams p = setParams(*inst, utf8("美元账"));
        p.currency = utf8("美元");
        p.exchangeFactor = QString::fromUtf8(c.factor);
        const WizardCheck check = ValidateWizard(inst->dbs.CommonDatabase, p);
        if (!c.refusal) {
            EXPECT_TRUE(check.ok) << c.factor;
            continue;
        }
        EXPECT_FALSE(check.ok) << c.factor;
        EXPECT_EQ(check.message, utf8(c.refusal)) << c.factor;
        EXPECT_EQ(check.page, WizardPage::Currency) << c.factor;
    }
    // Nor can the creation be asked directly with a factor of zero.
    AccountSetParams p = setParams(*inst, utf8("零系数"));
    p.exchangeFactor = QStringLiteral("0");
    EXPECT_NE(CreateAccountSet(inst->session, inst->dbs, p).outcome, CreationOutcome::Created);
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT")).toLongLong(), 0);
}

TEST_P(InputLimitsTest, ARefusedFactorShowsAndMarksTheCurrencyPage) {
    FrmZTADD w(inst->session, inst->dbs, nullptr, kWizardDay);
    EXPECT_EQ(w.ActiveBar->markedTool(), utf8("名称和口令"));
    w.CB1->setCurrentText(utf8("美元"));
    w.TB1(3)->setText(QStringLiteral("0"));
    QTest::mouseClick(w.ImageButton1(0), Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), utf8(kFactorNotPositiveText));
    EXPECT_EQ(w.currentPage(), WizardPage::Currency);
    EXPECT_EQ(w.ActiveBar->markedTool(), utf8("记账本位币"));
    QToolButton* marked = w.ActiveBar->toolButton(utf8("记账本位币"));
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->isChecked());
    for (QToolButton* b : w.ActiveBar->toolButtons()) EXPECT_EQ(b->isChecked(), b == marked) << b->text().toStdString();
    EXPECT_EQ(inst->dbs.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM ZT")).toLongLong(), 0);
}

// With the shipped pictures (they decide the tools' height) and in skins
// light and dark; with VURN_SKIN_SHOTS set to a folder, the stock-rule page
// of each is written there as a PNG to look at.
TEST_P(InputLimitsTest, TheWizardsBarShowsAllItsToolsWithoutScrolling) {
    for (const char* folder : {"PICS", "skins"}) {
        const QDir shipped(QStringLiteral(VURN_SOURCE_DIR "/") + QLatin1String(folder));
        const QDir copy(QDir(inst->home()).filePath(QLatin1String(folder)));
        ASSERT_TRUE(copy.mkpath(QStringLiteral(".")));
        for (const QString& f : shipped.entryList(QDir::Files)) QFile::copy(shipped.filePath(f), copy.filePath(f));
    }
    for (const char* skin : {"green.vzk", "galaxy.vzk", "Paper.vzk", "TopSecret.vzk"}) {
        inst->session.SkinFile = QLatin1String(skin);
        FrmZTADD w(inst->session, inst->dbs, nullptr, kWizardDay);
        w.showPage(WizardPage::StockRule);
        w.show();
        QApplication::processEvents();
        auto* area = w.ActiveBar->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << skin;
        const QRect view = area->viewport()->rect();
        ASSERT_EQ(w.ActiveBar->toolButtons().size(), 4);
        for (QToolButton* b : w.ActiveBar->toolButtons()) {
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
            EXPECT_TRUE(view.contains(QRect(b->mapTo(area->viewport(), QPoint()), b->size())))
                << skin << " " << b->text().toStdString();
        }
        if (const QString dir = qEnvironmentVariable("VURN_SKIN_SHOTS"); !dir.isEmpty())
            w.grab().save(QDir(dir).filePath(QStringLiteral("wizard-%1.png").arg(QLatin1String(skin))));
    }
}

TEST_P(InputLimitsTest, ThePasswordBoxesShowStars) {
    FrmZTADD wizard(inst->session, inst->dbs, nullptr, kWizardDay);
    EXPECT_EQ(passwordMark(wizard.TB1(2)), u'*');
    inst->enter(createSet(*inst, utf8("一号")));
    FrmZTMC rename(inst->session, inst->dbs);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(rename.TB1(i)->echoMode(), QLineEdit::Password) << i;
        EXPECT_EQ(passwordMark(rename.TB1(i)), u'*') << i;
    }
    FrmZTDEL deletion(inst->session, inst->dbs, QStringLiteral("1 ") + utf8("一号"));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(deletion.Text1(i)->echoMode(), QLineEdit::Password) << i;
        EXPECT_EQ(passwordMark(deletion.Text1(i)), u'*') << i;
    }
}

// The operator and the action are cut to the log's columns alike in both
// engines (PostgreSQL would otherwise refuse the row, and with it the command).
TEST_P(InputLimitsTest, TheLogCutsAnOverlongOperatorAndAction) {
    inst->enter(createSet(*inst, utf8("一号")));
    const QString op = QString(51, u'操');
    const QString action = QString(30, u'作') + QString(30, u'a');
    WriteOperationLog(inst->dbs.AccountSetDatabase, op, action);
    const auto rows = ReadOperationLog(inst->dbs.AccountSetDatabase);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].operatorName, op.left(50));
    EXPECT_EQ(rows[0].action, action.left(50));
}

INSTANTIATE_TEST_SUITE_P(Engines, InputLimitsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
