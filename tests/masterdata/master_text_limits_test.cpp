// The boxes of several lines in the master editors (remarks, an address)
// take no more than their columns hold, typed or pasted, so a save stores
// the same text on both engines.

#include "place_fixture.h"

#include "common/entry_grid.h"
#include "masterdata/places/FrmCKADD.h"
#include "masterdata/places/FrmFKGLADD.h"
#include "masterdata/places/FrmLLDWADD.h"
#include "masterdata/suppliers/FrmGYSA.h"

#include <QTest>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace master_text_limits_test {

using MasterTextLimitsTest = test::PlaceTest;

TEST_P(MasterTextLimitsTest, EveryEditorsBoxOfSeveralLinesTakesItsColumnsWidth) {
    FrmCKADD warehouse(inst->session, inst->dbs);
    FrmFKGLADD paymentKind(inst->session, inst->dbs);
    FrmLLDWADD unit(inst->session, inst->dbs);
    FrmGYSA supplier(inst->session, inst->dbs);
    struct Case {
        const char* name;
        QPlainTextEdit* box;
        int width;
    };
    const Case cases[] = {{"CK.BEI", warehouse.TB2, 200},
                          {"FKLB.BEI", paymentKind.TB2, 200},
                          {"LLDW.DZ", unit.TB2, 200},
                          {"GYS.BEI", supplier.TB2, 200}};
    const QString long260 = QString(130, QChar(u'甲')) + QString(130, QChar(u'b'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text set from the program keeps its beginning.
        c.box->setPlainText(long260);
        EXPECT_EQ(c.box->toPlainText(), long260.left(c.width));
        // Typed at the end of a full box: nothing more goes in.
        c.box->show();
        c.box->setFocus();
        c.box->moveCursor(QTextCursor::End);
        QTest::keyClicks(c.box, QStringLiteral("xyz"));
        EXPECT_EQ(c.box->toPlainText(), long260.left(c.width));
        // Typed in the middle: the typed characters are dropped, the rest stays.
        QTextCursor at = c.box->textCursor();
        at.setPosition(5);
        c.box->setTextCursor(at);
        QTest::keyClicks(c.box, QStringLiteral("xy"));
        EXPECT_EQ(c.box->toPlainText(), long260.left(c.width));
        // Room made by deleting takes as many characters again.
        c.box->moveCursor(QTextCursor::End);
        QTest::keyClick(c.box, Qt::Key_Backspace);
        QTest::keyClicks(c.box, QStringLiteral("xy"));
        EXPECT_EQ(c.box->toPlainText(), long260.left(c.width - 1) + QStringLiteral("x"));
        // A character outside the basic plane is never cut in half.
        c.box->setPlainText(QString(c.width - 1, QChar(u'a')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
        EXPECT_EQ(c.box->toPlainText(), QString(c.width - 1, QChar(u'a')));
    }
    // The supplier's two grids: the remark cells take GYS_WZ.BEI's width, the
    // figures none.
    for (const common::EntryGrid* g : {supplier.MFGGY, supplier.MFGSC}) {
        EXPECT_EQ(g->cellLimit(11), 200);
        EXPECT_EQ(g->cellLimit(8), 0);
    }
}

TEST_P(MasterTextLimitsTest, AWarehouseRemarkPastedLongStoresTheSameCutTextInBothDatabases) {
    const QString long260 = QString(260, QChar(u'备'));
    FrmCKADD e(inst->session, inst->dbs);
    e.WarehouseEditMode = 0;
    e.TB1(0)->setText(QStringLiteral("01"));
    e.TB1(1)->setText(QStringLiteral("一号库"));
    e.TB2->setPlainText(long260);
    dialogs.answer(Answer::Yes);  // save?
    dialogs.answer(Answer::No);   // another?
    e.ImageButton1(3)->click();
    EXPECT_EQ(inBoth(QStringLiteral("SELECT BEI FROM CK WHERE BH = ?"), {"01"}),
              std::make_pair(long260.left(200), long260.left(200)));
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterTextLimitsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace master_text_limits_test
