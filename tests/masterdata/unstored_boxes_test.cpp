// A box holding only characters no engine stores (a pasted NUL, half of a
// surrogate pair, a noncharacter) is blank to every master editor: the save
// is refused with the editor's own message for an empty box, and neither
// database gets a row with an empty code or name.

#include "place_fixture.h"

#include "masterdata/catalogue/FrmLBADD.h"
#include "masterdata/catalogue/FrmLBMXADD.h"
#include "masterdata/places/FrmCKADD.h"
#include "masterdata/places/FrmFKGLADD.h"
#include "masterdata/places/FrmLLDWADD.h"
#include "masterdata/places/FrmLLDWDJ.h"
#include "masterdata/suppliers/FrmGYSA.h"

#include <functional>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace unstored_boxes_test {

using UnstoredBoxesTest = test::PlaceTest;

// What a box may be given that the store keeps nothing of.
QStringList unstoredTexts() {
    const QChar nul(u'\0');
    // Four texts: a lone NUL, a NUL between spaces, half a surrogate pair, and a noncharacter
    // followed by the other half. Trimming spaces empties none of them, so a plain check for an
    // empty trimmed text would let each one through.
    return {QString(nul), QStringLiteral(" ") + nul + QStringLiteral(" "), QString(QChar(0xD800)),
            QString(QChar(0xFFFF)) + QString(QChar(0xDC00))};
}

// Types the code and the name, then the given text into one of the two.
template <class E>
void typeInto(E& e, const char* code, const char* name, int box, const QString& t) {
    e.TB1(0)->setText(QString::fromUtf8(code));
    e.TB1(1)->setText(QString::fromUtf8(name));
    // Runs last so that it overwrites one valid text, box 0 being the code and 1 the name. The
    // other box stays valid, so a refusal can only come from the box under test.
    e.TB1(box)->setText(t);
}

TEST_P(UnstoredBoxesTest, EveryEditorTakesABoxOfUnstoredCharactersForBlank) {
    using Fill = std::function<void(const QString& unstored)>;
    struct Case {
        const char* box;
        const char* table;
        // Each call builds its own editor, so nothing typed for one text is left over for the
        // next.
        Fill save;
        // Every dialog text of one save, in order. The whole list is compared, so an extra message
        // fails the case as surely as a missing one.
        QStringList said;
    };
    const QString warehouseQuestion = QStringLiteral("您确认要进行将仓库资料保存吗？");
    const QString unitQuestion = QStringLiteral("您确认要进行数据保存吗？");
    // Each save types a valid text into the editor's other required box.
    const auto warehouse = [&](int box) {
        // The box is captured by value because the returned lambda outlives this call and its
        // parameter.
        return [this, box](const QString& t) {
            FrmCKADD e(inst->session, inst->dbs);
            e.WarehouseEditMode = 0;
            typeInto(e, "08", "八号库", box, t);
            // Given before the click, since the question comes up during the save; the refusal is
            // expected only after this Yes.
            dialogs.answer(Answer::Yes);
            e.ImageButton1(3)->click();
        };
    };
    const auto paymentKind = [&](int box) {
        return [this, box](const QString& t) {
            FrmFKGLADD e(inst->session, inst->dbs);
            typeInto(e, "7", "支票", box, t);
            e.ImageButton1(2)->click();
        };
    };
    const auto unit = [&](int box, bool edit) {
        return [this, box, edit](const QString& t) {
            FrmLLDWADD e(inst->session, inst->dbs);
            e.Text1 = "J1";
            e.Text2 = "2";
            e.Text3 = "1";
            // 1 changes a unit and 0 adds one. The typed texts are the same, but a blank name is
            // refused with a different message in each mode.
            e.UnitEditMode = edit ? 1 : 0;
            typeInto(e, "02", "二队", box, t);
            dialogs.answer(Answer::Yes);
            e.ImageButton1(1)->click();
        };
    };
    const auto topUnit = [&](bool edit) {
        return [this, edit](const QString& t) {
            FrmLLDWDJ e(inst->session, inst->dbs);
            // Must come before typeInto, so that nothing it shows can replace the text under test.
            if (edit) e.showTopUnit(QStringLiteral("1"), QStringLiteral("一公司"));
            e.Text1 = "root";
            e.Text2 = "1";
            typeInto(e, "2", "二公司", 1, t);
            e.ImageButton1(1)->click();
        };
    };
    const auto supplier = [&](int box) {
        return [this, box](const QString& t) {
            FrmGYSA e(inst->session, inst->dbs);
            typeInto(e, "G1", "华北物资", box, t);
            e.ImageButton1(2)->click();
        };
    };
    // A category or an item under the catalogue's root.
    const auto catalogue = [&]<class E>(E*, int box) {
        return [this, box](const QString& t) {
            E e(inst->session, inst->dbs, nullptr);
            e.Text1->setText(QStringLiteral("root"));
            e.Text2->setText(QStringLiteral("1"));
            e.Text4->setText(QStringLiteral("2"));
            typeInto(e, "03", "型材", box, t);
            e.save();
        };
    };
    // The null pointer only carries the editor type for the template lambda to deduce; it is never
    // read.
    const auto category = [&](int box) { return catalogue(static_cast<FrmLBADD*>(nullptr), box); };
    const auto item = [&](int box) { return catalogue(static_cast<FrmLBMXADD*>(nullptr), box); };
    const QString incomplete = QStringLiteral("对不起，请将带*号的项目输入完整！");
    const QString unitIncomplete = QStringLiteral("对不起，请将带*号项目输入完整！");
    // A blank category code is expected to get the message that asks for digits, and both item
    // boxes share one message.
    const Case cases[] = {
        {"warehouse code", "CK", warehouse(0), {warehouseQuestion, incomplete}},
        {"warehouse name", "CK", warehouse(1), {warehouseQuestion, incomplete}},
        {"payment kind code", "FKLB", paymentKind(0), {QStringLiteral("对不起，编码不得为空，请输入！")}},
        {"payment kind name", "FKLB", paymentKind(1), {QStringLiteral("对不起，付款形式不得为空！")}},
        {"unit code", "LLDW", unit(0, false), {unitQuestion, unitIncomplete}},
        {"unit name", "LLDW", unit(1, false), {unitQuestion, unitIncomplete}},
        {"unit name, changed", "LLDW", unit(1, true), {unitQuestion, QStringLiteral("对不起，请将领料单位名称输入完整！")}},
        {"top unit name", "LLDW", topUnit(false), {QStringLiteral("对不起，请输入顶级单位名称！")}},
        {"top unit name, changed", "LLDW", topUnit(true), {QStringLiteral("对不起，顶级单位名称不得为空！")}},
        {"supplier code", "GYS", supplier(0), {QStringLiteral("对不起，供应商编号不得为空，请输入！")}},
        {"supplier name", "GYS", supplier(1), {QStringLiteral("对不起，供应商名称不得为空，请输入！")}},
        {"category code", "WZLB", category(0), {QStringLiteral("对不起，物资类别编码要求为数字！")}},
        {"category name", "WZLB", category(1), {QStringLiteral("对不起，请输入类别名称！")}},
        {"item code", "WZLB", item(0), {QStringLiteral("对不起，请将物资的编码和名称输入完整！")}},
        {"item name", "WZLB", item(1), {QStringLiteral("对不起，请将物资的编码和名称输入完整！")}},
    };
    for (const Case& c : cases) {
        // Counted once before the four texts and compared by difference, so rows already in the
        // tables do not matter.
        const int commonRows = count(common(), QString::fromLatin1(c.table));
        const int setRows = count(set(), QString::fromLatin1(c.table));
        for (const QString& t : unstoredTexts()) {
            // Names the first character left after trimming: the NUL between spaces gives U+0, the
            // last text U+ffff. at(0) needs a character to be there, so a text of spaces alone
            // must not join the list.
            SCOPED_TRACE(std::string(c.box) + " holding U+" + QString::number(t.trimmed().at(0).unicode(), 16).toStdString());
            // Must precede the save, which sets its own answer; afterwards texts() holds this
            // save's messages only.
            dialogs.clear();
            c.save(t);
            EXPECT_EQ(dialogs.texts(), c.said);
            EXPECT_EQ(count(common(), QString::fromLatin1(c.table)), commonRows);
            EXPECT_EQ(count(set(), QString::fromLatin1(c.table)), setRows);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UnstoredBoxesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace unstored_boxes_test
