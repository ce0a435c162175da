/*
 * Lists the instalments of one side and starts the work on them. Rows reach LV1 through showRows,
 * whether the query is the current month's from reload or one from the search dialog, which holds
 * a reference to this window. Adding and opening go through a modal entry window that calls reload
 * itself after saving or deleting. The column constants have to agree with the layout in
 * side_.instalmentList, because the actions read codes and amounts back from the cells.
 */
#include "accounts/instalment_list.h"

#include "accounts/instalment_entry.h"
#include "accounts/instalment_store.h"
#include "common/line_arithmetic.h"
#include "common/list_fill.h"
#include "common/list_queries.h"
#include "common/period_notice.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"

#include <memory>

namespace vurn::accounts {

using platform::placeTwips;

namespace {

// Column positions of the list.
constexpr int kPartnerCode = 1, kPartnerName = 2, kDate = 3, kKindName = 4, kAmount = 5, kKindCode = 8;

}  // namespace

InstalmentList::InstalmentList(PartnerSide side, Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), side_(accountSide(side)), session_(session), dbs_(databases) {
    setWindowTitle(side_.instalmentListCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(10440, 5400);

    SpecialFrame1 = new QGroupBox(side_.instalmentListFrame, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    placeTwips(SpecialFrame1, 120, 60, 8835, 5220);
    LV1 = new platform::ListView(SpecialFrame1);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV1->setSmallIcons({platform::markIcon(platform::Mark::Item)});
    LV1->setSortOnColumnClick(true);
    common::layOutList(*LV1, side_.instalmentList);
    placeTwips(LV1, 120, 300, 8595, 4800);

    const char* const captions[] = {"&Q 退 出", "&F 查 询", "&D 删 除", "&E 修 改", "&A 增 加", "&R 刷 新"};
    const int order[] = {Add, Open, Delete, Query, Refresh, Quit};
    for (int n = 0; n < 6; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
        placeTwips(b, 9120, 150 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) { command(i); });
    connect(LV1, &platform::ListView::lineDoubleClicked, this, [this](int) { openSelected(); });

    applySkin(session_.SkinFile);
    // Comes last because it fills LV1, which has to be laid out by then.
    reload();
}

void InstalmentList::command(int button) {
    switch (button) {
    case Quit: reject(); break;
    case Query: {
        const std::unique_ptr<platform::WorkingWindow> q = side_.instalmentQuery(session_, dbs_, *this);
        platform::showModal(q.get());
        break;
    }
    case Delete: deleteSelected(); break;
    case Open: openSelected(); break;
    case Add: add(); break;
    case Refresh: reload(); break;
    default: break;
    }
}

// Also ends a search: the current month's rows replace whatever the list shows.
bool InstalmentList::reload() { return showRows(common::instalmentListQuery(side_.supplier(), session_)); }

bool InstalmentList::showRows(const common::BoundQuery& query) {
    // Cleared before the query runs, so a failure does not leave the former rows standing.
    LV1->clearLines();
    const common::FillResult r = common::fillList(*LV1, side_.instalmentList, dbs_, query);
    if (!r) showError(r.error);
    return r.ok;
}

void InstalmentList::deleteSelected() {
    const int lines = LV1->lineCount();
    for (int line = 1; line <= lines; ++line) {
        if (line > LV1->lineCount() || !LV1->isLineSelected(line)) continue;
        const QString number = LV1->text(line, 0);
        if (!platform::askYesNo(this, QStringLiteral("您确认要删除编号为 [") + number + QStringLiteral("] 的凭单吗？")))
            continue;
        try {
            const InstalmentDeletion d = deleteInstalment(dbs_.AccountSetDatabase, session_, side_.side, number);
            if (d.periodMoved) common::showPeriodMoved(this, session_, *d.periodMoved);
            if (d.outOfRange) return platform::information(this, common::outOfRangeText());
        } catch (const db::DbError& e) {
            showError(e.userText());
            return;
        }
        reload();
        return;
    }
}

void InstalmentList::openSelected() {
    const std::unique_ptr<InstalmentEntryWindow> form = side_.instalmentEntry(session_, dbs_, this);
    const QList<int> selected = LV1->selectedLines();
    // Without a selection the form still opens in the browse state, with no stored instalment
    // shown.
    if (!selected.isEmpty()) {
        const int line = selected.back();
        const QString code = LV1->text(line, kPartnerCode);
        // Read afresh when the line is opened. The figure includes this instalment, which
        // showStored takes out again. Without a balance the form is dropped unshown.
        const std::optional<masterdata::PartnerBalance> b =
            masterdata::outstandingBalance(dbs_.AccountSetDatabase, side_.side, code);
        if (!b) {
            showError(noBalanceText(LV1->text(line, kPartnerName)));
            return;
        }
        form->showStored(LV1->text(line, 0), code, LV1->text(line, kPartnerName), LV1->text(line, kDate),
                         LV1->text(line, kKindCode), LV1->text(line, kKindName), LV1->text(line, kAmount), *b);
    }
    form->browseState();
    platform::showModal(form.get());
}

void InstalmentList::add() {
    const std::unique_ptr<InstalmentEntryWindow> form = side_.instalmentEntry(session_, dbs_, this);
    form->startAdd();
    // No reload is needed afterwards, as the entry window's save has done it.
    platform::showModal(form.get());
}

}  // namespace vurn::accounts
