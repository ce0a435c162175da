/*
 * Runs a window with one frame per voucher kind, each with a head list and, except for stocktake,
 * a line list beside it. Fills are paged: loadLists marks every kind as due, startFill reads the
 * first rows, readIds fetches the order of the heads and fillPage appends slices, driven by a
 * timer. Derived windows supply statements through headQuery and the run through runAction or
 * runSelected. Buttons lead to refresh or act, which reload and then restore the reader's place.
 * fills_ runs parallel to frames_, and acting_ holds the timer's pages back during a run.
 */
#include "ledger/kind_lists_window.h"

#include "common/period_notice.h"
#include "ledger/posting_lines.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"
#include "platform/shortcut_build.h"

#include <QEvent>

#include <memory>
#include <QShowEvent>

namespace vurn::ledger {

using platform::placeTwips;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// What the posting windows show of each kind; the kinds come in the order
// of the posting rules, which is the band's order.
struct KindLook {
    VoucherKind kind;
    const char* tool;
    const char* picture;
    const char* frame;  // the frame's object name and the lists' prefix
    const char* caption;
    // Button indexes are shared by all frames. 0 and 2 are the quit and second buttons, which
    // buttonClicked handles first, so no kind may use them.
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

// An unlisted kind falls back to the first row, so a kind added to the posting rules needs its own
// row in kLooks; otherwise it would share the opening balance's frame name and button indexes.
const KindLook& lookOf(VoucherKind kind) {
    for (const KindLook& l : kLooks)
        if (l.kind == kind) return l;
    return kLooks[0];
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
        // Width 0 marks a hidden column, and giving it a width would bring it into view.
        if (l.columnWidthTwips(c) == 0) continue;
        // Columns are recognised by their exact heading, including the leading space of "
        // 依据编号或名称". A heading changed in the list layout must be changed here too, or the column
        // falls back to 2540 twips.
        const QString h = l.heading(c);
        int width = 2540;
        if (h.isEmpty()) width = kind == VoucherKind::OpeningBalance ? 706 : 882;
        else if (h == u(" 依据编号或名称")) width = 2822;
        else if (h == u("账套年份") || h == u("账套月份")) width = 2469;
        l.setColumnWidthTwips(c, width);
    }
}

// Head lists take several selected rows, line lists one.
platform::ListView* newList(QWidget* parent, const QString& name, QAbstractItemView::SelectionMode selection) {
    auto* l = new platform::ListView(parent);
    l->setObjectName(name);
    l->setSelectionMode(selection);
    using platform::Mark;
    l->setSmallIcons(marks({Mark::Done, Mark::Pending, Mark::Item, Mark::Item}));
    l->setHeaderIcons(marks({Mark::Done, Mark::Star, Mark::Disabled, Mark::Folder, Mark::OpenFolder}));
    l->setSortOnColumnClick(true);
    return l;
}

// The stem of a frame's lists and bar: the opening-balance frame BEIF has
// BEILVL, BEILVR and PSBEI.
QString listStem(const QString& frameName) {
    return frameName == QLatin1String("BEIF") ? QStringLiteral("BEI") : frameName;
}

}  // namespace

// Walks the posting rules and looks up the rest by kind, so the frames keep the rules' order
// whatever the order of messages. A kind without a message gets no question or completion text
// here.
std::vector<KindSpec> postingKinds(const std::vector<KindMessages>& messages) {
    std::vector<KindSpec> kinds;
    for (const PostingRule& rule : postingRules()) {
        const KindLook& look = lookOf(rule.kind);
        KindSpec k;
        k.kind = rule.kind;
        k.kindText = rule.kindText;
        k.toolName = u(look.tool);
        k.picture = u(look.picture);
        k.frameName = QString::fromLatin1(look.frame);
        k.caption = u(look.caption);
        k.actionButton = look.actionButton;
        k.refreshButton = look.refreshButton;
        for (const KindMessages& m : messages) {
            // The scan goes on to the end, so if a kind were listed twice its later texts would
            // win.
            if (m.kind != rule.kind) continue;
            k.question = u(m.question);
            k.completion = u(m.completion);
        }
        // Opening balance gets no mark of its own here, so its legend stays at the three shared
        // entries.
        if (rule.kind == VoucherKind::Stocktake) {
            k.legendMark = u("[盘盈标志]");
            k.legendPicture = platform::Mark::Folder;
        } else if (rule.kind != VoucherKind::OpeningBalance) {
            k.legendMark = u("[冲账标志]");
            k.legendPicture = platform::Mark::Disabled;
        }
        // The lists open a little apart from where a double click on the bar puts them.
        k.opening = {5205, 5280, 5355, 2355};
        kinds.push_back(k);
    }
    return kinds;
}

KindListsPlaces postingPlaces() {
    KindListsPlaces p;
    p.window = {9915, 6150};
    p.specialFrame = {60, 60, 9735, 5460};
    p.activeBar = {90, 210, 1635, 5160};
    // Wide enough for "入库取消下账" as well as "入库下账".
    p.actionButton = {4995, 4620, 1500, 420};
    p.refreshButton = {6555, 4620, 1140, 420};
    p.secondButtonCaption = QStringLiteral("各种凭单全部下账");
    p.secondButton = {6735, 5595, 1800, 420};
    p.quitButton = {8655, 5595, 1140, 420};
    p.legend = {{u("[尚未下账]"), platform::Mark::Pending},
                {u("[成功下账]"), platform::Mark::Done},
                {u("[下账标志]"), platform::Mark::Done}};
    // Steps of 1150 twips put the pictures at 90, 1240, 2390 and 3540, and each label 270 twips to
    // the right of its picture, at 360, 1510, 2660 and 3810.
    for (int i = 0; i < 4; ++i) {
        p.legendPictureLeft[size_t(i)] = 90 + i * 1150;
        p.legendLabelLeft[size_t(i)] = 360 + i * 1150;
    }
    p.legendPictureTop = 4710;
    p.legendLabelTop = 4710;
    p.legendLabel = {1000, 240};
    p.lineWidths = LineListWidths::Posting;
    return p;
}

KindListsWindow::KindListsWindow(Session& session, db::Databases& databases, const KindListsTexts& texts,
                                 QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), texts_(texts) {
    const KindListsPlaces& places = texts_.places;
    const auto put = [](QWidget* w, const QRect& r) { placeTwips(w, r.x(), r.y(), r.width(), r.height()); };
    setObjectName(texts_.objectName);
    setWindowTitle(texts_.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(places.window.width(), places.window.height());

    SpecialFrame1 = new QGroupBox(texts_.frameCaption, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    put(SpecialFrame1, places.specialFrame);

    ActiveBar = new platform::ShortcutBar(SpecialFrame1);
    put(ActiveBar, places.activeBar);

    frames_.reserve(texts_.kinds.size());
    for (const KindSpec& spec : texts_.kinds) {
        KindFrame f{.kind = spec.kind, .kindText = spec.kindText, .toolName = spec.toolName};
        f.splitter = platform::SplitterDrag(kSplitterRule, spec.opening);
        const QString stem = listStem(spec.frameName);
        f.frame = new QGroupBox(spec.caption, SpecialFrame1);
        f.frame->setObjectName(spec.frameName);
        placeTwips(f.frame, 1830, 210, 7815, 5160);
        f.left = newList(f.frame, stem + QStringLiteral("LVL"), QAbstractItemView::ExtendedSelection);
        common::layOutList(*f.left, common::listOf(spec.kind));
        // Must follow layOutList, which sets up the columns and headings that setHeadWidths goes
        // by.
        if (places.wideHeadColumns) setHeadWidths(*f.left, spec.kind);
        // Stocktake gets neither line list nor bar, so its head list takes the whole width. Code
        // that touches right or bar has to allow for their absence.
        if (spec.kind == VoucherKind::Stocktake) {
            placeTwips(f.left, 90, 210, 7635, 4305);
        } else {
            f.right = newList(f.frame, stem + QStringLiteral("LVR"), QAbstractItemView::SingleSelection);
            layOutPostingLines(*f.right, spec.kind, places.lineWidths);
            f.bar = new platform::SplitterBar(f.frame);
            f.bar->setObjectName(QStringLiteral("PS") + stem);
            // Mouse events of an item view arrive at its viewport, not at the view, so the filter
            // that shows the lines has to sit there.
            f.left->viewport()->installEventFilter(this);
        }
        f.actionButton = spec.actionButton;
        f.refreshButton = spec.refreshButton;
        put(ImageButton1.add(spec.actionButton, new QPushButton(spec.kindText + texts_.actionWord, f.frame)),
              places.actionButton);
        put(ImageButton1.add(spec.refreshButton, new QPushButton(spec.kindText + QStringLiteral("刷新"), f.frame)),
              places.refreshButton);

        // The legend of the row and header pictures.
        auto legend = places.legend;
        // legend is this frame's own copy, so one kind's mark does not carry over to the next
        // frame.
        if (!spec.legendMark.isEmpty()) legend.emplace_back(spec.legendMark, spec.legendPicture);
        // The places hold four positions, so a fifth entry would be dropped.
        for (std::size_t i = 0; i < legend.size() && i < 4; ++i) {
            auto* picture = new QLabel(f.frame);
            picture->setPixmap(platform::markIcon(legend[i].second).pixmap(16, 16));
            placeTwips(picture, places.legendPictureLeft[i], places.legendPictureTop, 240, 240);
            placeTwips(new QLabel(legend[i].first, f.frame), places.legendLabelLeft[i], places.legendLabelTop,
                       places.legendLabel.width(), places.legendLabel.height());
        }
        frames_.push_back(std::move(f));
    }
    // A separate loop, run once frames_ is complete: each handler keeps a reference to its
    // element, which a reallocation of the vector or a move of the element would break. For the
    // same reason frames_ must not grow later.
    for (KindFrame& f : frames_)
        if (f.right) f.splitter.attach(f.bar, [this, &f] { place(f); });

    // The parent chosen here decides which corner the two buttons' places are measured from.
    QWidget* buttonsOn = places.buttonsOnSpecialFrame ? static_cast<QWidget*>(SpecialFrame1) : this;
    put(ImageButton1.add(2, new QPushButton(places.secondButtonCaption, buttonsOn)), places.secondButton);
    put(ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), buttonsOn)), places.quitButton);
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    applySkin(session_.SkinFile);
    // A click comes back as the tool's name alone, and toolClicked takes the first frame with that
    // name, so tool names must differ between kinds.
    QList<platform::ShortcutToolSpec> tools;
    for (const KindSpec& spec : texts_.kinds) tools.append({0, spec.toolName, spec.picture});
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("凭单类别"), tools);
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& t) { toolClicked(t.name); });
    // Shows the first kind and hides the others, so texts must hold at least one kind. No fill is
    // due yet, which keeps the virtual headQuery from being called before the derived window
    // exists.
    toolClicked(frames_.front().toolName);
}

using common::kFirstListedRows;
using common::kListedRowsPerTurn;

void KindListsWindow::loadLists(const QStringList& order) {
    fillOrder_ = order;
    const KindFrame* shown = visibleFrame();
    // Every kind's old rows and unfinished fill are dropped, so no page of an earlier period can
    // follow. Only the shown kind is read at once; the others stay due until the timer or a click
    // on their tool reaches them.
    for (KindFrame& f : frames_) {
        f.left->clearLines();
        if (f.right) f.right->clearLines();
        PagedFill waiting;
        waiting.due = true;
        fillOf(f) = std::move(waiting);
    }
    if (shown) startFill(*findFrame(shown->kindText));
    scheduleFills();
}

KindListsWindow::PagedFill& KindListsWindow::fillOf(const KindFrame& f) {
    if (fills_.size() != frames_.size()) fills_.resize(frames_.size());
    // The index is the frame's distance from the start of frames_, so f must be an element of that
    // vector and not a copy.
    return fills_[std::size_t(&f - frames_.data())];
}

void KindListsWindow::startFill(KindFrame& f) {
    PagedFill& fill = fillOf(f);
    // Reset before the read: if the statement fails, the fill is no longer due, and neither the
    // timer nor finishFill tries it again and again.
    fill = {};
    f.left->clearLines();
    if (f.right) f.right->clearLines();
    // The first rows come by themselves in one statement, so the window
    // shows without waiting for the order of every head of its kind.
    common::HeadPage first;
    first.firstRows = kFirstListedRows;
    std::vector<platform::ListLine> lines;
    try {
        lines = common::readListLines(common::listOf(f.kind), dbs_, headQuery(f, first), db::Statement::Mode::Whole);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    // Fewer rows than asked for means the list is complete. A full first batch calls for the ID
    // pass even when it happens to hold the last row, and the IDs already shown are noted for it.
    fill.idsWanted = lines.size() >= kFirstListedRows;
    if (fill.idsWanted)
        for (const platform::ListLine& l : lines) fill.listedFirst.insert(l.id);
    // Comes after the IDs are collected, because the move gives the lines away.
    f.left->appendLines(std::move(lines));
}

// Lets a DbError pass through; both callers catch it, drop the fill and show the message.
void KindListsWindow::readIds(KindFrame& f) {
    PagedFill& fill = fillOf(f);
    common::HeadPage idsOnly;
    idsOnly.idsOnly = true;
    fill.takeIds(common::readHeadIds(common::listOf(f.kind), dbs_, headQuery(f, idsOnly)));
}

void KindListsWindow::fillPage(KindFrame& f, std::size_t rows) {
    PagedFill& fill = fillOf(f);
    // A due fill gets its first rows and nothing more in this step. The IDs and slices come with
    // later calls, which keeps each step short.
    if (fill.due) {
        startFill(f);
        return;
    }
    try {
        if (fill.idsWanted) readIds(f);
    } catch (const db::DbError& e) {
        // The list stops short: the message says why, no later page adds to it.
        fill = {};
        platform::warning(this, e.userText());
        return;
    }
    // Also covers a fill with no IDs at all, so the slice below is never empty.
    if (fill.next >= fill.ids.size()) return;
    common::HeadPage page;
    // The last slice is cut to what is left: with 250 IDs, next at 200 and rows at 100, end is 250
    // and the page holds 50.
    const std::size_t end = std::min(fill.ids.size(), fill.next + rows);
    page.ids.assign(fill.ids.begin() + std::ptrdiff_t(fill.next), fill.ids.begin() + std::ptrdiff_t(end));
    fill.next = end;
    std::vector<platform::ListLine> lines;
    try {
        lines = common::readHeadPage(common::listOf(f.kind), dbs_, headQuery(f, page), page.ids);
    } catch (const db::DbError& e) {
        // The list stops short: the message says why, no later page adds to it.
        fill = {};
        platform::warning(this, e.userText());
        return;
    }
    f.left->appendLines(std::move(lines));
}

// Reads without returning to the event loop until nothing is pending. A failed read resets the
// fill, which ends the loop as well.
void KindListsWindow::finishFill(KindFrame& f) {
    while (fillOf(f).pending()) fillPage(f, kListedRowsPerTurn);
}

void KindListsWindow::finishFill(const QString& kindText) {
    if (KindFrame* f = findFrame(kindText)) finishFill(*f);
}

void KindListsWindow::finishFills() {
    for (KindFrame& f : frames_) finishFill(f);
}

bool KindListsWindow::fillPending() const {
    for (const PagedFill& fill : fills_)
        if (fill.pending()) return true;
    return false;
}

void KindListsWindow::scheduleFills() {
    if (!fillTimer_) {
        fillTimer_ = new QTimer(this);
        // An interval of 0 fires once the waiting window events are handled, so pages are read
        // between the user's clicks and keys.
        fillTimer_->setInterval(0);
        connect(fillTimer_, &QTimer::timeout, this, &KindListsWindow::fillSome);
    }
    if (fillPending() && !fillTimer_->isActive()) fillTimer_->start();
}

void KindListsWindow::fillSome() {
    // Message boxes during a run keep the event loop going, so the timer can fire in the middle of
    // it. The timer is left running and takes up its work once acting_ is false.
    if (acting_) return;
    // The shown kind goes first, then the window's own order, then all frames so that none is left
    // out. Repeats do no harm, as a finished kind is skipped, and an unknown text gives a null
    // that is skipped too.
    std::vector<KindFrame*> order;
    if (const KindFrame* shown = visibleFrame()) order.push_back(findFrame(shown->kindText));
    for (const QString& kindText : fillOrder_) order.push_back(findFrame(kindText));
    for (KindFrame& f : frames_) order.push_back(&f);
    for (KindFrame* f : order) {
        if (!f || !fillOf(*f).pending()) continue;
        fillPage(*f, kListedRowsPerTurn);
        // One page per turn. The order is worked out anew next time, so a frame the user has just
        // switched to moves to the front.
        return;
    }
    fillTimer_->stop();
}

KindListsWindow::KindFrame* KindListsWindow::findFrame(const QString& kindText) {
    for (KindFrame& f : frames_)
        if (f.kindText == kindText) return &f;
    return nullptr;
}

KindListsWindow::KindFrame* KindListsWindow::frameOf(const QString& kindText) {
    KindFrame* f = findFrame(kindText);
    // Unlike findFrame, this completes the list before handing out the frame, so it can take a
    // while and can show a database warning.
    if (f) finishFill(*f);
    return f;
}

const std::vector<KindListsWindow::KindFrame>& KindListsWindow::frames() {
    finishFills();
    return frames_;
}

const KindListsWindow::KindFrame* KindListsWindow::visibleFrame() const {
    // Tests isHidden and not isVisible, because a child does not count as visible until its window
    // is shown, and the derived constructors load their lists before that.
    for (const KindFrame& f : frames_)
        if (!f.frame->isHidden()) return &f;
    return nullptr;
}

void KindListsWindow::toolClicked(const QString& toolName) {
    const auto chosen = std::find_if(frames_.begin(), frames_.end(),
                                     [&](const KindFrame& f) { return f.toolName == toolName; });
    // An unknown name leaves the shown frame as it is. Past this point exactly one frame is
    // visible, which visibleFrame relies on.
    if (chosen == frames_.end()) return;
    for (KindFrame& f : frames_) {
        f.splitter.forgetDrag();
        f.frame->setVisible(&f == &*chosen);
    }
    ActiveBar->markTool(toolName);
    // A list still waiting its turn shows its first rows now.
    if (fillOf(*chosen).due) startFill(*chosen);
}

void KindListsWindow::reloadKind(const QString& kindText) {
    KindFrame* f = findFrame(kindText);
    if (!f) return;
    // The first rows are read at once and the rest by the timer; a caller that needs the whole
    // list calls finishFill afterwards.
    startFill(*f);
    scheduleFills();
}

void KindListsWindow::refill(KindFrame& f, const std::function<common::FillResult(KindFrame&)>& fill) {
    // Ends the paged fill first; otherwise the timer would append rows of the ordinary statement
    // to those that the given function brings.
    fillOf(f) = {};
    f.left->clearLines();
    if (f.right) f.right->clearLines();
    const common::FillResult r = fill(f);
    if (!r) platform::warning(this, r.error);
}

std::vector<qint64> KindListsWindow::selectedIds(const KindFrame& f) const {
    std::vector<qint64> ids;
    for (int line : f.left->selectedLines()) ids.push_back(f.left->recordId(line));
    return ids;
}

RunResult KindListsWindow::actOnKind(const QString& kindText) {
    // Uses findFrame because pages still to come cannot hold selected rows, so there is no need to
    // wait for them.
    KindFrame* f = findFrame(kindText);
    if (!f) return {};
    return runAction(f->kind, selectedIds(*f), [this](const PostingResult& r) {
        // A stored period in the result means the period notice is shown instead of the message.
        if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
        const QString text = messageOf(r);
        // An empty text means there is nothing to tell about this voucher, and the run goes on
        // silently.
        if (text.isEmpty()) return;
        if (r.outcome == PostingOutcome::Failed)
            platform::warning(this, text);
        else
            platform::information(this, text);
    });
}

// A window whose run yields another result type overrides this instead of runAction, as the
// reversal window does.
KindListsWindow::RunEnd KindListsWindow::runSelected(KindFrame& f) { return runEndOf(actOnKind(f.kindText)); }

const KindSpec* KindListsWindow::specOf(const QString& kindText) const {
    for (const KindSpec& k : texts_.kinds)
        if (k.kindText == kindText) return &k;
    return nullptr;
}

void KindListsWindow::buttonClicked(int index) {
    if (index == 0) {
        reject();
        return;
    }
    if (index == 2) {
        secondButtonClicked();
        return;
    }
    for (KindFrame& f : frames_) {
        if (index == f.refreshButton) refresh(f);
        if (index == f.actionButton) act(f);
    }
}

void KindListsWindow::refresh(KindFrame& f) {
    // Taken before the reload, which empties the list and with it the place.
    const platform::ListView::Place place = common::readersPlace(*f.left);
    reloadKind(f.kindText);
    keepPlace(f, place);
}

void KindListsWindow::act(KindFrame& f) {
    const KindSpec* spec = specOf(f.kindText);
    // A No ends here, before the list or the stock book is touched.
    if (!spec || !platform::askYesNo(this, spec->question)) return;
    // The lists are read anew after the run; no page is read while its
    // messages stand.
    acting_ = true;
    // Serves as a scope guard: the deleter sets acting_ back to false however the method is left,
    // even by an exception. Without that the timer would never read another page.
    const std::unique_ptr<bool, void (*)(bool*)> resume(&acting_, [](bool* b) { *b = false; });
    const platform::ListView::Place place = common::readersPlace(*f.left);
    const RunEnd end = runSelected(f);
    // After a month closed elsewhere every frame lists the set's period
    // anew: the others' rows belong to the period that was left.
    if (end.periodMoved)
        loadLists();
    else
        reloadKind(f.kindText);
    // Still under acting_, so the timer cannot slip a page in while the place is being restored.
    keepPlace(f, place);
    // Shown after the reload, so the message stands over the new list.
    if (end.completed) platform::information(this, spec->completion);
}

// Gives keepListPlace two steps to call: one reads the order of the heads, the other appends a
// page. A failed ID read reports false; a failed page warns inside fillPage, resets the fill and
// still reports true.
void KindListsWindow::keepPlace(KindFrame& f, const platform::ListView::Place& place) {
    PagedFill& fill = fillOf(f);
    common::keepListPlace(
        *f.left, place, fill,
        [&] {
            try {
                readIds(f);
                return true;
            } catch (const db::DbError& e) {
                fill = {};
                platform::warning(this, e.userText());
                return false;
            }
        },
        [&] {
            fillPage(f, kListedRowsPerTurn);
            return true;
        });
}

void KindListsWindow::showLines(KindFrame& f) {
    if (!f.right) return;
    // Cleared before the read, so a failure leaves the list empty and not with the lines of
    // vouchers chosen earlier.
    f.right->clearLines();
    QStringList numbers;
    // The lines are looked up by the text of column 0 and not by record ID, so that column must
    // keep the voucher number.
    for (int line : f.left->selectedLines()) numbers << f.left->text(line, 0);
    try {
        f.right->appendLines(readPostingLines(dbs_.AccountSetDatabase, f.kind, numbers));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
}

bool KindListsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Waits for the release, so dragging over several rows reads their lines once and not for each
    // row passed.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (KindFrame& f : frames_)
            if (f.right && watched == f.left->viewport()) showLines(f);
    }
    // The event is passed on, so the list still handles the click itself.
    return platform::WorkingWindow::eventFilter(watched, event);
}

void KindListsWindow::showEvent(QShowEvent* event) {
    if (const KindFrame* f = visibleFrame()) ActiveBar->markTool(f->toolName);
    platform::WorkingWindow::showEvent(event);
}

// Runs from the splitter's handler, which is attached only to frames with a line list, so bar and
// right exist here. Only left edges and widths follow the layout; top and height stay the same for
// all three.
void KindListsWindow::place(KindFrame& f) {
    const platform::SplitterLayout& l = f.splitter.layout();
    placeTwips(f.left, 90, 210, l.leftWidth, 4305);
    placeTwips(f.bar, l.barLeft, 210, kSplitterRule.barWidth, 4305);
    placeTwips(f.right, l.rightLeft, 210, l.rightWidth, 4305);
}

}  // namespace vurn::ledger
