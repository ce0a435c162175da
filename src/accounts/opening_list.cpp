/*
 * Shows one side's opening amounts and starts the commands on them. Rows come in through
 * showRows(), called by reload() with the full query and by the query dialog with a narrowed one,
 * so a reload also drops any narrowing. Commands take record IDs and texts from the list lines,
 * which may be older than the database; the store's outcome therefore overrides the shown audit
 * mark, and the list is read again after changes. The entry form calls reload() while browse() or
 * add() is still running, so line numbers and selection cannot be relied on once a form has been
 * open.
 */
#include "accounts/opening_list.h"

#include "accounts/opening_entry.h"
#include "accounts/opening_store.h"
#include "common/line_arithmetic.h"
#include "common/list_fill.h"
#include "common/list_queries.h"
#include "common/text.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"

#include <QDialog>

#include <memory>

namespace vurn::accounts {

using platform::placeTwips;

namespace {

// Positions in the side_.openingList layout; a change to that layout must be matched here. Column
// 0, the partner code, is read by its bare number in browse().
constexpr int kAuditColumn = 2;
constexpr int kNameColumn = 1;
constexpr int kDateColumn = 3;
constexpr int kAmountColumn = 4;
constexpr int kMakerColumn = 5;

}  // namespace

// The list view gets its icons and columns before reload() at the end fills it. side_ is kept as a
// reference, so the object accountSide() returns has to outlive the window.
OpeningList::OpeningList(PartnerSide side, Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), side_(accountSide(side)), session_(session), dbs_(databases) {
    setWindowTitle(side_.openingListCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(11100, 6360);

    Frame1 = new QGroupBox(side_.openingListFrame, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 60, 9495, 6180);
    LV1 = new platform::ListView(Frame1);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV1->setSmallIcons({platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Pending),
                        platform::markIcon(platform::Mark::Star)});
    LV1->setHeaderIcons({platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Pending),
                         platform::markIcon(platform::Mark::Star)});
    LV1->setSortOnColumnClick(true);
    common::layOutList(*LV1, side_.openingList);
    placeTwips(LV1, 120, 300, 9255, 5760);

    const char* const captions[] = {"&Q 退 出", "&P 打 印", "凭单查询", "&D 删 除", "&B 浏 览",
                                    "&A 增 加", "&R 刷 新", "凭单审核", "取消审核"};
    // Top to bottom: add, browse, delete, audit, cancel audit, query, print, refresh, quit.
    const int order[] = {Add, Browse, Delete, Audit, CancelAudit, Query, Print, Refresh, Quit};
    // The ninth button starts at 150 + 8 * 540 = 4470 and ends at 4935, just above the legend,
    // which begins at 5100.
    for (int n = 0; n < 9; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
        placeTwips(b, 9780, 150 + n * 540, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) { command(i); });
    // The query caption carries no & mnemonic, so its key is bound by hand.
    keys().bind(u'F', ImageButton1(Query));

    const platform::Mark legend[] = {platform::Mark::Done, platform::Mark::Pending, platform::Mark::Star};
    const char* const legendTexts[] = {"[通过审核]", "[尚未通过]", "[审核标志]"};
    for (int i = 0; i < 3; ++i) {
        auto* picture = Image1.add(i, new QLabel(this));
        picture->setPixmap(platform::markIcon(legend[i]).pixmap(16, 16));
        placeTwips(picture, 9780, 5100 + i * 360, 240, 240);
        placeTwips(Label1.add(i, new QLabel(QString::fromUtf8(legendTexts[i]), this)), 10050, 5130 + i * 360, 1000,
                   200);
    }

    // The clicked line number is ignored, as browse() works from the selection.
    connect(LV1, &platform::ListView::lineDoubleClicked, this, [this](int) { browse(); });

    applySkin(session_.SkinFile);
    reload();
}

void OpeningList::command(int button) {
    switch (button) {
    case Quit: reject(); break;
    case Print: openReport(); break;
    case Query: {
        // The dialog gets this list by reference and calls showRows() on it while open. The
        // unique_ptr destroys it when the case ends, before the list can go away.
        const std::unique_ptr<platform::WorkingWindow> q = side_.openingQuery(session_, dbs_, *this);
        platform::showModal(q.get());
        break;
    }
    case Delete: deleteSelected(); break;
    case Browse: browse(); break;
    case Add: add(); break;
    case Refresh:
        applySkin(session_.SkinFile);
        reload();
        break;
    case Audit: auditSelected(); break;
    case CancelAudit: cancelAuditSelected(); break;
    default: break;
    }
}

// The payment or receipt report over every partner, as the menu opens it
// but without an operation-log row.
void OpeningList::openReport() {
    const std::unique_ptr<QDialog> report = side_.report(session_, dbs_, this);
    platform::showModal(report.get());
}

void OpeningList::showFailure(const QString& reason) { showError(reason); }

bool OpeningList::reload() { return showRows(common::openingAmountListQuery(side_.supplier())); }

// The old lines go before the query runs, so a failed query does not bring them back. The result
// tells the caller whether the fill succeeded.
bool OpeningList::showRows(const common::BoundQuery& query) {
    LV1->clearLines();
    const common::FillResult r = common::fillList(*LV1, side_.openingList, dbs_, query);
    if (!r) showFailure(r.error);
    return r.ok;
}

void OpeningList::deleteSelected() {
    if (!platform::askYesNo(this, side_.openingDeleteQuestion)) return;
    const int lines = LV1->lineCount();
    bool auditedMeanwhile = false;
    for (int line = 1; line <= lines; ++line) {
        if (!LV1->isLineSelected(line)) continue;
        // Built ahead of both audit checks, because the shown mark and the store's answer lead to
        // the same message.
        const QString refusal = QStringLiteral("对不起，名称为 [") + LV1->text(line, kNameColumn) +
                                QStringLiteral("]，日期为 [") + LV1->text(line, kDateColumn) +
                                QStringLiteral("]，金额为 [") + LV1->text(line, kAmountColumn) +
                                QStringLiteral("] 的初始化已经经过审核，不得删除！");
        if (!common::trimBlanks(LV1->text(line, kAuditColumn)).isEmpty()) {
            platform::information(this, refusal);
            continue;
        }
        try {
            const OpeningOutcome o = deleteOpening(dbs_.AccountSetDatabase, side_.side, LV1->recordId(line));
            if (o == OpeningOutcome::Audited) {
                // Audited at another workstation since the list was read.
                platform::information(this, refusal);
                // The reload waits until the loop is over; doing it here would lose the selection
                // that the remaining lines are tested against.
                auditedMeanwhile = true;
                continue;
            }
            if (o == OpeningOutcome::OutOfRange) return platform::information(this, common::outOfRangeText());
        } catch (const db::DbError& e) {
            showFailure(e.userText());
            return;
        }
        // Done, or deleted elsewhere meanwhile: either way the row is gone.
        reload();
        return;
    }
    // The list shows the marks as they are stored now.
    if (auditedMeanwhile) reload();
}

void OpeningList::auditSelected() {
    if (platform::askYesNo(this, side_.openingAuditQuestion)) setAudit(true);
}

void OpeningList::cancelAuditSelected() {
    if (platform::askYesNo(this, side_.openingCancelAuditQuestion)) setAudit(false);
}

// Sends only the rows whose mark differs from the wanted one. With one marked and one unmarked row
// selected, an audit passes on the unmarked row and a cancel the marked one.
void OpeningList::setAudit(bool audited) {
    std::vector<qint64> ids;
    for (int line : LV1->selectedLines()) {
        const bool marked = !common::trimBlanks(LV1->text(line, kAuditColumn)).isEmpty();
        if (marked != audited) ids.push_back(LV1->recordId(line));
    }
    // All the IDs go to the store in one call. Either failure is shown and falls through to the
    // reload, so the list displays the marks as stored, not as requested.
    try {
        setOpeningAudit(dbs_.AccountSetDatabase, side_.side, ids, audited);
    } catch (const db::DbError& e) {
        showFailure(e.userText());
    } catch (const MoneyOverflow&) {
        platform::information(this, common::outOfRangeText());
    }
    reload();
}

void OpeningList::browse() {
    const int lines = LV1->lineCount();
    for (int line = 1; line <= lines; ++line) {
        // A save or delete in the form reloads the list: its selection is gone.
        if (line > LV1->lineCount() || !LV1->isLineSelected(line)) continue;
        // A new form for every line, so no state or hidden ID carries over from the row before.
        const std::unique_ptr<OpeningEntryWindow> form = side_.openingEntry(session_, dbs_, this);
        form->showRow(LV1->recordId(line), LV1->text(line, 0), LV1->text(line, kNameColumn),
                      LV1->text(line, kDateColumn), LV1->text(line, kAmountColumn), LV1->text(line, kMakerColumn),
                      !common::trimBlanks(LV1->text(line, kAuditColumn)).isEmpty());
        platform::showModal(form.get());
    }
}

// The form's constructor has already filled in the operator, today's date and a zero amount;
// startAdd() only has to set the state. Saves refill this list from inside the modal call.
void OpeningList::add() {
    const std::unique_ptr<OpeningEntryWindow> form = side_.openingEntry(session_, dbs_, this);
    form->startAdd();
    platform::showModal(form.get());
}

}  // namespace vurn::accounts
