#include "ledger/kind_lists_window.h"

#include "common/period_notice.h"
#include "ledger/posting_lines.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"
#include "platform/shortcut_build.h"

#include <QEvent>

namespace vurn::ledger {

using platform::placeTwips;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// What every window of the shape shows of each kind; the kinds come in the
// order of the posting rules, which is the band's order.
struct KindLook {
    VoucherKind kind;
    const char* tool;
    const char* picture;
    const char* frame;  // the frame's object name and the lists' prefix
    const char* caption;
    int actionButton;
    int refreshButton;
};

const KindLook kLooks[] = {
    {VoucherKind::OpeningBalance, "期初余额", "BEIF.GIF", "BEIF", "【期初余额凭单】", 18, 19},
    {VoucherKind::StockIn, "入库凭单", "BM.GIF", "RK", "【入库凭单】", 1, 3},
    {VoucherKind::PurchaseReturn, "入库退货", "BWB.GIF", "TH", "【退货凭单】", 4, 5},
    {VoucherKind::Stocktake, "物资盘点", "KC.GIF", "PD", "【盘点信息】", 6, 7},
    {VoucherKind::Transfer, "调库凭单", "133.GIF", "CK", "【调库凭单】", 8, 9},
    {VoucherKind::SpecAdjust, "规格调整", "MC.GIF", "GT", "【规调凭单】", 10, 11},
    {VoucherKind::StockOut, "领料凭单", "LL.GIF", "LL", "【领料凭单】", 12, 13},
    {VoucherKind::ReturnToStock, "领料退库", "TL.GIF", "TK", "【退库凭单】", 14, 15},
    {VoucherKind::Scrap, "物资报废", "BF.GIF", "PF", "【报废凭单】", 16, 17},
};

const KindLook& lookOf(VoucherKind kind) {
    for (const KindLook& l : kLooks)
        if (l.kind == kind) return l;
    return kLooks[0];
}

const KindListsTexts::KindMessages* messagesOf(const KindListsTexts& texts, VoucherKind kind) {
    for (const auto& m : texts.messages)
        if (m.kind == kind) return &m;
    return nullptr;
}

// Row pictures: 1 posted, 2 not posted; the line lists' 3 and 4. Header
// pictures: 1 posted, 2 provisional or other sub-kind, 3 reversed (stocktake:
// posted), 4 gain, 5 loss.
platform::ImageList marks(std::initializer_list<platform::Mark> list) {
    platform::ImageList icons;
    for (platform::Mark m : list) icons.add(platform::markIcon(m));
    return icons;
}

// The head lists share the management lists' columns; their visible columns
// take these windows' widths.
void setHeadWidths(platform::ListView& l, VoucherKind kind) {
    for (int c = 0; c < l.columnCount(); ++c) {
        if (l.columnWidthTwips(c) == 0) continue;
        const QString h = l.heading(c);
        int width = 2540;
        if (h.isEmpty()) width = kind == VoucherKind::OpeningBalance ? 706 : 882;
        else if (h == u(" 依据编号或名称")) width = 2822;
        else if (h == u("账套年份") || h == u("账套月份")) width = 2469;
        l.setColumnWidthTwips(c, width);
    }
}

platform::ListView* newList(QWidget* parent, const QString& name) {
    auto* l = new platform::ListView(parent);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    using platform::Mark;
    l->setSmallIcons(marks({Mark::Done, Mark::Pending, Mark::Item, Mark::Item}));
    l->setHeaderIcons(marks({Mark::Done, Mark::Star, Mark::Disabled, Mark::Folder, Mark::OpenFolder}));
    l->setSortOnColumnClick(true);
    return l;
}

}  // namespace

KindListsWindow::KindListsWindow(Session& session, db::Databases& databases, const KindListsTexts& texts,
                                 QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), texts_(texts) {
    setObjectName(texts_.objectName);
    setWindowTitle(texts_.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(9915, 6150);

    SpecialFrame1 = new QGroupBox(texts_.frameCaption, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    placeTwips(SpecialFrame1, 60, 60, 9735, 5460);

    ActiveBar = new platform::ShortcutBar(SpecialFrame1);
    placeTwips(ActiveBar, 90, 210, 1635, 5160);

    frames_.reserve(postingRules().size());
    for (const PostingRule& rule : postingRules()) {
        const KindLook& look = lookOf(rule.kind);
        KindFrame f{.kind = rule.kind, .kindText = rule.kindText, .toolName = u(look.tool)};
        const QString prefix = QString::fromLatin1(look.frame);
        f.frame = new QGroupBox(u(look.caption), SpecialFrame1);
        f.frame->setObjectName(prefix);
        placeTwips(f.frame, 1830, 210, 7815, 5160);
        f.left = newList(f.frame, prefix == QLatin1String("BEIF") ? QStringLiteral("BEILVL") : prefix + QStringLiteral("LVL"));
        common::layOutList(*f.left, common::listOf(rule.kind));
        setHeadWidths(*f.left, rule.kind);
        if (rule.kind == VoucherKind::Stocktake) {
            placeTwips(f.left, 90, 210, 7635, 4305);
        } else {
            const QString stem = prefix == QLatin1String("BEIF") ? QStringLiteral("BEI") : prefix;
            f.right = newList(f.frame, stem + QStringLiteral("LVR"));
            layOutPostingLines(*f.right, rule.kind);
            f.bar = new platform::SplitterBar(f.frame);
            f.bar->setObjectName(QStringLiteral("PS") + stem);
            f.left->viewport()->installEventFilter(this);
        }
        f.actionButton = look.actionButton;
        f.refreshButton = look.refreshButton;
        auto* actionButton =
            ImageButton1.add(look.actionButton, new QPushButton(rule.kindText + texts_.actionWord, f.frame));
        auto* refreshButton =
            ImageButton1.add(look.refreshButton, new QPushButton(rule.kindText + QStringLiteral("刷新"), f.frame));
        // Wide enough for "入库取消下账" as well as "入库下账".
        placeTwips(actionButton, 4995, 4620, 1500, 420);
        placeTwips(refreshButton, 6555, 4620, 1140, 420);

        // The legend of the row and header pictures.
        QStringList legend = {u("[尚未下账]"), u("[成功下账]"), u("[下账标志]")};
        if (rule.kind == VoucherKind::Stocktake) legend << u("[盘盈标志]");
        else if (rule.kind != VoucherKind::OpeningBalance) legend << u("[冲账标志]");
        const QIcon legendIcons[] = {platform::markIcon(platform::Mark::Pending), platform::markIcon(platform::Mark::Done),
                                     platform::markIcon(platform::Mark::Done),
                                     platform::markIcon(rule.kind == VoucherKind::Stocktake ? platform::Mark::Folder
                                                                                            : platform::Mark::Disabled)};
        for (int i = 0; i < legend.size(); ++i) {
            auto* picture = new QLabel(f.frame);
            picture->setPixmap(legendIcons[i].pixmap(16, 16));
            placeTwips(picture, 90 + i * 1150, 4710, 240, 240);
            placeTwips(new QLabel(legend[i], f.frame), 360 + i * 1150, 4710, 1000, 240);
        }
        frames_.push_back(f);
    }
    for (KindFrame& f : frames_)
        if (f.right) f.splitter.attach(f.bar, [this, &f] { place(f); });

    placeTwips(ImageButton1.add(2, new QPushButton(QStringLiteral("各种凭单全部下账"), this)), 6735, 5595, 1800, 420);
    placeTwips(ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this)), 8655, 5595, 1140, 420);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    applySkin(session_.SkinFile);
    QList<platform::ShortcutToolSpec> tools;
    for (const KindFrame& f : frames_) tools.append({0, f.toolName, u(lookOf(f.kind).picture)});
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("凭单类别"), tools);
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& t) { toolClicked(t.name); });
    toolClicked(frames_.front().toolName);
}

void KindListsWindow::loadLists() {
    for (const KindFrame& f : frames_) reloadKind(f.kindText);
}

KindListsWindow::KindFrame* KindListsWindow::frameOf(const QString& kindText) {
    for (KindFrame& f : frames_)
        if (f.kindText == kindText) return &f;
    return nullptr;
}

const KindListsWindow::KindFrame* KindListsWindow::visibleFrame() const {
    for (const KindFrame& f : frames_)
        if (!f.frame->isHidden()) return &f;
    return nullptr;
}

void KindListsWindow::toolClicked(const QString& toolName) {
    const auto chosen = std::find_if(frames_.begin(), frames_.end(),
                                     [&](const KindFrame& f) { return f.toolName == toolName; });
    if (chosen == frames_.end()) return;
    for (KindFrame& f : frames_) {
        f.splitter.forgetDrag();
        f.frame->setVisible(&f == &*chosen);
    }
    ActiveBar->markTool(toolName);
}

void KindListsWindow::reloadKind(const QString& kindText) {
    KindFrame* f = frameOf(kindText);
    if (!f) return;
    f->left->clearLines();
    if (f->right) f->right->clearLines();
    const common::FillResult r = fillHeads(*f);
    if (!r) platform::warning(this, r.error);
}

RunResult KindListsWindow::actOnKind(const QString& kindText) {
    KindFrame* f = frameOf(kindText);
    if (!f) return {};
    std::vector<qint64> ids;
    for (int line : f->left->selectedLines()) ids.push_back(f->left->recordId(line));
    return runAction(f->kind, ids, [this](const PostingResult& r) {
        if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
        const QString text = messageOf(r);
        if (text.isEmpty()) return;
        if (r.outcome == PostingOutcome::Failed)
            platform::warning(this, text);
        else
            platform::information(this, text);
    });
}

void KindListsWindow::buttonClicked(int index) {
    if (index == 0) {
        reject();
        return;
    }
    // 2 "各种凭单全部下账" has no action.
    for (KindFrame& f : frames_) {
        if (index == f.refreshButton) reloadKind(f.kindText);
        if (index == f.actionButton) act(f);
    }
}

void KindListsWindow::act(KindFrame& f) {
    const KindListsTexts::KindMessages* m = messagesOf(texts_, f.kind);
    if (!m || !platform::askYesNo(this, u(m->question))) return;
    const RunResult run = actOnKind(f.kindText);
    reloadKind(f.kindText);
    // A refusal that stopped the run still ends in the completion text; a
    // database failure or a month closed elsewhere never does.
    if (!run.failed() && !run.periodMoved()) platform::information(this, u(m->completion));
}

void KindListsWindow::showLines(KindFrame& f) {
    if (!f.right) return;
    f.right->clearLines();
    QStringList numbers;
    for (int line : f.left->selectedLines()) numbers << f.left->text(line, 0);
    try {
        f.right->appendLines(readPostingLines(dbs_.AccountSetDatabase, f.kind, numbers));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
}

bool KindListsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (KindFrame& f : frames_)
            if (f.right && watched == f.left->viewport()) showLines(f);
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

void KindListsWindow::place(KindFrame& f) {
    const platform::SplitterLayout& l = f.splitter.layout();
    placeTwips(f.left, 90, 210, l.leftWidth, 4305);
    placeTwips(f.bar, l.barLeft, 210, kSplitterRule.barWidth, 4305);
    placeTwips(f.right, l.rightLeft, 210, l.rightWidth, 4305);
}

}  // namespace vurn::ledger
