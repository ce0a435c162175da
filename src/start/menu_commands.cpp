/*
 * Describes the main menu and the toolbar as data and runs no command itself. buildTable drives a
 * TreeBuilder, which turns calls made in menu order into one flat list whose entries name their
 * parent and top menu. MenuTable builds that list on first use and keeps it, and the lookups below
 * read it or point into it. Toolbar buttons refer to menu entries by name, so a renamed entry has
 * to be renamed there too.
 */
#include "start/menu_commands.h"

#include <QHash>

namespace vurn::start {
namespace {

using K = CommandKind;

// Fills just the fields that all kinds of entry share. Command, window, log text and visibility
// stay as a new MenuEntry has them until the caller sets them.
MenuEntry entry(const QString& name, MenuEntryKind kind, const QString& caption, const QString& parent,
                const QString& top) {
    MenuEntry e;
    e.name = name;
    e.kind = kind;
    e.caption = caption;
    e.parent = parent;
    e.topMenu = top;
    return e;
}

// Builds the tree in menu order, tracking the top menu and sub-menu being filled.
class TreeBuilder {
public:
    // Resets the parent as well, so what follows hangs directly under the new menu even if a
    // sub-menu was still open. The top menu's own parent is empty, and its topMenu is its own
    // name.
    void top(const char* name, const char* caption) {
        top_ = parent_ = QString::fromLatin1(name);
        entries_.push_back(entry(top_, MenuEntryKind::TopMenu, QString::fromUtf8(caption), QString(), top_));
    }
    // Hangs the sub-menu under the top menu, not under the current parent: a second sub() without
    // endSub() makes a sibling, never a deeper level.
    void sub(const char* name, const char* caption) {
        const QString n = QString::fromLatin1(name);
        entries_.push_back(entry(n, MenuEntryKind::SubMenu, QString::fromUtf8(caption), top_, top_));
        parent_ = n;
    }
    // Without this call, later items would go on landing in the sub-menu until the next sub() or
    // top().
    void endSub() { parent_ = top_; }
    // Separators have no name, so findMenuEntry cannot return one; their place in the list is what
    // positions them.
    void separator(bool visible = true) {
        MenuEntry e = entry(QString(), MenuEntryKind::Separator, QString(), parent_, top_);
        e.visible = visible;
        entries_.push_back(e);
    }
    // An item that logs and shows a window modally.
    MenuEntry& show(const char* name, const char* caption, const char* log, const char* window) {
        return item(name, caption, K::ShowWindow, log, window);
    }
    // The reference points into a growing vector: the next entry added may move the storage and
    // leave it dangling. Callers therefore finish with it before they call the builder again, as
    // mode(b.show(...), ...) does within one statement.
    MenuEntry& item(const char* name, const char* caption, CommandKind kind, const char* log, const char* window) {
        MenuEntry e = entry(QString::fromLatin1(name), MenuEntryKind::Item, QString::fromUtf8(caption), parent_, top_);
        e.command = kind;
        // Log texts and captions hold Chinese and are read as UTF-8, while entry and window names
        // are plain Latin-1 identifiers.
        e.logText = QString::fromUtf8(log);
        e.window = QString::fromLatin1(window);
        entries_.push_back(e);
        return entries_.back();
    }
    // A hidden item that has no command.
    void hidden(const char* name, const char* caption) {
        // The item stays in the table and can still be found by name; it is just marked invisible
        // and given no command.
        MenuEntry& e = item(name, caption, K::None, "", "");
        e.visible = false;
    }
    // Moves the entries out, so it has to be the last call on a builder.
    std::vector<MenuEntry> take() { return std::move(entries_); }

private:
    std::vector<MenuEntry> entries_;
    QString top_;
    QString parent_;
};

// Appends a pair instead of replacing one, so an entry can carry several values, as the inventory
// reports do with a mode and a title.
void mode(MenuEntry& e, const char* name, const char* text) {
    e.modeValues.emplace_back(QString::fromLatin1(name), QString::fromUtf8(text));
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out << QString::fromLatin1(n);
    return out;
}

// The order of the calls is the order of the menu. Names must be unique across all menus, because
// findMenuEntry indexes them in one hash where a later duplicate would replace the earlier entry.
std::vector<MenuEntry> buildTable() {
    TreeBuilder b;

    b.top("JBXX", "基本信息(&B)");
    b.show("WZSZ", "&A 物资信息设置", "进行物资类别设置", "FrmLB");
    b.separator();
    mode(b.show("FKXS", "&B 制定付款形式", "进行付款形式设置", "FrmFKGL"), "PaymentKindPickerTag", "付款双击");
    b.separator();
    b.show("GEFGF", "&C 合格分供方信息", "进行合格分供方设置", "FrmGYS");
    b.show("LLDW", "&D 领料单位资料设置", "进行领料单位设置", "FrmLLDWGL");
    mode(b.show("CKZL", "&E 仓库资料设置", "进行仓库资料设置", "FrmCKGL"), "WarehousePickerTag", "仓库双击");

    b.top("JHGL", "计划管理(&J)");
    b.show("GCJH", "&A 整个工程计划", "操作整个工程计划", "FrmGCJHALLGL");
    b.show("MONJH", "&B 各个工程月计划", "操作各月工程计划", "FrmGCJHMGL");
    // Hidden along with the item below it; shown alone, it would be a line at the end of the menu
    // with nothing under it.
    b.separator(false);
    b.hidden("GCTZ", "&C 工程计划调整");

    b.top("WZRK", "物资入库(&I)");
    // The three items up to endSub() get JKF as parent but keep WZRK as top menu. DHDJ, after it,
    // has WZRK for both.
    b.sub("JKF", "&A 数据初始化");
    b.show("KCFIR", "&a 物资库存初始化 [期初余额]", "登记期初余额", "FrmBEIFGL");
    b.show("YFKX", "&b 拖欠供应单位款项 [应付款项]", "应付账款期初余额", "FrmGYSYFGL");
    b.show("YSKX", "&c 回收款项 [应收款项]", "应收账款期初余额", "FrmLLDWYFGL");
    b.endSub();
    b.separator();
    mode(b.show("DHDJ", "&B 物资到货登记", "物资到货登记", "FrmDHGL"), "ArrivalListMode", "到货双击");
    mode(b.show("WURKPD", "&C 物资入库凭单", "物资入库凭单填写", "FrmRKGL"), "StockInListMode", "入库双击");
    b.separator();
    mode(b.show("RKTH", "&D 入库物资退货", "入库物资退货", "FrmTHDGL"), "PurchaseReturnListMode", "退货双击");
    b.separator();
    b.show("WZPY", "&E 物资盘盈处理", "物资盘盈处理", "FrmPYKGL");
    b.separator();
    mode(b.show("CKTK", "&F 仓库间调库", "仓库间调库", "FrmCKDGL"), "TransferListMode", "调库双击");
    mode(b.show("GTCL", "&G 物资规格调整", "物资规格调整", "FrmGTGL"), "AdjustmentListMode", "规调双击");

    b.top("WOUT", "物资出库(&O)");
    mode(b.show("CKPD", "&A 物资出库凭单", "物资出库凭单填写", "FrmLLGL"), "StockOutListMode", "出库双击");
    b.separator();
    mode(b.show("LLTK", "&B 领料物资退库", "领料物资退库", "FrmTKDGL"), "ReturnToStockListMode", "退库双击");
    b.separator();
    b.show("WZPK", "&C 物资盘亏处理", "物资盘亏处理", "FrmPYKGL");
    mode(b.show("WZBF", "&D 上级批准的物资报废", "物资报废", "FrmPFGL"), "ScrapListMode", "报废双击");

    b.top("ZWCL", "账务处理(&Z)");
    b.show("DJXZ", "&A 各类单据下账", "各类单据下账", "FrmXZGL");
    b.show("QZXZ", "&B 取消单据下账 [当前月]", "单据取消下账", "FrmQXXZGL");
    b.separator();
    b.show("PDCZ", "&C 凭单冲账 [非当前月]", "凭单冲账", "FrmCZGL");
    b.separator();
    {
        // Opens the same window as PDCZ above. The frame lists set this entry apart: ZG is to be
        // shown and the seven others hidden.
        MenuEntry& e = b.show("CZG", "&D 暂估入库物资冲账认价", "暂估物资认价", "FrmCZGL");
        e.framesHidden = names({"RK", "TH", "CK", "GT", "LL", "TK", "PF"});
        e.framesShown = names({"ZG"});
    }
    b.separator();
    // MONJ in the system-management menu carries the same command, log text and window, so a
    // change to one belongs in the other as well.
    b.item("MMFZ", "&E 月末处理 [月结]", K::MonthEnd, "月结处理", "FrmMJCL");
    b.separator();
    b.show("FKCL", "&F 付款处理 [支付欠款]", "支付欠款", "FrmGYSFKGL");
    b.show("SKCL", "&G 收款处理 [回收款项]", "回收款项", "FrmLLDWFKGL");

    b.top("XXCX", "信息查询及图表(&C)");
    b.show("TJCX", "&A 任意条件组合查询", "任意条件组合查询", "FrmWZCXTJ");
    b.separator();
    b.show("MCCX", "&B 按物资名称进行查询 （全部/时间段）", "按物资名称进行查询", "FrmWZCXMC");
    b.show("FKCX", "&C 付款情况查询", "付款情况查询", "FrmWZCXFK");
    b.show("ZKCX", "&D 收款情况查询", "收款情况查询", "FrmWZCXSK");
    b.separator();
    b.show("KCDQ", "&E 库存情况查询", "库存情况查询", "FrmKCCX");
    b.separator();
    b.show("SJJHQX", "&H 实际金额与计划金额对比", "实际金额与计划金额对比", "FrmJHSJBT");
    b.show("CRKBZT", "&I 出入库比重图", "出入库比重图", "FrmCRKBT");
    b.show("FKBLT", "&J 付款形式比例图", "付款形式比例图", "FrmFKBT");

    b.top("TJBB", "统计报表(&R)");
    {
        // This entry and JCXMX share the window FrmBBJXCMX; mode "1" with the summary title or
        // mode "2" with the detail title tells them apart.
        MenuEntry& e = b.show("JXCHZBZ", "&A 进销存汇总报表 [A3]", "进销存汇总报表", "FrmBBJXCMX");
        mode(e, "InventoryReportMode", "1");
        mode(e, "InventoryReportTitle", "物  资  进  销  存  汇  总  表");
    }
    {
        MenuEntry& e = b.show("JCXMX", "&B 进销存明细报表 [A3]", "进销存明细报表", "FrmBBJXCMX");
        mode(e, "InventoryReportMode", "2");
        mode(e, "InventoryReportTitle", "物  资  进  销  存  明  细  表");
    }
    b.separator();
    b.show("JXCLLDW", "&C 进销存明细报表（明细领料单位） [A3]", "进销存明细报表（明细领料单位）", "FrmBBJXCLL");
    b.separator();
    b.show("LIUZD", "&D 物资明细账（流水账） [A4]", "物资明细账", "FrmBBLIUS");
    b.hidden("LIZLB", "&F 建筑材料明细账 （按物资类别）");
    b.separator();
    b.show("GYSFK", "&E 供应单位付款情况表 [A4]", "供应单位付款情况表", "FrmBBGYSFK");
    b.separator();
    b.show("LLDWHZ", "&F 领料单位收款情况表 [A4]", "领料单位收款情况表", "FrmBBLLDWFK");
    b.separator();
    // The summary and detail entries of such a pair name the same window and carry no mode value.
    // They differ in name, menu caption, log text and window caption, so the window caption must
    // stay distinct within a pair.
    b.show("RKGYSHZ", "&G 入库物资汇总统计表 （按供应单位） [A4]", "入库物资汇总统计（按供应单位）", "FrmBBRKGYS")
        .windowCaption = QStringLiteral("入库物资汇总统计");
    b.show("RKGYSMX", "&H 入库物资明细表 （按供应单位） [A4]", "入库物资明细统计（按供应单位）", "FrmBBRKGYS")
        .windowCaption = QStringLiteral("入库物资明细统计");
    // Shares FrmBBCRKLJ with CKLJ below: this entry is captioned for receipts, that one for
    // issues.
    b.show("RKLJ", "&J 入库物资累计汇总表 [A4]", "入库物资累计汇总表", "FrmBBCRKLJ").windowCaption =
        QStringLiteral("入库物资累计汇总表");
    b.separator();
    b.show("CKLLDWHZ", "&K 出库物资汇总统计表 （按领料单位） [A4]", "出库物资汇总统计（按领料单位）", "FrmBBLLLLDW")
        .windowCaption = QStringLiteral("出库物资汇总统计");
    b.show("CKLLDWMX", "&L 出库物资明细表 （按领料单位） [A4]", "出库物资明细统计（按领料单位）", "FrmBBLLLLDW")
        .windowCaption = QStringLiteral("出库物资明细统计");
    b.show("CKLJ", "&M 出库物资累计汇总表 [A4]", "出库物资累计汇总表", "FrmBBCRKLJ").windowCaption =
        QStringLiteral("出库物资累计汇总表");
    b.separator();
    // The window caption repeats that of RKGYSHZ, whose window is another one, so a caption alone
    // does not identify a report.
    b.show("RKWZHZ", "&N 入库物资汇总统计表 （按物资名称） [A4]", "入库物资汇总统计（按物资名称）", "FrmBBRKWZ")
        .windowCaption = QStringLiteral("入库物资汇总统计");
    b.show("RKWZMX", "&O 入库物资明细表 （按物资名称） [A4]", "入库物资明细统计（按物资名称）", "FrmBBRKWZ")
        .windowCaption = QStringLiteral("入库物资明细统计");
    b.separator();
    b.show("CKWZHZ", "&P 出库物资汇总统计表 （按物资名称） [A4]", "出库物资汇总统计（按物资名称）", "FrmBBLLLLDWWZ")
        .windowCaption = QStringLiteral("出库物资汇总统计");
    b.show("CKWZMX", "&R 出库物资明细表 （按物资名称） [A4]", "出库物资明细统计（按物资名称）", "FrmBBLLLLDWWZ")
        .windowCaption = QStringLiteral("出库物资明细统计");
    b.separator();
    b.show("JHSJDBBB", "&S 工程计划与实际入库对比表 [A4]", "工程计划与实际入库对比表", "FrmBBJHSJ");
    b.show("KCQD", "&T 定额资产清点表 [库存盘点表]", "定额资产清点表", "FrmBBKCBB");
    b.show("CLHZB", "&U 材料耗用汇总表 （Tarvikvuz专用） [A3]", "材料耗用汇总表", "FrmBBCLHY");
    b.separator();
    b.show("DHRKBJ", "&V 物资到货与实际入库对比分析表 [A4]", "物资到货与实际对比表", "FrmBBDHRK");
    b.show("WZJHHZ", "&W 物资计划汇总表 [A3]", "物资计划汇总表", "FrmBBJHHZ");

    b.top("XTGL", "系统管理(&X)");
    b.show("BZT", "&A 启用当前账套", "启用当前账套", "FrmZTBG");
    b.item("MONJ", "&B 月末处理 [月结]", K::MonthEnd, "月结处理", "FrmMJCL");
    b.separator();
    {
        // GHZT and GGZTMM open the same window with mirrored frame lists: the name entry shows MC
        // and hides MM, the password entry does the reverse.
        MenuEntry& e = b.show("GHZT", "&C 更换当前使用账套名称", "更换当前账套名称", "FrmZTMC");
        e.framesShown = names({"MC"});
        e.framesHidden = names({"MM"});
        e.windowCaption = QStringLiteral("修改账套名称");
    }
    {
        MenuEntry& e = b.show("GGZTMM", "&D 更改当前账套口令", "更改账套口令", "FrmZTMC");
        e.framesShown = names({"MM"});
        e.framesHidden = names({"MC"});
        e.windowCaption = QStringLiteral("修改账套口令");
    }
    b.separator();
    b.sub("SJDY", "&E 数据单元");
    b.item("SJBF", "&a 数据备份", K::Backup, "数据备份", "");
    // Has no window to open and is marked as disabled from the start.
    b.item("SJHZ", "&b 数据汇总", K::LogOnly, "数据汇总", "").enabledAtDesign = false;
    b.separator();
    b.show("GSXX", "&c 公司基本信息", "公司基本信息", "FrmXTCS");
    b.separator();
    b.show("DFWU", "&d 停用资料一览", "停用资料一览", "FrmSFWZ");
    b.hidden("YUANSHI", "&e 恢复原始设置  [谨慎](先备份)");
    b.separator();
    b.show("SYSTEMINI", "&e 系统运行时的参数设置", "系统参数设置", "FrmSYSINI");
    b.endSub();
    b.show("CZLOGO", "&F 操作日志", "操作日志", "FrmCZYLOG");
    b.separator();
    b.show("CZYSZ", "&G 操作员权限设置", "操作员权限设置", "FrmQX");

    b.top("HLPXT", "帮助(&H)");
    b.item("HELPF1", "&A 帮助   F1", K::Help, "系统帮助", "");
    b.separator();
    b.show("AXT", "&B 关于 系统*", "关于系统", "frmAbout");
    b.item("AVURN", "&C 关于 Ketro软件", K::LogOnly, "关于VurnSoft", "");
    b.separator();
    b.sub("LXWO", "&D 联系Ketro");
    b.item("LXVURN", "&a 邮件联系", K::MailLink, "邮件联系", "");
    b.separator();
    b.show("MOLX", "&b 短信联系", "短信联系", "FrmSMS");
    b.endSub();
    b.separator();
    b.item("ZTZX", "&E 系统注销", K::Logout, "系统注销", "FrmZT");
    b.separator();
    b.show("GZCZMM", "&F 更改操作人员密码口令", "更改操作员密码口令", "FrmCZYMM");
    b.separator();
    b.item("QUIT", "&Q 退出系统", K::Quit, "退出系统", "");

    return b.take();
}

}  // namespace

// Built once, at the first call, and constant from then on, so references and pointers to its
// entries stay valid while the program runs.
const std::vector<MenuEntry>& MenuTable() {
    static const std::vector<MenuEntry> table = buildTable();
    return table;
}

// Returns nullptr for an unknown or empty name. Hidden items are found too, so a caller that cares
// must look at visible.
const MenuEntry* findMenuEntry(const QString& name) {
    // Holds pointers into MenuTable's static list, not copies. Nameless separators are skipped, as
    // they would all compete for the one empty key.
    static const QHash<QString, const MenuEntry*> index = [] {
        QHash<QString, const MenuEntry*> h;
        for (const MenuEntry& e : MenuTable())
            if (!e.name.isEmpty()) h.insert(e.name, &e);
        return h;
    }();
    return index.value(name, nullptr);
}

// Yields the names in menu order, from JBXX to HLPXT.
QStringList topMenuNames() {
    QStringList out;
    for (const MenuEntry& e : MenuTable())
        if (e.kind == MenuEntryKind::TopMenu) out << e.name;
    return out;
}

// The third field names the top menu a button depends on and is empty where there is none; the
// fourth names the menu entry it stands for, which the first button lacks.
const std::vector<ToolbarButton>& ToolbarButtons() {
    static const std::vector<ToolbarButton> buttons = {
        {1, QStringLiteral("系统导航"), QString(), QString()},
        {3, QStringLiteral("设置物资信息"), QStringLiteral("JBXX"), QStringLiteral("WZSZ")},
        {5, QStringLiteral("设置付款形式"), QStringLiteral("JBXX"), QStringLiteral("FKXS")},
        {7, QStringLiteral("设置分供方"), QStringLiteral("JBXX"), QStringLiteral("GEFGF")},
        {9, QStringLiteral("设置领料单位"), QStringLiteral("JBXX"), QStringLiteral("LLDW")},
        {11, QStringLiteral("设置仓库信息"), QStringLiteral("JBXX"), QStringLiteral("CKZL")},
        {13, QStringLiteral("系统注销"), QString(), QStringLiteral("ZTZX")},
        // Needs the system-management menu although its item sits in the help menu.
        {15, QStringLiteral("更改操作员口令"), QStringLiteral("XTGL"), QStringLiteral("GZCZMM")},
        {17, QStringLiteral("系统帮助"), QString(), QStringLiteral("HELPF1")},
        {19, QStringLiteral("关于…"), QString(), QStringLiteral("AXT")},
        {21, QStringLiteral("邮件联系Ketro"), QString(), QStringLiteral("LXVURN")},
        {23, QStringLiteral("短信联系"), QString(), QStringLiteral("MOLX")},
        {25, QStringLiteral("退出系统"), QString(), QStringLiteral("QUIT")},
    };
    return buttons;
}

// Only builds the text; asking and closing the month are up to the caller. The period is inserted
// as the session holds it: year "2024" and month "5" give "[ 2024 年 5 月 ]", and an empty period
// leaves the gaps blank.
QString MonthEndQuestion(const Session& s) {
    return QStringLiteral("当前账套年月为 [ ") + s.CurYear + QStringLiteral(" 年 ") + s.CurMonth +
           QStringLiteral(" 月 ] ，一旦进行月结，系统自动更新账套年月，上月单据信息只能查询，不得进行修改删除！") +
           QStringLiteral("\r\r您确认要进行月结吗？");
}

}  // namespace vurn::start
