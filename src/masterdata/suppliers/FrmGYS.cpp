/*
 * Shows the suppliers in one list and the material rows of the selected ones in two lists beside
 * it, with buttons and a context menu for the commands. Both ways in meet in the same methods:
 * buttonClicked goes by index, runTool by the action's object name. Commands read the selection
 * from LVL, act through the supplier store or a modal window, and refill LVL from the database
 * after a change. A refill through showSuppliers also empties the material lists, while
 * markCommand refills LVL alone.
 */
#include "masterdata/suppliers/FrmGYS.h"
#include "common/list_fill.h"

#include "common/text.h"
#include "common/list_queries.h"
#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/suppliers/FrmGYSA.h"
#include "masterdata/suppliers/FrmGYSCX.h"
#include "masterdata/suppliers/FrmGYSDY.h"
#include "masterdata/suppliers/supplier_store.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/links.h"
#include "platform/pictures.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace vurn::masterdata {
namespace {

using platform::placeTwips;

// The frame's width and the bar's, in twips.
constexpr int kFrameWidth = 8955;
constexpr int kBarWidth = 105;

// markCommand and the context menu compare the list's cells with these texts to tell whether a
// mark is set. They must equal what the supplier list shows, or a set mark would be set again
// instead of cleared.
const QString kQualifiedMark = QStringLiteral("√");
const QString kImportantMark = QStringLiteral("*");

}  // namespace

FrmGYS::FrmGYS(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent),
      session_(session),
      dbs_(databases),
      splitter_({.design = {8295, 8310, 8400, 495},
                 .frameWidth = kFrameWidth,
                 .barWidth = kBarWidth,
                 .maxBarLeft = 8500,
                 .leftExtra = 80,
                 .rightMargin = 80}) {
    setWindowTitle(QStringLiteral("供应商信息管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(10425, 6240);
    setStyleSheet(QStringLiteral("FrmGYS { background-color: #EBEBEB; }"));

    using platform::Mark;
    using platform::markIcon;
    // 1 active, 2 disabled, 3 qualified, 4 important, 5 web, 6 mail, 7 produced
    // row, 8 unused, 9 supplied row.
    for (const Mark m : {Mark::Done, Mark::Disabled, Mark::Done, Mark::Star, Mark::Item, Mark::Item, Mark::Item,
                         Mark::Item, Mark::Item})
        ImageList1.add(markIcon(m));

    // Places in the captionless border at (30, -60).
    SpecialFrame1 = new QGroupBox(QStringLiteral("供应商信息一览"), this);
    placeTwips(SpecialFrame1, 30 + 90, -60 + 120, kFrameWidth, 6045);

    auto list = [this](common::ListKind kind) {
        platform::ListView* l = addMasterList(SpecialFrame1, kind, ImageList1, QAbstractItemView::SingleSelection);
        l->setHeaderIcons(ImageList1);
        return l;
    };
    LVL = list(common::ListKind::Supplier);
    LVL->setObjectName(QStringLiteral("LVL"));
    // Replaces the single selection given by the helper: only the supplier list takes several
    // rows, and the commands loop over them.
    LVL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVTOP = list(common::ListKind::SupplierOffersTop);
    LVTOP->setObjectName(QStringLiteral("LVTOP"));
    LVBOT = list(common::ListKind::SupplierOffersBottom);
    LVBOT->setObjectName(QStringLiteral("LVBOT"));
    PS1 = new platform::SplitterBar(SpecialFrame1);
    PH1 = new QFrame(SpecialFrame1);
    PH1->setFrameShape(QFrame::HLine);

    const char* const legend[] = {"[可以使用]", "[停止使用]", "[是否合格]", "[是否重要]", "[网页浏览]", "[邮件地址]"};
    const int imageTops[] = {210, 462, 714, 966, 1218, 1470};
    const int labelTops[] = {240, 495, 750, 990, 1245, 1500};
    // Legend entry i shows picture i + 1, as the image list counts from 1. The six entries thus
    // use pictures 1 to 6, and the order in which ImageList1 was filled matters.
    for (int i = 0; i < 6; ++i) {
        auto* picture = Image1.add(i, new QLabel(this));
        picture->setPixmap(ImageList1.at(i + 1).pixmap(16, 16));
        placeTwips(picture, 30 + 9120, -60 + imageTops[i], 240, 240);
        placeTwips(Label1.add(i, new QLabel(QString::fromUtf8(legend[i]), this)), 30 + 9390, -60 + labelTops[i], 915, 180);
    }

    // The index is the command number buttonClicked switches on; the place on screen comes from
    // `top` alone. Index 8, for example, is the uppermost button and 0 the lowest.
    const struct {
        int index;
        const char* caption;
        int top;
    } buttons[] = {{8, "&R 刷 新", 1770}, {7, "&A 增 加", 2250}, {4, "&E 修 改", 2760}, {3, "&D 停 用", 3240},
                   {2, "&F 查 询", 3720}, {6, "浏览网站", 4230},  {5, "发送邮件", 4710},  {1, "&P 打 印", 5220},
                   {0, "&Q 退 出", 5700}};
    for (const auto& b : buttons) {
        auto* button = ImageButton1.add(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
        placeTwips(button, 30 + 9120, -60 + b.top, 1155, 465);
        button->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    ABLV = new QMenu(this);
    ABLV->setObjectName(QStringLiteral("TBCONT"));
    // Connected once to the menu rather than to its actions, because buildPopup throws the actions
    // away and makes new ones.
    connect(ABLV, &QMenu::triggered, this, [this](QAction* a) { runTool(a->objectName()); });

    connect(LVL, &platform::ListView::lineClicked, this, [this] { showSelectedMaterials(); });
    connect(LVL, &platform::ListView::lineDoubleClicked, this, [this] { editSelected(); });
    // Qt item views receive their mouse events on the viewport, so a filter on the list itself
    // would not see the releases.
    LVL->viewport()->installEventFilter(this);

    // Comes after the lists, the bar and the line have been created, since placeLists moves all of
    // them.
    splitter_.attach(PS1, [this] { placeLists(); });

    // Loading: every supplier, active and disabled, by code, in the starting layout.
    applySkin(session_.SkinFile);
    splitter_.reset();
    showSuppliers(allSuppliersQuery());
}

void FrmGYS::buttonClicked(int index) {
    switch (index) {
    case 0: reject(); break;
    case 1: print(); break;
    case 2: search(); break;
    case 3: markCommand(QStringLiteral("SFTY")); break;
    case 4: editSelected(); break;
    case 5: openAddress(false); break;
    case 6: openAddress(true); break;
    case 7: add(); break;
    case 8: refresh(); break;
    default: break;
    }
}

// Sorted so that the commands work from the top of the list down, whatever order the selection was
// made in. The list is a copy and does not follow later changes of the selection.
QList<int> FrmGYS::selectedInOrder() const {
    QList<int> lines = LVL->selectedLines();
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The material lists belong to the former selection, so they are emptied before the suppliers are
// replaced.
void FrmGYS::showSuppliers(const common::BoundQuery& query) {
    LVTOP->clearLines();
    LVBOT->clearLines();
    showMasterList(this, *LVL, common::ListKind::Supplier, dbs_, query);
}

void FrmGYS::refresh() {
    splitter_.forgetDrag();
    showSuppliers(allSuppliersQuery());
}

// Both lists are cleared once, before the loop, and not for each supplier. For a supplier the top
// list is filled first (produced false), then the bottom one (produced true). The first failure
// shows its message and ends the loop, which leaves the remaining suppliers out.
void FrmGYS::showSelectedMaterials() {
    LVTOP->clearLines();
    LVBOT->clearLines();
    for (int line : selectedInOrder()) {
        const QString code = LVL->text(line, 0);
        for (const bool produced : {false, true}) {
            const auto kind = produced ? common::ListKind::SupplierOffersBottom : common::ListKind::SupplierOffersTop;
            const common::FillResult r = common::fillList(*(produced ? LVBOT : LVTOP), kind, dbs_,
                                                          common::supplierOffersQuery(code, produced));
            if (!r) {
                platform::warning(this, r.error);
                return;
            }
        }
    }
}

void FrmGYS::showEntry(FrmGYSA& w) {
    // Set before the window is shown, so that a save made while it is open refills the list behind
    // it.
    w.saved = [this] { showSuppliers(allSuppliersQuery()); };
    platform::showModal(&w);
}

void FrmGYS::add() {
    FrmGYSA w(session_, dbs_, this);
    // A new entry is marked by mode 0 and loads nothing; editing goes through loadForEditing
    // instead.
    w.SupplierEditMode = 0;
    showEntry(w);
}

void FrmGYS::editSelected() {
    // The rows are taken first: a save refills the list under the loop. Each
    // is read by its ID, which finds it whatever its code reads as.
    std::vector<std::pair<qint64, QString>> rows;
    for (int line : selectedInOrder()) rows.emplace_back(LVL->recordId(line), LVL->text(line, 0));
    for (const auto& [id, code] : rows) {
        std::optional<LoadedSupplier> s;
        try {
            s = loadSupplier(dbs_, id);
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
        // A supplier that no longer exists is reported and skipped, and the next selected one
        // still opens. A database error above ends the whole run instead.
        if (!s) {
            platform::information(this, QStringLiteral("对不起，编号为 [") + code +
                                            QStringLiteral("] 的供应商资料已经不存在！"));
            continue;
        }
        FrmGYSA w(session_, dbs_, this);
        w.loadForEditing(*s);
        showEntry(w);
    }
}

// Sets or clears one mark on the selected suppliers, asking for each. SFHG and SFZD toggle: a cell
// that shows the mark gives on = false and a cancelling question, other content gives on = true.
// The defaults stand for SFTY, which can only set the disabled mark; a name that is neither SFHG
// nor SFZD also ends up there, so a new tool needs its own branch.
void FrmGYS::markCommand(const QString& tool) {
    // The rows are visited by position up to the count at the start; after a
    // change the positions refer to the refilled list.
    const int n = LVL->lineCount();
    // Line positions start at 1, so n itself is included.
    for (int pos = 1; pos <= n; ++pos) {
        if (!LVL->isLineSelected(pos)) continue;
        const QString code = LVL->text(pos, 0);
        SupplierMark mark = SupplierMark::Disabled;
        bool on = true;
        QString action = QStringLiteral("设置停用标志");
        if (tool == QLatin1String("SFHG")) {
            mark = SupplierMark::Qualified;
            on = LVL->text(pos, 1) != kQualifiedMark;
            action = on ? QStringLiteral("设置合格标志") : QStringLiteral("取消合格标志");
        } else if (tool == QLatin1String("SFZD")) {
            mark = SupplierMark::Important;
            on = LVL->text(pos, 2) != kImportantMark;
            action = on ? QStringLiteral("设置重要标志") : QStringLiteral("取消重要标志");
        }
        // Declining skips this supplier only; the loop goes on with the next selected one.
        if (!platform::askYesNo(this, QStringLiteral("您确认将编号为 [") + code + QStringLiteral("] 的供应商 [") + action +
                                          QStringLiteral("] 吗？")))
            continue;
        try {
            setSupplierMark(dbs_, LVL->recordId(pos), code, mark, on);
        } catch (const CopyWriteError& e) {
            platform::warning(this, copyFailureText(e));
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
        // The material lists stay as they are.
        if (!showMasterList(this, *LVL, common::ListKind::Supplier, dbs_, allSuppliersQuery())) return;
    }
}

// Opens one address even when several rows are selected: each pass overwrites `address`, so the
// last selected row decides. Columns 8 (web) and 9 (mail) act as a quick check, and a blank cell
// in one of the selected rows ends the command with the message. The address itself is then read
// from the common database with the number in column 10.
void FrmGYS::openAddress(bool web) {
    const int markColumn = web ? 8 : 9;
    const QString missing = web ? QStringLiteral("对不起，您没有对该供应商登记网址！")
                                : QStringLiteral("对不起，您没有对该供应商登记邮件地址！");
    QString address;
    try {
        for (int line : selectedInOrder()) {
            if (common::trimBlanks(LVL->text(line, markColumn)).isEmpty()) {
                platform::information(this, missing);
                return;
            }
            address = supplierAddress(dbs_.CommonDatabase, LVL->text(line, 10).toLongLong(), web);
        }
    } catch (const db::DbError&) {
        return;  // the command ends quietly
    }
    // Catches two cases the loop does not: no row was selected, so `address` is still empty, or
    // the stored address is blank although the list's cell was not.
    if (common::trimBlanks(address).isEmpty()) {
        platform::information(this, missing);
        return;
    }
    // Only web and mail addresses open; anything else is refused.
    if (web) platform::openWebAddress(address);
    else platform::openLink(platform::mailLink(address, QStringLiteral("邮件主题")));
}

void FrmGYS::search() {
    FrmGYSCX d(session_, dbs_, this);
    platform::showModal(&d);
}

void FrmGYS::print() {
    FrmGYSDY d(session_, dbs_, this);
    platform::showModal(&d);
}

// Rebuilds the whole menu so that its captions name what markCommand will do next: for a supplier
// with the qualified mark the entry offers to cancel it. The object names, not the captions, are
// what runTool compares, so a renamed tool must be changed in both places.
void FrmGYS::buildPopup(bool qualified, bool important) {
    ABLV->clear();
    const struct {
        const char* name;
        QString caption;
        const char* picture;
        bool separatorAfter;
    } tools[] = {
        {"WMX", QStringLiteral("查看供应商详细资料"), "FIND.GIF", true},
        {"EMX", QStringLiteral("修改供应商资料"), "EDIT.GIF", true},
        {"SFHG", qualified ? QStringLiteral("取消供应商合格标志") : QStringLiteral("设置供应商合格标志"), "HEGE.GIF", false},
        {"SFZD", important ? QStringLiteral("取消供应商重要标志") : QStringLiteral("设置供应商重要标志"), "ZD.BMP", false},
        {"SFTY", QStringLiteral("设置供应商停用标志"), "CANCEL.GIF", true},
        {"UILGYS", QStringLiteral("浏览供应商网址"), "LINK.GIF", false},
        {"EMAILGYS", QStringLiteral("发送电子邮件"), "EMAIL.GIF", true},
        {"FMX", QStringLiteral("查找供应商信息"), "FIND.GIF", false},
    };
    for (const auto& t : tools) {
        QAction* a = ABLV->addAction(platform::loadPictureIcon(QLatin1String(t.picture)), t.caption);
        a->setObjectName(QLatin1String(t.name));
        if (t.separatorAfter) ABLV->addSeparator()->setObjectName(QStringLiteral("BAR"));
    }
}

// The four fixed states of the menu. The first argument true offers cancelling the qualified mark,
// the second true cancelling the important one.
void FrmGYS::ABNHNZ() { buildPopup(false, false); }
void FrmGYS::ABHGNZ() { buildPopup(true, false); }
void FrmGYS::ABNHZD() { buildPopup(false, true); }
void FrmGYS::ABHGZD() { buildPopup(true, true); }

// With several rows selected the menu is rebuilt for each, and the lowest row's marks remain. With
// none selected the menu keeps its former entries.
void FrmGYS::rebuildPopupForSelection() {
    for (int line : selectedInOrder())
        buildPopup(LVL->text(line, 1) == kQualifiedMark, LVL->text(line, 2) == kImportantMark);
}

void FrmGYS::runTool(const QString& name) {
    // Both names lead to the same editing window; there is no separate view for details.
    if (name == QLatin1String("WMX") || name == QLatin1String("EMX")) editSelected();
    else if (name == QLatin1String("SFHG") || name == QLatin1String("SFZD") || name == QLatin1String("SFTY"))
        markCommand(name);
    else if (name == QLatin1String("UILGYS")) openAddress(true);
    else if (name == QLatin1String("EMAILGYS")) openAddress(false);
    else if (name == QLatin1String("FMX")) search();
}

bool FrmGYS::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LVL->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Every release rebuilds the menu for the selected row; a right
        // release over a row shows it.
        const auto* m = static_cast<QMouseEvent*>(event);
        // Runs before the popup below, so the menu opens with captions for the present selection.
        rebuildPopupForSelection();
        if (m->button() == Qt::RightButton && LVL->lineAt(m->position().toPoint()) > 0)
            ABLV->popup(LVL->viewport()->mapToGlobal(m->position().toPoint()));
    }
    // The release is passed on rather than swallowed, so the list still handles its own clicks.
    return platform::WorkingWindow::eventFilter(watched, event);
}

// Widths and left edges come from the splitter, heights are fixed. The right side must add up to
// the left: LVL ends at 210 + 5775 = 5985, and so does LVBOT at 3270 + 2715. The line PH1 at 3180
// overlaps the end of LVTOP (3195) and the start of LVBOT by 15 twips each.
void FrmGYS::placeLists() {
    const platform::SplitterLayout& l = splitter_.layout();
    placeTwips(LVL, 30, 210, l.leftWidth, 5775);
    placeTwips(PS1, l.barLeft, 210, kBarWidth, 5775);
    placeTwips(LVTOP, l.rightLeft, 210, l.rightWidth, 2985);
    placeTwips(PH1, l.rightLeft, 3180, l.rightWidth, 105);
    placeTwips(LVBOT, l.rightLeft, 3270, l.rightWidth, 2715);
}

// These four pass the bar's mouse actions to splitter_, which keeps the drag state; the window
// holds none of its own.
void FrmGYS::splitterPressed(Qt::MouseButton button, int x) { splitter_.press(button, x); }
void FrmGYS::splitterMoved(int x) { splitter_.move(x); }
void FrmGYS::splitterReleased(int x) { splitter_.release(x); }
void FrmGYS::splitterDoubleClicked() { splitter_.reset(); }

}  // namespace vurn::masterdata
