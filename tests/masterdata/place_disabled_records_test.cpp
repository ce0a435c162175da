// The disabled-records window: one kind at a time, restoring into both
// databases, and deleting only what no registered account set still uses
// (a supplier's material rows go with it).

#include "place_fixture.h"

#include "masterdata/places/FrmSFWZ.h"
#include "support/rounds_at_once.h"
#include "support/set_builder.h"

#include <QHeaderView>
#include <QTest>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace place_disabled_records_test {

class DisabledRecordsTest : public test::PlaceTest {
protected:
    void SetUp() override {
        test::PlaceTest::SetUp();
        if (HasFatalFailure()) return;
        const test::SetBuilder rowsInBoth(set(), &common());
        rowsInBoth.material({.code = "0101", .name = "圆钢", .disabled = true});
        rowsInBoth.paymentKind({.code = "001", .name = "现金", .disabled = true});
        rowsInBoth.unit({.code = "1", .name = "一公司", .disabled = true, .more = {{"MJ", 1}}});
        rowsInBoth.warehouse({.code = "01", .name = "一号库", .disabled = true});
        rowsInBoth.warehouse({.code = "02", .name = "二号库", .disabled = true});
        rowsInBoth.warehouse({.code = "03", .name = "在用库", .disabled = false});
        rowsInBoth.supplier({.code = "G1", .name = "甲供方", .disabled = true});
        rowsInBoth.supplier({.code = "G2", .name = "乙供方", .disabled = true});
    }
    void check(FrmSFWZ& w, DisabledKind kind, const QString& code) {
        platform::ListView* l = w.list(kind);
        for (int i = 1; i <= l->lineCount(); ++i)
            if (l->text(i, 0) == code) l->setLineChecked(i, true);
    }
    QStringList codes(FrmSFWZ& w, DisabledKind kind) {
        QStringList out;
        platform::ListView* l = w.list(kind);
        for (int i = 1; i <= l->lineCount(); ++i) out << l->text(i, 0);
        return out;
    }
};

TEST_P(DisabledRecordsTest, OpensOnMaterialsAndRestoresIntoBothDatabases) {
    FrmSFWZ w(inst->session, inst->dbs);
    EXPECT_EQ(w.visibleKind(), DisabledKind::Material);
    EXPECT_EQ(codes(w, DisabledKind::Material), QStringList{"0101"});

    w.showKind("仓库信息");
    EXPECT_EQ(w.visibleKind(), DisabledKind::Warehouse);
    EXPECT_TRUE(w.frame(DisabledKind::Material)->isHidden());
    EXPECT_EQ(codes(w, DisabledKind::Warehouse), QStringList({"01", "02"}));
    check(w, DisabledKind::Warehouse, "02");

    // No leaves everything, check marks included.
    dialogs.answer(Answer::No);
    w.ImageButton1(2)->click();
    EXPECT_EQ(inBoth("SELECT SF FROM CK WHERE BH = ?", {"02"}), std::make_pair(QString("1"), QString("1")));
    EXPECT_TRUE(w.list(DisabledKind::Warehouse)->isLineChecked(2));

    dialogs.answer(Answer::Yes);
    w.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.texts(), QStringList(2, "您确认要将选中的仓库信息恢复使用吗？"));  // no completion message
    EXPECT_EQ(inBoth("SELECT SF FROM CK WHERE BH = ?", {"02"}), std::make_pair(QString("0"), QString("0")));
    EXPECT_EQ(inBoth("SELECT SF FROM CK WHERE BH = ?", {"01"}), std::make_pair(QString("1"), QString("1")));
    EXPECT_EQ(codes(w, DisabledKind::Warehouse), QStringList{"01"});

    // 全选 checks the visible list; the units come back in both databases.
    w.showKind("领料单位");
    w.Check1->click();
    dialogs.answer(Answer::Yes);
    w.ImageButton1(2)->click();
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(inBoth("SELECT SF FROM LLDW WHERE BH = ?", {"1"}), std::make_pair(QString("0"), QString("0")));
    EXPECT_TRUE(codes(w, DisabledKind::Unit).isEmpty());
    // A material is restored in the copy by its code.
    w.showKind("物资信息");
    check(w, DisabledKind::Material, "0101");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(2)->click();
    EXPECT_EQ(inBoth("SELECT SF FROM WZLB WHERE WZBM = ?", {"0101"}), std::make_pair(QString("0"), QString("0")));
}

TEST_P(DisabledRecordsTest, DeletesOnlyWhatNothingUses) {
    const test::SetBuilder setOne(set());
    setOne.stock("0101", "01", Money::fromInt(1), Money::fromInt(5));
    setOne.voucher(db::DocumentKind::StockIn, test::Head{.number = "C1202401001", .partner = "G1", .warehouse = "03"});
    test::insertRow(set(), db::DatabaseKind::AccountSet, "GYS_WZ", {{"BH", "G2"}, {"WZBM", "0101"}, {"GS", 0}});
    test::insertRow(set(), db::DatabaseKind::AccountSet, "GYS_WZ", {{"BH", "G1"}, {"WZBM", "0101"}, {"GS", 1}});
    FrmSFWZ w(inst->session, inst->dbs);

    // A warehouse that holds stock stays, and the message says why.
    w.showKind("仓库信息");
    check(w, DisabledKind::Warehouse, "01");
    check(w, DisabledKind::Warehouse, "02");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"您确认要将选中的仓库信息删除吗？",
                                            "对不起，选中的仓库信息不能删除：\r[01 一号库] 仍被账套 [1 账套1] 的库存使用"}));
    EXPECT_EQ(count(common(), "CK"), 3);
    EXPECT_EQ(count(set(), "CK"), 3);

    // Unchecked, the unused one goes from both databases.
    check(w, DisabledKind::Warehouse, "02");
    w.list(DisabledKind::Warehouse)->setLineChecked(1, false);
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_EQ(inBoth("SELECT COUNT(*) FROM CK WHERE BH = ?", {"02"}), std::make_pair(QString("0"), QString("0")));
    EXPECT_EQ(codes(w, DisabledKind::Warehouse), QStringList{"01"});

    // A supplier named on a voucher stays; an unused one goes with its material rows.
    dialogs.clear();
    w.showKind("供方信息");
    check(w, DisabledKind::Supplier, "G1");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_EQ(dialogs.lastText(), "对不起，选中的供方信息不能删除：\r[G1 甲供方] 仍被账套 [1 账套1] 的入库凭单使用");
    EXPECT_EQ(inBoth("SELECT COUNT(*) FROM GYS WHERE BH = ?", {"G1"}), std::make_pair(QString("1"), QString("1")));
    w.list(DisabledKind::Supplier)->setLineChecked(1, false);
    check(w, DisabledKind::Supplier, "G2");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_EQ(inBoth("SELECT COUNT(*) FROM GYS WHERE BH = ?", {"G2"}), std::make_pair(QString("0"), QString("0")));
    EXPECT_EQ(set().scalar("SELECT COUNT(*) FROM GYS_WZ WHERE BH = 'G2'").toInt(), 0);
    EXPECT_EQ(set().scalar("SELECT COUNT(*) FROM GYS_WZ WHERE BH = 'G1'").toInt(), 1);

    // The material in stock stays too.
    w.showKind("物资信息");
    check(w, DisabledKind::Material, "0101");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_EQ(dialogs.lastText(), "对不起，选中的明细物资不能删除：\r[0101 圆钢] 仍被账套 [1 账套1] 的库存使用");
    EXPECT_EQ(count(common(), "WZLB"), 1);
}

TEST_P(DisabledRecordsTest, ADeleteThatFailsOnTheCopyIsReported) {
    FrmSFWZ w(inst->session, inst->dbs);
    w.showKind("付款形式");
    check(w, DisabledKind::PaymentKind, "001");
    test::refuse(set(), "FKLB", "DELETE");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(1)->click();
    EXPECT_TRUE(dialogs.lastText().startsWith("公共资料已保存")) << dialogs.lastText().toStdString();
    EXPECT_EQ(count(common(), "FKLB"), 0);
    EXPECT_EQ(count(set(), "FKLB"), 1);
    test::allow(set(), "FKLB");
}

TEST_P(DisabledRecordsTest, HeadingClicksSortMaterialsAndUnitsOnlyAndRefillsKeepTheOrder) {
    both("WZLB", {{"WZBM", "0102"}, {"WZMC", "角钢"}, {"MJ", 1}, {"SF", 1}});
    both("CK", {{"BH", "04"}, {"MC", "四号库"}, {"SF", 1}});
    FrmSFWZ w(inst->session, inst->dbs);
    platform::SortToggle::reset();
    const auto clickHeading = [](platform::ListView* l, int column) {
        QHeaderView* h = l->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(column) + 3, h->height() / 2));
    };
    w.show();
    clickHeading(w.list(DisabledKind::Material), 0);  // the first click sorts descending
    EXPECT_EQ(codes(w, DisabledKind::Material), QStringList({"0102", "0101"}));
    // Restoring refills the list, still sorted.
    check(w, DisabledKind::Material, "0101");
    dialogs.answer(Answer::Yes);
    w.ImageButton1(2)->click();
    both("WZLB", {{"WZBM", "0103"}, {"WZMC", "扁钢"}, {"MJ", 1}, {"SF", 1}});
    w.showKind("物资信息");
    EXPECT_EQ(codes(w, DisabledKind::Material), QStringList({"0103", "0102"}));
    clickHeading(w.list(DisabledKind::Material), 0);
    EXPECT_EQ(codes(w, DisabledKind::Material), QStringList({"0102", "0103"}));

    // The warehouses' headings do nothing.
    w.showKind("仓库信息");
    clickHeading(w.list(DisabledKind::Warehouse), 0);
    EXPECT_EQ(codes(w, DisabledKind::Warehouse), QStringList({"01", "02", "04"}));
}

// Two workstations read the lists, then one restores or deletes what the
// other's list still shows as disabled: the other acts only on the records
// still disabled and names the rest; nothing comes back that was deleted, and
// nothing is removed that was put back in use (a supplier keeps its material
// rows).
TEST_P(DisabledRecordsTest, AStaleListActsOnlyOnRecordsStillDisabled) {
    for (const char* supplier : {"G1", "G2"})
        test::insertRow(set(), db::DatabaseKind::AccountSet, "GYS_WZ", {{"BH", supplier}, {"WZBM", "0101"}, {"GS", 0}});
    struct Case {
        const char* what;
        const char* caption;
        DisabledKind kind;
        const char* table;
        int theirButton, myButton;  // 2 restore, 1 delete
        const char *changed, *untouched;
        const char* message;
        const char* changedCount;  // rows of the changed code afterwards (both databases)
        const char* untouchedCount;
    };
    const Case cases[] = {
        {"a restore after the other workstation deleted", "仓库信息", DisabledKind::Warehouse, "CK", 1, 2, "01", "02",
         "对不起，选中的仓库信息中，下列记录已被其他工作站恢复使用或删除，未能恢复使用：\r[01 一号库]", "0", "1"},
        {"a delete after the other workstation restored", "供方信息", DisabledKind::Supplier, "GYS", 2, 1, "G1", "G2",
         "对不起，选中的供方信息中，下列记录已被其他工作站恢复使用或删除，未能删除：\r[G1 甲供方]", "1", "0"},
    };
    const std::shared_ptr<test::Workstation> other = test::openWorkstation(*inst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSFWZ mine(inst->session, inst->dbs);
        FrmSFWZ theirs(other->session, other->dbs);
        mine.showKind(c.caption);
        theirs.showKind(c.caption);
        check(mine, c.kind, c.changed);
        check(mine, c.kind, c.untouched);
        check(theirs, c.kind, c.changed);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        theirs.ImageButton1(c.theirButton)->click();
        dialogs.answer(Answer::Yes);
        mine.ImageButton1(c.myButton)->click();
        EXPECT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message));

        const QString table = QLatin1String(c.table);
        const QString byCode = "SELECT COUNT(*) FROM " + table + " WHERE BH = ?";
        const QString stillDisabled = "SELECT COUNT(*) FROM " + table + " WHERE BH = ? AND SF <> 0";
        EXPECT_EQ(inBoth(byCode, {c.changed}), std::make_pair(QString(c.changedCount), QString(c.changedCount)));
        EXPECT_EQ(inBoth(byCode, {c.untouched}), std::make_pair(QString(c.untouchedCount), QString(c.untouchedCount)));
        // Whatever is left of the two is back in use.
        EXPECT_EQ(inBoth(stillDisabled, {c.changed}), std::make_pair(QString("0"), QString("0")));
        EXPECT_EQ(inBoth(stillDisabled, {c.untouched}), std::make_pair(QString("0"), QString("0")));
        EXPECT_TRUE(codes(mine, c.kind).isEmpty());
    }
    // The supplier put back in use keeps its material rows; the deleted one's are gone.
    EXPECT_EQ(set().scalar("SELECT COUNT(*) FROM GYS_WZ WHERE BH = 'G1'").toInt(), 1);
    EXPECT_EQ(set().scalar("SELECT COUNT(*) FROM GYS_WZ WHERE BH = 'G2'").toInt(), 0);
}

// Two registered account sets share a warehouse and a material; set 2 has
// posted a stock-in with them. Set 1's window must not delete either.
class OtherSetUsesTest : public DisabledRecordsTest {
protected:
    void SetUp() override {
        DisabledRecordsTest::SetUp();
        if (HasFatalFailure()) return;
        test::insertRow(common(), db::DatabaseKind::Common, "ZT", {{"BH", 1}, {"MC", "一号账套"}});
        test::insertRow(common(), db::DatabaseKind::Common, "ZT", {{"BH", 2}, {"MC", "二号账套"}});
        db::Connection second = inst->newAccountSetDatabase("2");
        db::createAccountSetSchema(second);
        const test::SetBuilder setTwo(second);
        setTwo.warehouse({.code = "01", .name = "一号库", .disabled = true});
        setTwo.material({.code = "0101", .name = "圆钢", .disabled = true});
        // What posting the stock-in left: the posted head, its line and the stock row.
        setTwo.voucher(db::DocumentKind::StockIn,
                       test::Head{.number = "C2202612001", .year = 2026, .month = 12, .warehouse = "01", .posted = true},
                       {test::materialLine("0101", Money::fromInt(2), Money::fromInt(10))});
        setTwo.stock("0101", "01", Money::fromInt(2), Money::fromInt(10));
    }
    // The rows of the table in the common database, set 1 and set 2.
    std::vector<int> rows(const QString& table) {
        const db::Connection second = inst->openSet("2");
        return {count(common(), table), count(set(), table), count(second, table)};
    }
    void deleteChecked(FrmSFWZ& w, const QString& caption, DisabledKind kind, const QString& code) {
        dialogs.clear();
        w.showKind(caption);
        check(w, kind, code);
        dialogs.answer(Answer::Yes);
        w.ImageButton1(1)->click();
    }
};

TEST_P(OtherSetUsesTest, AMasterAnotherSetUsesIsNotDeleted) {
    // Set 1 itself uses neither.
    FrmSFWZ w(inst->session, inst->dbs);
    deleteChecked(w, "仓库信息", DisabledKind::Warehouse, "01");
    EXPECT_EQ(dialogs.lastText(),
              "对不起，选中的仓库信息不能删除：\r[01 一号库] 仍被账套 [2 二号账套] 的库存、入库凭单使用");
    EXPECT_EQ(rows("CK"), (std::vector{3, 3, 1}));

    deleteChecked(w, "物资信息", DisabledKind::Material, "0101");
    EXPECT_EQ(dialogs.lastText(),
              "对不起，选中的明细物资不能删除：\r[0101 圆钢] 仍被账套 [2 二号账套] 的库存、入库凭单使用");
    EXPECT_EQ(rows("WZLB"), (std::vector{1, 1, 1}));

    // Used by both sets: each set has its line, the current one first.
    test::SetBuilder(set()).voucher(db::DocumentKind::Stocktake, test::Row{{"WZBM", "0101"}, {"CKBH", "03"}});
    deleteChecked(w, "物资信息", DisabledKind::Material, "0101");
    EXPECT_EQ(dialogs.lastText(), "对不起，选中的明细物资不能删除：\r[0101 圆钢] 仍被账套 [1 一号账套] 的盘点盈亏使用"
                                  "\r[0101 圆钢] 仍被账套 [2 二号账套] 的库存、入库凭单使用");
    EXPECT_EQ(rows("WZLB"), (std::vector{1, 1, 1}));

    // What no set uses still goes.
    deleteChecked(w, "仓库信息", DisabledKind::Warehouse, "02");
    EXPECT_EQ(inBoth("SELECT COUNT(*) FROM CK WHERE BH = ?", {"02"}), std::make_pair(QString("0"), QString("0")));
}

TEST_P(OtherSetUsesTest, ASetThatCannotBeOpenedRefusesTheDelete) {
    // Registered, but its database is gone.
    test::insertRow(common(), db::DatabaseKind::Common, "ZT", {{"BH", 3}, {"MC", "三号账套"}});
    FrmSFWZ w(inst->session, inst->dbs);
    deleteChecked(w, "仓库信息", DisabledKind::Warehouse, "02");
    EXPECT_TRUE(dialogs.lastText().startsWith("对不起，选中的仓库信息不能删除：\r账套 [3 三号账套] 无法打开："))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(rows("CK"), (std::vector{3, 3, 1}));
    EXPECT_FALSE(inst->setDatabaseExists("3"));  // the check made nothing
}

TEST_P(OtherSetUsesTest, TheCheckLeavesTheOtherSetsUnchanged) {
    const std::vector<DisabledRecord> records = {{0, "01"}, {0, "02"}};
    const RecordUseCheck c = recordUsesInSets(inst->session, inst->dbs, DisabledKind::Warehouse, records);
    ASSERT_EQ(c.uses.size(), 1u);
    EXPECT_EQ(c.uses[0].record, 0u);
    EXPECT_EQ(c.uses[0].set, "2 二号账套");
    EXPECT_TRUE(c.unopenedSet.isEmpty());
    const db::Connection second = inst->openSet("2");
    EXPECT_EQ(count(set(), "KC") + count(second, "KC"), 1);
    if (inst->server()) return;
    // Embedded: the other set's file is opened for reading only.
    const db::Connection reader = db::Connection::openSqliteReadOnly(db::AccountSetFilePath("2"));
    EXPECT_THROW(reader.exec("DELETE FROM KC"), db::DbError);
    EXPECT_EQ(count(second, "KC"), 1);
}

// Many records checked at once answer as each checked alone: every set that
// uses a record, each of its uses named once in the kind's order; a code
// the list holds twice, or with characters no store keeps, found each time;
// a code that differs by a character the store keeps, not.
TEST_P(OtherSetUsesTest, ManyRecordsAreCheckedAtOnceAsEachAlone) {
    const test::SetBuilder setOne(set());
    setOne.voucher(db::DocumentKind::Stocktake, test::Row{{"WZBM", "0101"}, {"CKBH", "03"}});
    // A grade or size adjustment names a material in two columns, one use.
    setOne.voucher(db::DocumentKind::SpecAdjust, test::Head{.number = "G1"},
                   {test::Row{{"CWZBM", "0202"}, {"RWZBM", "0303"}}});
    setOne.voucher(db::DocumentKind::SpecAdjust, test::Head{.number = "G2"},
                   {test::Row{{"CWZBM", "0303"}, {"RWZBM", "0202"}}});
    setOne.voucher(db::DocumentKind::MonthPlan, test::Head{.number = "P1"}, {test::Row{{"WZBM", "0202"}}});
    const QString nul(QChar(u'\0'));
    const std::vector<DisabledRecord> records = {
        {11, "0303"}, {12, "0101"}, {13, "9999"}, {14, "0101"}, {15, "01" + nul + "01"},
        {16, "0101 "}, {17, "0202"}, {18, nul + "0202" + QChar(0xFFFF)}, {19, "0202"}};
    const RecordUseCheck c = recordUsesInSets(inst->session, inst->dbs, DisabledKind::Material, records);
    EXPECT_TRUE(c.unopenedSet.isEmpty());
    QStringList found;
    for (const RecordUse& u : c.uses)
        found << QStringLiteral("%1 [%2] %3").arg(u.record).arg(u.set, u.uses.join(QStringLiteral("、")));
    const QStringList expected = {
        "0 [1 一号账套] 规调凭单",
        "1 [1 一号账套] 盘点盈亏",
        "1 [2 二号账套] 库存、入库凭单",
        "3 [1 一号账套] 盘点盈亏",
        "3 [2 二号账套] 库存、入库凭单",
        "4 [1 一号账套] 盘点盈亏",
        "4 [2 二号账套] 库存、入库凭单",
        "6 [1 一号账套] 规调凭单、月度计划",
        "7 [1 一号账套] 规调凭单、月度计划",
        "8 [1 一号账套] 规调凭单、月度计划",
    };
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, OtherSetUsesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

INSTANTIATE_TEST_SUITE_P(Engines, DisabledRecordsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_disabled_records_test
