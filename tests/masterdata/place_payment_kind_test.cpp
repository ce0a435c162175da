// The payment-kind list and editor: codes zero-filled from their trimmed
// digits, the editor's refusals in their order, disabling by the common ID
// and the copy's code, and the list as a picker that refuses a disabled kind
// only in the two voucher modes.

#include "place_fixture.h"

#include "masterdata/places/FrmFKGL.h"
#include "masterdata/places/FrmFKGLADD.h"
#include "masterdata/places/place_pickers.h"

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace place_payment_kind_test {

using PaymentKindTest = test::PlaceTest;

TEST_P(PaymentKindTest, AddsChangesAndDisablesInBothDatabases) {
    FrmFKGL list(inst->session, inst->dbs, PaymentKindRequest::Management);
    onModal<FrmFKGLADD>([&](FrmFKGLADD& e) {
        EXPECT_TRUE(e.TB1(0)->isEnabled());
        // 5 becomes 005, " 12 " becomes 012, 1234 stays.
        const char* const typed[] = {"5", " 12 ", "1234"};
        for (const char* code : typed) {
            e.TB1(0)->setText(code);
            e.TB1(1)->setText(QStringLiteral("现金") + code);
            dialogs.answer(code == typed[2] ? Answer::No : Answer::Yes);
            e.ImageButton1(2)->click();
        }
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    list.ImageButton1(3)->click();
    EXPECT_EQ(dialogs.texts().first(), "付款形式 [现金5] 已经保存成功！您需要继续增加吗？");
    for (const char* code : {"005", "012", "1234"})
        EXPECT_EQ(inBoth("SELECT SF FROM FKLB WHERE BH = ?", {code}), std::make_pair(QString("0"), QString("0"))) << code;
    ASSERT_EQ(list.LV1->lineCount(), 3);
    EXPECT_EQ(list.LV1->text(1, 0), "005");

    // Editing: the name and remark change, the code is locked.
    list.LV1->selectLine(2);
    onModal<FrmFKGLADD>([&](FrmFKGLADD& e) {
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_EQ(e.TB1(1)->text(), "现金 12 ");
        e.ImageButton1(1)->click();  // cancel keeps the code
        EXPECT_EQ(e.TB1(0)->text(), "012");
        e.TB1(1)->setText("转账");
        e.TB2->setPlainText("银行");
        dialogs.answer(Answer::Yes);
        e.ImageButton1(2)->click();
    });
    dialogs.clear();
    list.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"您确认保存对编码为 [012] 的修改吗？", "编码为 [012] 的付款形式保存成功！"}));
    EXPECT_EQ(inBoth("SELECT BEI FROM FKLB WHERE BH = ?", {"012"}), std::make_pair(QString("银行"), QString("银行")));

    list.LV1->selectLine(2);
    dialogs.answer(Answer::Yes);
    dialogs.clear();
    list.ImageButton1(1)->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"您确认要停用编码为 [012]，付款形式为 [转账] 的资料吗？",
                                            "付款形式为 [转账] 停用成功！\r如果需要启用，请到[系统管理]中进行启用！"}));
    EXPECT_EQ(inBoth("SELECT SF FROM FKLB WHERE BH = ?", {"012"}), std::make_pair(QString("1"), QString("1")));
    EXPECT_EQ(list.LV1->smallIcon(2), 2);
}

TEST_P(PaymentKindTest, EditorRefusesInItsOrderAndWritesNothing) {
    both("FKLB", {{"BH", "005"}, {"MC", "现金"}, {"SF", 0}});
    struct Case {
        const char* code;
        const char* name;
        const char* message;
        const char* codeBoxAfter;
    };
    const Case cases[] = {
        {"  ", "  ", "对不起，编码不得为空，请输入！", "  "},
        {"7", " ", "对不起，付款形式不得为空！", "7"},
        {"1a", "支票", "对不起，编码请输入数字！", "1a"},
        {"-5", "支票", "对不起，编码请输入数字！", "-5"},
        {"5", "支票", "对不起，付款形式为 [005] 的编码重复，请重新输入！", "005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        FrmFKGLADD e(inst->session, inst->dbs);
        e.TB1(0)->setText(c.code);
        e.TB1(1)->setText(c.name);
        e.ImageButton1(2)->click();
        EXPECT_EQ(dialogs.texts(), QStringList({c.message}));
        EXPECT_EQ(e.TB1(0)->text(), c.codeBoxAfter);
        EXPECT_EQ(count(common(), "FKLB"), 1);
        EXPECT_EQ(count(set(), "FKLB"), 1);
    }
    // A change of a kind that is gone is not reported as saved.
    dialogs.clear();
    FrmFKGLADD e(inst->session, inst->dbs);
    e.showKind("009", "无", "");
    dialogs.answer(Answer::Yes);
    e.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.lastText(), "对不起，编码为 [009] 的付款形式不存在，没有修改！");
    EXPECT_NE(e.result(), QDialog::Accepted);

    // A kind another workstation deleted since the list was filled: the list
    // says so and opens no editor.
    FrmFKGL list(inst->session, inst->dbs, PaymentKindRequest::Management);
    ASSERT_EQ(list.LV1->lineCount(), 1);
    list.LV1->selectLine(1);
    common().exec("DELETE FROM FKLB WHERE BH = ?", {"005"});
    dialogs.clear();
    list.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"对不起，编码为 [005] 的付款形式已经不存在！"}));
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

TEST_P(PaymentKindTest, PickerRefusesADisabledKindOnlyInTheVoucherModes) {
    both("FKLB", {{"BH", "001"}, {"MC", "现金"}, {"SF", 0}});
    both("FKLB", {{"BH", "002"}, {"MC", "旧支票"}, {"SF", 1}});

    // Stock-in: the disabled kind is refused and the list stays open for another choice.
    onModal<FrmFKGL>([&](FrmFKGL& w) {
        w.LV1->selectLine(2);
        w.choose();
        EXPECT_EQ(dialogs.lastText(), "对不起，请选择没有停用的付款形式！");
        EXPECT_NE(w.result(), QDialog::Accepted);
        w.LV1->selectLine(2, false);
        w.LV1->selectLine(1);
        w.choose();
    });
    std::optional<PickedPlace> p = pickPaymentKind(nullptr, inst->session, inst->dbs, PaymentKindRequest::StockIn);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->code, "001");
    EXPECT_EQ(p->name, "现金");

    // The chart mode takes it.
    onModal<FrmFKGL>([&](FrmFKGL& w) {
        w.LV1->selectLine(2);
        w.ImageButton1(2)->click();
    });
    p = pickPaymentKind(nullptr, inst->session, inst->dbs, PaymentKindRequest::PaymentPie);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->code, "002");

    // The management mode opens it in the editor.
    dialogs.clear();
    FrmFKGL list(inst->session, inst->dbs, PaymentKindRequest::Management);
    list.LV1->selectLine(2);
    onModal<FrmFKGLADD>([&](FrmFKGLADD& e) { EXPECT_EQ(e.TB1(1)->text(), "旧支票"); });
    list.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.modalShown().last(), "vurn::masterdata::FrmFKGLADD");
    EXPECT_TRUE(dialogs.messages().empty());

    // No row: the picker closes with nothing.
    onModal<FrmFKGL>([&](FrmFKGL& w) { w.choose(); });
    EXPECT_FALSE(pickPaymentKind(nullptr, inst->session, inst->dbs, PaymentKindRequest::StockOut).has_value());
    EXPECT_TRUE(refusesDisabled(PaymentKindRequest::StockOut));
    EXPECT_FALSE(refusesDisabled(PaymentKindRequest::UnitInstalment));
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentKindTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_payment_kind_test
