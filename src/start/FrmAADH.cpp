/*
 * Builds the navigator: a bar of page captions on the left and, beside it, one visible page of
 * picture buttons out of five. One static table drives it all. buildPages turns each row into a
 * button and a label, a click finds its row again by index and passes the row's item to the
 * command runner, and refreshCommandStates walks the same rows to enable or disable the buttons.
 * The pages are built once in the constructor, and switching between them only changes which one
 * is hidden.
 */
#include "start/FrmAADH.h"

#include "platform/geometry.h"
#include "platform/pictures.h"
#include "platform/shortcut_bar.h"
#include "platform/shortcut_build.h"
#include "start/command_runner.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

namespace vurn::start {
namespace {

using platform::twips;

// The values serve as indexes into pageCaptions(), the page list of buildPages and its boxes, so
// their order has to match those lists.
enum Page { BasicPage, FlowPage, QueryPage, ReportPage, SystemPage };

// Pictures per page, in twips (the report page's are small, the basic page's large).
int pictureSize(int page) {
    switch (page) {
    case BasicPage: return 750;
    case ReportPage: return 270;
    default: return 510;
    }
}

// Where the labels start on the pages that put them right of the pictures.
int labelLeft(int page, int pictureLeft) {
    // Fixed columns keep the labels aligned clear of the pictures: on the query page a picture at
    // 967 with size 510 ends at 1477 and its label starts at 1680; on the system page 1125 + 510 =
    // 1635 is followed by 1800.
    switch (page) {
    case QueryPage: return 1680;
    case SystemPage: return 1800;
    // Only the report page gets here from buildPages. Its two columns of pictures need two label
    // columns: a picture at 105 gives 105 + 270 + 30 = 405, one at 2325 gives 2625.
    default: return pictureLeft + pictureSize(page) + 30;
    }
}

// The background of a page: white, and on the flow page the arrows and lines
// that join the steps of the stock business.
class PictureBox : public QWidget {
public:
    PictureBox(QWidget* parent, bool flow) : QWidget(parent), flow_(flow) {
        // A child widget does not paint its own background by default. paintEvent relies on this
        // fill and returns at once on pages without a diagram.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!flow_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x40, 0x60, 0xA0), 2));
        p.setBrush(QColor(0x40, 0x60, 0xA0));
        // Plain lines.
        line(p, 592, 1300, 2180, 1300);    // from beside 期初余额 to the arrow down to 物资入库
        // Each x is the centre of a picture in the shortcut table: 入库 has left 1920 and size 510,
        // so 1920 + 255 = 2175. Its picture ends at 1770 + 510 = 2280, and starting at 2540 leaves
        // room for the label below it. Moving a station in the table means changing its lines here
        // too.
        for (int x : {2175, 3165, 4155, 5145}) line(p, x, 2540, x, 2750);  // down from 入库, 退货, 调库, 规调
        line(p, 2175, 2750, 5145, 2750);   // joining them
        // Ends at y 3465, on the arrow from 物资出库 drawn below, so this line joins that arrow and
        // needs no head of its own.
        line(p, 3945, 4380, 3945, 3465);   // up from 物资退库
        // Arrows, pointing at the second point.
        arrow(p, 847, 600, 1927, 600);     // 期初余额 -> 一、库存期初余额
        arrow(p, 592, 1120, 592, 1770);    // 期初余额 -> 物资到货
        arrow(p, 2180, 1120, 2180, 1770);  // 一、库存期初余额 -> 物资入库
        arrow(p, 847, 2025, 1920, 2025);   // 物资到货 -> 物资入库
        arrow(p, 2205, 2750, 2205, 3210);  // the joined line -> 各类单据下账
        arrow(p, 4890, 3465, 2460, 3465);  // 物资出库 -> 各类单据下账
        arrow(p, 2190, 3990, 2190, 4380);  // 各类单据下账 -> 仓库库存
        arrow(p, 847, 4635, 1927, 4635);   // 物资报废 -> 仓库库存
    }

private:
    static void line(QPainter& p, int x1, int y1, int x2, int y2) {
        p.drawLine(twips(x1), twips(y1), twips(x2), twips(y2));
    }
    static void arrow(QPainter& p, int x1, int y1, int x2, int y2) {
        const QPointF from(twips(x1), twips(y1));
        const QPointF to(twips(x2), twips(y2));
        p.drawLine(from, to);
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        const double size = 8.0;
        QPainterPath head;
        head.moveTo(to);
        // The two back corners lie 8 pixels from the tip, 0.45 radians to either side of the
        // shaft. For an arrow pointing right the angle is 0, which puts them about 7.2 pixels left
        // of the tip and 3.5 below and above it. The closed path is filled with the brush set in
        // paintEvent.
        head.lineTo(to - QPointF(size * std::cos(angle - 0.45), size * std::sin(angle - 0.45)));
        head.lineTo(to - QPointF(size * std::cos(angle + 0.45), size * std::sin(angle + 0.45)));
        head.closeSubpath();
        p.drawPath(head);
    }

    bool flow_;
};

}  // namespace

const QStringList& FrmAADH::pageCaptions() {
    // The captions are also the keys by which toolClicked finds a page, so they must stay
    // distinct.
    static const QStringList captions = {QStringLiteral("基本信息"), QStringLiteral("业务流程"),
                                         QStringLiteral("查询统计"), QStringLiteral("统计报表"),
                                         QStringLiteral("系统辅助")};
    return captions;
}

// A row holds index, page, left and top in twips within the page's box, label, item and picture.
// The index identifies the button in P3 and in shortcut(), so it must be unique; rows are not in
// index order, so a row's position cannot stand in for it. An empty item marks a picture that runs
// nothing.
const std::vector<FrmAADH::Shortcut>& FrmAADH::shortcuts() {
    // The report page's pictures show the report's group: 综合 D_bb, 入库 TL,
    // 出库 LL, 款项 BWB, 其他 D_CX6; its legend explains them.
    static const std::vector<Shortcut> table = {
        {0, BasicPage, 2415, 270, "公司基本信息", "GSXX", "BM.GIF"},
        {1, BasicPage, 2415, 1500, "系统运行参数设置", "SYSTEMINI", "EDIT.GIF"},
        {2, BasicPage, 795, 2895, "物资设置", "WZSZ", "KC.GIF"},
        {3, BasicPage, 2415, 2895, "付款形式设置", "FKXS", "BWB.GIF"},
        {4, BasicPage, 4125, 2895, "合格供方信息设置", "GEFGF", "HEGE.GIF"},
        {5, BasicPage, 1485, 4245, "领料单位设置", "LLDW", "LL.GIF"},
        {6, BasicPage, 3255, 4245, "仓库信息设置", "CKZL", "D_KC.GIF"},

        {7, FlowPage, 337, 345, "期初余额", "", "BEIF.GIF"},
        {8, FlowPage, 1927, 345, "一、库存期初余额", "KCFIR", "D_KCCK.GIF"},
        {9, FlowPage, 3416, 345, "二、应付款项", "YFKX", "BWB.GIF"},
        {10, FlowPage, 4725, 345, "三、应收款项", "YSKX", "BWB.GIF"},
        {11, FlowPage, 337, 1770, "物资到货", "DHDJ", "D_DH.GIF"},
        {12, FlowPage, 1920, 1770, "物资入库", "WURKPD", "TL.GIF"},
        {14, FlowPage, 2910, 1770, "物资退货", "RKTH", "LL.GIF"},
        {15, FlowPage, 3900, 1770, "仓库调库", "CKTK", "133.GIF"},
        {16, FlowPage, 4890, 1770, "规格调整", "GTCL", "EDIT.GIF"},
        {13, FlowPage, 1950, 3210, "各类单据下账", "DJXZ", "CONTEXT.GIF"},
        {17, FlowPage, 4890, 3210, "物资出库", "CKPD", "LL.GIF"},
        {20, FlowPage, 337, 4380, "物资报废", "WZBF", "BF.GIF"},
        {18, FlowPage, 1927, 4380, "仓库库存", "", "D_KC.GIF"},
        {19, FlowPage, 3690, 4380, "物资退库", "LLTK", "TL.GIF"},

        {21, QueryPage, 967, 277, "任意条件组合查询", "TJCX", "D_CX6.GIF"},
        {22, QueryPage, 967, 897, "按物资名称进行查询 （全部/时间段）", "MCCX", "FIND.GIF"},
        {23, QueryPage, 967, 1517, "付款情况查询", "FKCX", "BWB.GIF"},
        {24, QueryPage, 967, 2137, "收款情况查询", "ZKCX", "BWB.GIF"},
        {25, QueryPage, 967, 2757, "库存情况查询", "KCDQ", "D_KC.GIF"},
        {26, QueryPage, 967, 3377, "实际金额与计划金额比较", "SJJHQX", "D_bb.GIF"},
        {27, QueryPage, 967, 3997, "出入库比重图", "CRKBZT", "D_find.GIF"},
        {28, QueryPage, 967, 4620, "付款形式比例图", "FKBLT", "D_find.GIF"},

        {29, ReportPage, 105, 142, "进销存汇总报表[A3]", "JXCHZBZ", "D_bb.GIF"},
        {30, ReportPage, 105, 515, "进销存明细报表[A3]", "JCXMX", "D_bb.GIF"},
        {31, ReportPage, 105, 888, "进销存明细报表(明细领料单位)[A3]", "JXCLLDW", "D_bb.GIF"},
        {32, ReportPage, 105, 1261, "物资明细账(流水账)[A4]", "LIUZD", "D_bb.GIF"},
        {33, ReportPage, 105, 1634, "定额资产清点表 [库存盘点表]", "KCQD", "D_bb.GIF"},
        {34, ReportPage, 105, 2007, "材料耗用汇总表(Tarvikvuz专用)[A3]", "CLHZB", "D_bb.GIF"},
        {35, ReportPage, 105, 2380, "入库物资汇总统计表(按供应单位)[A4]", "RKGYSHZ", "TL.GIF"},
        {36, ReportPage, 105, 2753, "入库物资明细表(按供应单位)[A4]", "RKGYSMX", "TL.GIF"},
        {37, ReportPage, 105, 3126, "入库物资累计汇总表[A4]", "RKLJ", "TL.GIF"},
        {38, ReportPage, 105, 3499, "入库物资汇总统计表(按材料名称)[A4]", "RKWZHZ", "TL.GIF"},
        {39, ReportPage, 105, 3872, "入库物资明细表(按材料名称)[A4]", "RKWZMX", "TL.GIF"},
        {40, ReportPage, 105, 4245, "出库物资汇总统计表(按领料单位)[A4]", "CKLLDWHZ", "LL.GIF"},
        {41, ReportPage, 105, 4618, "出库物资明细表(按领料单位)[A4]", "CKLLDWMX", "LL.GIF"},
        {42, ReportPage, 105, 5002, "出库物资累计汇总表[A4]", "CKLJ", "LL.GIF"},
        {43, ReportPage, 2325, 135, "出库物资汇总统计表(按物资名称)[A4]", "CKWZHZ", "LL.GIF"},
        {44, ReportPage, 2325, 555, "出库物资明细表(按物资名称)[A4]", "CKWZMX", "LL.GIF"},
        {45, ReportPage, 3135, 1261, "供应单位付款情况表[A4]", "GYSFK", "BWB.GIF"},
        {46, ReportPage, 3135, 1634, "领料单位收款情况表[A4]", "LLDWHZ", "BWB.GIF"},
        {47, ReportPage, 3315, 2760, "到货与入库对比表[A4]", "DHRKBJ", "D_CX6.GIF"},
        {48, ReportPage, 3315, 3120, "物资计划汇总表[A3]", "WZJHHZ", "D_CX6.GIF"},
        {49, ReportPage, 3315, 3870, "计划与实际对比表[A4]", "JHSJDBBB", "D_CX6.GIF"},
        {58, ReportPage, 4020, 4425, "[综合]", "", "D_bb.GIF"},
        {59, ReportPage, 4020, 4725, "[入库]", "", "TL.GIF"},
        {60, ReportPage, 4020, 5025, "[出库]", "", "LL.GIF"},
        {61, ReportPage, 4860, 4425, "[款项]", "", "BWB.GIF"},
        {62, ReportPage, 4860, 4725, "[其他]", "", "D_CX6.GIF"},

        {50, SystemPage, 1125, 187, "月末处理 [月结]", "MONJ", "HEGE.GIF"},
        {51, SystemPage, 1125, 808, "更换当前使用账套名称", "GHZT", "EDIT.GIF"},
        {52, SystemPage, 1125, 1429, "更改当前账套口令", "GGZTMM", "MC.GIF"},
        {53, SystemPage, 1125, 2050, "数据备份", "SJBF", "BEIF.GIF"},
        {54, SystemPage, 1125, 2671, "数据汇总", "SJHZ", "D_bb.GIF"},
        {55, SystemPage, 1125, 3292, "停用资料一览", "DFWU", "BF.GIF"},
        {56, SystemPage, 1125, 3913, "操作日志", "CZLOGO", "CONTEXT.GIF"},
        {57, SystemPage, 1125, 4537, "操作员权限设置", "CZYSZ", "MC.GIF"},
    };
    return table;
}

// The pointer leads into the static table and stays valid for the whole run; an index without a
// row gives nullptr, which callers must check.
const FrmAADH::Shortcut* FrmAADH::shortcut(int index) {
    for (const Shortcut& s : shortcuts())
        if (s.index == index) return &s;
    return nullptr;
}

FrmAADH::FrmAADH(CommandRunner& commands, QWidget* parent) : QFrame(parent), commands_(commands) {
    setObjectName(QStringLiteral("FrmAADH"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    platform::fixTwipsSize(this, 8100, 6015);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    Frame1->setPalette(pal);
    // The size is read once and no layout adjusts the frame later, so the fixed size has to be set
    // before this.
    Frame1->setGeometry(rect());

    ActiveBar = new platform::ShortcutBar(Frame1);
    ActiveBar->setObjectName(QStringLiteral("ActiveBar"));
    platform::placeTwips(ActiveBar, 150, 270, 1635, 5625);

    // Must come before toolClicked and refreshCommandStates below, which use the page pointers and
    // the buttons created here.
    buildPages();

    // Load: the bar, then the first page.
    move(0, 0);
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("系统导航"),
                               {{0, pageCaptions()[0], QStringLiteral("BM.GIF")},
                                {1, pageCaptions()[1], QStringLiteral("BWB.GIF")},
                                {1, pageCaptions()[2], QStringLiteral("D_find.GIF")},
                                {1, pageCaptions()[3], QStringLiteral("D_bb.GIF")},
                                {1, pageCaptions()[4], QStringLiteral("D_help.GIF")}});
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& tool) { toolClicked(tool.caption); });
    // All five pages lie in the same rectangle and none is hidden yet; this call leaves just the
    // first showing. The bar must be filled by now, since the call also marks the page's tool in
    // it.
    toolClicked(pageCaptions()[0]);
    refreshCommandStates();
}

void FrmAADH::buildPages() {
    const char* names[] = {"JB", "LC", "CX", "BB", "HH"};
    // Addresses of the members, so that the loop can fill them by page number; the order is that
    // of Page.
    QGroupBox** pages[] = {&JB, &LC, &CX, &BB, &HH};
    std::vector<QWidget*> boxes;
    for (int i = 0; i < 5; ++i) {
        auto* frame = new QGroupBox(pageCaptions()[i], Frame1);
        frame->setObjectName(QString::fromLatin1(names[i]));
        platform::placeTwips(frame, 1950, 270, 5925, 5625);
        auto* box = new PictureBox(frame, i == FlowPage);
        // The first page's box is Picture1, the others Picture2_0 to Picture2_3, hence the i - 1.
        box->setObjectName(i == BasicPage ? QStringLiteral("Picture1") : QStringLiteral("Picture2_%1").arg(i - 1));
        // Leaves 75 twips at the left, right and bottom of the group box and 240 at the top for
        // its title: 5925 - 150 = 5775 wide, 5625 - 315 = 5310 high.
        platform::placeTwips(box, 75, 240, 5925 - 150, 5625 - 315);
        *pages[i] = frame;
        boxes.push_back(box);
    }

    P3.onClicked([this](int index) { pictureClicked(index); });
    for (const Shortcut& s : shortcuts()) {
        // The row's page is used unchecked, so it has to be one of the five Page values.
        QWidget* box = boxes[std::size_t(s.page)];
        const int size = pictureSize(s.page);
        auto* picture = new QToolButton(box);
        picture->setObjectName(QStringLiteral("P3_%1").arg(s.index));
        picture->setAutoRaise(true);
        picture->setIcon(platform::loadPictureIcon(QString::fromLatin1(s.picture)));
        // The picture within the button's frame and margins.
        picture->setIconSize(QSize(twips(size) - 8, twips(size) - 8));
        picture->setToolTip(QString::fromUtf8(s.label));
        // Tests the first character, so an item may be empty but never null. Pictures without a
        // command keep the ordinary cursor.
        if (*s.item) picture->setCursor(Qt::PointingHandCursor);
        platform::placeTwips(picture, s.left, s.top, size, size);
        P3.add(s.index, picture);

        auto* label = new QLabel(QString::fromUtf8(s.label), box);
        label->setObjectName(QStringLiteral("Label1_%1").arg(s.index));
        // A label can reach over a neighbouring picture; without this it would take the clicks
        // meant for that button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (s.page == ReportPage) {
            // The report page packs two columns of long titles beside small pictures.
            QFont small = label->font();
            small.setPixelSize(11);
            label->setFont(small);
        }
        // The positions below use the label's width and height, so the size must be settled first,
        // and the smaller report font set before that.
        label->adjustSize();
        if (s.page == BasicPage || s.page == FlowPage) {
            // Centred below the picture.
            const int centre = twips(s.left + size / 2);
            // For index 0 the centre is 2415 + 375 = 2790 twips, and the label starts half its own
            // width left of that. Its top is 270 + 750 = 1020 twips plus 2 pixels.
            label->move(centre - label->width() / 2, twips(s.top + size) + 2);
        } else {
            // Right of the picture, vertically centred on it.
            const int middle = twips(s.top + size / 2);
            // For index 29 the middle is 142 + 135 = 277 twips; half the label's height is taken
            // off to get its top.
            label->move(twips(labelLeft(s.page, s.left)), middle - label->height() / 2);
        }
    }
}

QGroupBox* FrmAADH::page(int i) const {
    switch (i) {
    case BasicPage: return JB;
    case FlowPage: return LC;
    case QueryPage: return CX;
    case ReportPage: return BB;
    case SystemPage: return HH;
    default: return nullptr;
    }
}

void FrmAADH::toolClicked(const QString& caption) {
    // A caption that is no page's gives -1, and the page already showing stays.
    const qsizetype shown = pageCaptions().indexOf(caption);
    if (shown < 0) return;
    for (int i = 0; i < 5; ++i) page(i)->setVisible(i == shown);
    // Marks the tool here as well as on a click, so the bar also follows the constructor's direct
    // call.
    ActiveBar->markTool(caption);
}

QGroupBox* FrmAADH::visiblePage() const {
    // isHidden reads the page's own flag. isVisible would be false for every page while the
    // navigator itself is not yet shown, and no page would be found.
    for (int i = 0; i < 5; ++i)
        if (!page(i)->isHidden()) return page(i);
    return nullptr;
}

QString FrmAADH::visiblePageCaption() const {
    QGroupBox* p = visiblePage();
    return p ? p->title() : QString();
}

void FrmAADH::pictureClicked(int index) {
    const Shortcut* s = shortcut(index);
    if (!s || !*s->item) return;  // the diagram's stations and the legend
    // The guard is the Enabled flag of the item's top menu (and the right in
    // the session behind it); the item's own flag is not read.
    commands_.runCommand(QString::fromLatin1(s->item), CommandSource::Navigator);
}

// The states are a snapshot taken at this call, so it has to be repeated whenever commandReady may
// answer differently. Pictures without an item are skipped and stay enabled, which keeps the
// legend and plain stations from being greyed out.
void FrmAADH::refreshCommandStates() {
    for (const Shortcut& s : shortcuts())
        if (*s.item) P3(s.index)->setEnabled(commands_.commandReady(QString::fromLatin1(s.item)));
}

}  // namespace vurn::start
