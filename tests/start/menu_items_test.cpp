// Every menu item that runs a command, written out by hand from the menu
// design: caption, access key, operation-log text, the right that governs it
// and the window it opens. The menu table must agree with it item by item.

#include "start/menu_commands.h"
#include "start/menu_rights.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;

namespace {

// One row of the design as plain C strings. Names, rights and window classes are ASCII and go
// through fromLatin1; captions and log texts hold Chinese and go through u(). The rows sit in menu
// order for the reader only, since the test looks each one up by name.
struct DesignedItem {
    const char* name;
    // The full text with its ampersand and any bracketed tag. For AVURN it is only the beginning.
    const char* caption;
    // Letter case counts: under one top menu YFKX has 'b' and DHDJ has 'B'.
    char key;           // the access key: the letter after "&"
    const char* log;    // the action text of the log row
    const char* right;  // the XTUSER right that governs the item; "" for none (help)
    // Compared as it stands, so "" demands that the table names no window for the item, as with
    // SJBF and QUIT.
    const char* window; // the window shown; "" for none
};

// clang-format off
const DesignedItem kDesignedItems[] = {
    // 基本信息(&B)
    {"WZSZ", "&A 物资信息设置", 'A', "进行物资类别设置", "JBXX", "FrmLB"},
    {"FKXS", "&B 制定付款形式", 'B', "进行付款形式设置", "JBXX", "FrmFKGL"},
    {"GEFGF", "&C 合格分供方信息", 'C', "进行合格分供方设置", "JBXX", "FrmGYS"},
    {"LLDW", "&D 领料单位资料设置", 'D', "进行领料单位设置", "JBXX", "FrmLLDWGL"},
    {"CKZL", "&E 仓库资料设置", 'E', "进行仓库资料设置", "JBXX", "FrmCKGL"},
    // 计划管理(&J)
    {"GCJH", "&A 整个工程计划", 'A', "操作整个工程计划", "JHGL", "FrmGCJHALLGL"},
    {"MONJH", "&B 各个工程月计划", 'B', "操作各月工程计划", "JHGL", "FrmGCJHMGL"},
    // 物资入库(&I)
    {"KCFIR", "&a 物资库存初始化 [期初余额]", 'a', "登记期初余额", "WZRK", "FrmBEIFGL"},
    {"YFKX", "&b 拖欠供应单位款项 [应付款项]", 'b', "应付账款期初余额", "WZRK", "FrmGYSYFGL"},
    {"YSKX", "&c 回收款项 [应收款项]", 'c', "应收账款期初余额", "WZRK", "FrmLLDWYFGL"},
    {"DHDJ", "&B 物资到货登记", 'B', "物资到货登记", "WZRK", "FrmDHGL"},
    {"WURKPD", "&C 物资入库凭单", 'C', "物资入库凭单填写", "WZRK", "FrmRKGL"},
    {"RKTH", "&D 入库物资退货", 'D', "入库物资退货", "WZRK", "FrmTHDGL"},
    {"WZPY", "&E 物资盘盈处理", 'E', "物资盘盈处理", "WZRK", "FrmPYKGL"},
    {"CKTK", "&F 仓库间调库", 'F', "仓库间调库", "WZRK", "FrmCKDGL"},
    {"GTCL", "&G 物资规格调整", 'G', "物资规格调整", "WZRK", "FrmGTGL"},
    // 物资出库(&O)
    {"CKPD", "&A 物资出库凭单", 'A', "物资出库凭单填写", "WOUT", "FrmLLGL"},
    {"LLTK", "&B 领料物资退库", 'B', "领料物资退库", "WOUT", "FrmTKDGL"},
    {"WZPK", "&C 物资盘亏处理", 'C', "物资盘亏处理", "WOUT", "FrmPYKGL"},
    {"WZBF", "&D 上级批准的物资报废", 'D', "物资报废", "WOUT", "FrmPFGL"},
    // 账务处理(&Z)
    {"DJXZ", "&A 各类单据下账", 'A', "各类单据下账", "FGFGL", "FrmXZGL"},
    {"QZXZ", "&B 取消单据下账 [当前月]", 'B', "单据取消下账", "FGFGL", "FrmQXXZGL"},
    {"PDCZ", "&C 凭单冲账 [非当前月]", 'C', "凭单冲账", "FGFGL", "FrmCZGL"},
    {"CZG", "&D 暂估入库物资冲账认价", 'D', "暂估物资认价", "FGFGL", "FrmCZGL"},
    {"MMFZ", "&E 月末处理 [月结]", 'E', "月结处理", "FGFGL", "FrmMJCL"},
    {"FKCL", "&F 付款处理 [支付欠款]", 'F', "支付欠款", "FGFGL", "FrmGYSFKGL"},
    {"SKCL", "&G 收款处理 [回收款项]", 'G', "回收款项", "FGFGL", "FrmLLDWFKGL"},
    // 信息查询及图表(&C)
    {"TJCX", "&A 任意条件组合查询", 'A', "任意条件组合查询", "XXCX", "FrmWZCXTJ"},
    {"MCCX", "&B 按物资名称进行查询 （全部/时间段）", 'B', "按物资名称进行查询", "XXCX", "FrmWZCXMC"},
    {"FKCX", "&C 付款情况查询", 'C', "付款情况查询", "XXCX", "FrmWZCXFK"},
    {"ZKCX", "&D 收款情况查询", 'D', "收款情况查询", "XXCX", "FrmWZCXSK"},
    {"KCDQ", "&E 库存情况查询", 'E', "库存情况查询", "XXCX", "FrmKCCX"},
    {"SJJHQX", "&H 实际金额与计划金额对比", 'H', "实际金额与计划金额对比", "XXCX", "FrmJHSJBT"},
    {"CRKBZT", "&I 出入库比重图", 'I', "出入库比重图", "XXCX", "FrmCRKBT"},
    {"FKBLT", "&J 付款形式比例图", 'J', "付款形式比例图", "XXCX", "FrmFKBT"},
    // 统计报表(&R)
    {"JXCHZBZ", "&A 进销存汇总报表 [A3]", 'A', "进销存汇总报表", "TJBB", "FrmBBJXCMX"},
    {"JCXMX", "&B 进销存明细报表 [A3]", 'B', "进销存明细报表", "TJBB", "FrmBBJXCMX"},
    {"JXCLLDW", "&C 进销存明细报表（明细领料单位） [A3]", 'C', "进销存明细报表（明细领料单位）", "TJBB", "FrmBBJXCLL"},
    {"LIUZD", "&D 物资明细账（流水账） [A4]", 'D', "物资明细账", "TJBB", "FrmBBLIUS"},
    {"GYSFK", "&E 供应单位付款情况表 [A4]", 'E', "供应单位付款情况表", "TJBB", "FrmBBGYSFK"},
    {"LLDWHZ", "&F 领料单位收款情况表 [A4]", 'F', "领料单位收款情况表", "TJBB", "FrmBBLLDWFK"},
    {"RKGYSHZ", "&G 入库物资汇总统计表 （按供应单位） [A4]", 'G', "入库物资汇总统计（按供应单位）", "TJBB", "FrmBBRKGYS"},
    {"RKGYSMX", "&H 入库物资明细表 （按供应单位） [A4]", 'H', "入库物资明细统计（按供应单位）", "TJBB", "FrmBBRKGYS"},
    {"RKLJ", "&J 入库物资累计汇总表 [A4]", 'J', "入库物资累计汇总表", "TJBB", "FrmBBCRKLJ"},
    {"CKLLDWHZ", "&K 出库物资汇总统计表 （按领料单位） [A4]", 'K', "出库物资汇总统计（按领料单位）", "TJBB", "FrmBBLLLLDW"},
    {"CKLLDWMX", "&L 出库物资明细表 （按领料单位） [A4]", 'L', "出库物资明细统计（按领料单位）", "TJBB", "FrmBBLLLLDW"},
    {"CKLJ", "&M 出库物资累计汇总表 [A4]", 'M', "出库物资累计汇总表", "TJBB", "FrmBBCRKLJ"},
    {"RKWZHZ", "&N 入库物资汇总统计表 （按物资名称） [A4]", 'N', "入库物资汇总统计（按物资名称）", "TJBB", "FrmBBRKWZ"},
    {"RKWZMX", "&O 入库物资明细表 （按物资名称） [A4]", 'O', "入库物资明细统计（按物资名称）", "TJBB", "FrmBBRKWZ"},
    {"CKWZHZ", "&P 出库物资汇总统计表 （按物资名称） [A4]", 'P', "出库物资汇总统计（按物资名称）", "TJBB", "FrmBBLLLLDWWZ"},
    {"CKWZMX", "&R 出库物资明细表 （按物资名称） [A4]", 'R', "出库物资明细统计（按物资名称）", "TJBB", "FrmBBLLLLDWWZ"},
    {"JHSJDBBB", "&S 工程计划与实际入库对比表 [A4]", 'S', "工程计划与实际入库对比表", "TJBB", "FrmBBJHSJ"},
    {"KCQD", "&T 定额资产清点表 [库存盘点表]", 'T', "定额资产清点表", "TJBB", "FrmBBKCBB"},
    {"CLHZB", "&U 材料耗用汇总表 （Tarvikvuz专用） [A3]", 'U', "材料耗用汇总表", "TJBB", "FrmBBCLHY"},
    {"DHRKBJ", "&V 物资到货与实际入库对比分析表 [A4]", 'V', "物资到货与实际对比表", "TJBB", "FrmBBDHRK"},
    {"WZJHHZ", "&W 物资计划汇总表 [A3]", 'W', "物资计划汇总表", "TJBB", "FrmBBJHHZ"},
    // 系统管理(&X)
    {"BZT", "&A 启用当前账套", 'A', "启用当前账套", "XTGL", "FrmZTBG"},
    {"MONJ", "&B 月末处理 [月结]", 'B', "月结处理", "XTGL", "FrmMJCL"},
    {"GHZT", "&C 更换当前使用账套名称", 'C', "更换当前账套名称", "XTGL", "FrmZTMC"},
    {"GGZTMM", "&D 更改当前账套口令", 'D', "更改账套口令", "XTGL", "FrmZTMC"},
    {"SJBF", "&a 数据备份", 'a', "数据备份", "XTGL", ""},
    {"SJHZ", "&b 数据汇总", 'b', "数据汇总", "XTGL", ""},
    {"GSXX", "&c 公司基本信息", 'c', "公司基本信息", "XTGL", "FrmXTCS"},
    {"DFWU", "&d 停用资料一览", 'd', "停用资料一览", "XTGL", "FrmSFWZ"},
    {"SYSTEMINI", "&e 系统运行时的参数设置", 'e', "系统参数设置", "XTGL", "FrmSYSINI"},
    {"CZLOGO", "&F 操作日志", 'F', "操作日志", "XTGL", "FrmCZYLOG"},
    {"CZYSZ", "&G 操作员权限设置", 'G', "操作员权限设置", "XTGL", "FrmQX"},
    // 帮助(&H)
    {"HELPF1", "&A 帮助   F1", 'A', "系统帮助", "", ""},
    {"AXT", "&B 关于 系统*", 'B', "关于系统", "", "frmAbout"},
    {"AVURN", "&C 关于 ", 'C', "关于VurnSoft", "", ""},  // the maker's name follows
    {"LXVURN", "&a 邮件联系", 'a', "邮件联系", "", ""},
    {"MOLX", "&b 短信联系", 'b', "短信联系", "", "FrmSMS"},
    {"ZTZX", "&E 系统注销", 'E', "系统注销", "", "FrmZT"},
    {"GZCZMM", "&F 更改操作人员密码口令", 'F', "更改操作员密码口令", "", "FrmCZYMM"},
    {"QUIT", "&Q 退出系统", 'Q', "退出系统", "", ""},
};
// clang-format on

using vurn::test::u;

// The rights with one flag (an XTUSER column) taken away.
Rights without(const QString& column) {
    // Starting from all rights makes the one cleared flag the only difference, so a menu that
    // closes must have closed because of it.
    Rights r = Rights::all();
    // flags and names are parallel arrays: position i in both must mean the same right, and the
    // loop bound of 8 must match their length. A new right needs an entry in each and a higher
    // bound.
    bool* flags[] = {&r.JBXX, &r.FGFGL, &r.JHGL, &r.WZRK, &r.WOUT, &r.XXCX, &r.TJBB, &r.XTGL};
    const char* names[] = {"JBXX", "FGFGL", "JHGL", "WZRK", "WOUT", "XXCX", "TJBB", "XTGL"};
    // A column that matches no name leaves every flag set. The item test then fails at its
    // EXPECT_FALSE, so a misspelt right in the design table can't slip through.
    for (int i = 0; i < 8; ++i)
        if (column == QLatin1String(names[i])) *flags[i] = false;
    return r;
}

// Goes from the design to the menu table: each hand-written row must be found there and agree in
// caption, key, log text, window and right. The opposite direction is left to
// NoOtherItemRunsACommand; only together do they show that both sides hold the same commands.
TEST(MenuItemsTest, EveryItemAsDesigned) {
    // Notices a row dropped from or added to the design by mistake. MenuTableTest counts the same
    // 75 in the menu table, so a new command means changing both numbers.
    EXPECT_EQ(std::size(kDesignedItems), 75u);
    for (const DesignedItem& d : kDesignedItems) {
        // Puts the item's name into each failure message below, as the checks themselves don't say
        // which row they are on.
        SCOPED_TRACE(d.name);
        const MenuEntry* e = findMenuEntry(QString::fromLatin1(d.name));
        // The pointer is read from here on, so a missing item must stop the test. ASSERT leaves
        // the whole function, and the rows after it stay unchecked in that run.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, MenuEntryKind::Item);
        EXPECT_NE(e->command, CommandKind::None);
        // This caption ends in a name the design leaves open: it must start with the designed text
        // and be longer, so a caption without the name fails.
        if (QLatin1String(d.name) == QLatin1String("AVURN"))
            EXPECT_TRUE(e->caption.startsWith(u(d.caption)) && e->caption.size() > u(d.caption).size());
        else
            EXPECT_EQ(e->caption, u(d.caption));
        // Qt builds the shortcut from the letter after the ampersand and ignores its case: both
        // "&A" and "&a" give Alt+A, hence toUpper on the designed key.
        EXPECT_EQ(QKeySequence::mnemonic(e->caption), QKeySequence(QStringLiteral("Alt+") + QChar::fromLatin1(d.key).toUpper()));
        // Tells apart what the shortcut can't. For "&a 数据备份" the ampersand is at 0, so the
        // character at 1 must be 'a' and not 'A'. Without an ampersand indexOf gives -1 and the
        // first character would be compared.
        EXPECT_EQ(e->caption.at(e->caption.indexOf(u'&') + 1), QChar::fromLatin1(d.key));
        EXPECT_EQ(e->logText, u(d.log));
        EXPECT_EQ(e->window, QString::fromLatin1(d.window));

        // The right: without it the item's top menu is closed, with it open;
        // help needs none at all.
        const QString right = QString::fromLatin1(d.right);
        // An empty right marks the help items. Their top menu must open even for a default-built
        // Rights.
        if (right.isEmpty()) {
            EXPECT_TRUE(allowsTopMenu(Rights{}, e->topMenu));
        } else {
            // The two lists are matched by position, because a right's column need not be named
            // like its menu: FGFGL governs the top menu ZWCL. Reordering one list without the
            // other would hand a menu to the wrong right.
            EXPECT_EQ(rightColumns().indexOf(right), rightMenus().indexOf(e->topMenu));
            // Shows that this one right is needed: the other seven are still held and the menu
            // must stay closed.
            EXPECT_FALSE(allowsTopMenu(without(right), e->topMenu));
            // The counterpart: without it, a menu that is closed to everybody would pass the check
            // above.
            EXPECT_TRUE(allowsTopMenu(Rights::all(), e->topMenu));
        }
    }
}

// Goes from the menu table back to the design, so a command added to the table without a designed
// row fails here. Items whose command is None are passed over, as the design lists only those that
// run something.
TEST(MenuItemsTest, NoOtherItemRunsACommand) {
    QSet<QString> designed;
    for (const DesignedItem& d : kDesignedItems) designed.insert(QString::fromLatin1(d.name));
    for (const MenuEntry& e : MenuTable())
        if (e.kind == MenuEntryKind::Item && e.command != CommandKind::None) {
            // EXPECT rather than ASSERT, so that one run names every undesigned item.
            EXPECT_TRUE(designed.contains(e.name)) << e.name.toStdString();
        }
}

}  // namespace
