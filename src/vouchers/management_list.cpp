/*
 * Runs a voucher list window whose heads stand in LVL and whose lines stand in LVR. A command
 * arrives by index or from the pop-up's tool names, which toolClicked turns into the same actions.
 * Head listing goes through showSelection, which empties both views and starts the paged fill; a
 * refresh is that same path with an empty selection and the reader's place put back. Commands
 * address vouchers by line number, so the fill is held while they run and the list is reloaded
 * only when they have finished with those numbers. Deleting, flagging and posting check the stored
 * period and report when it has moved.
 */
#include "vouchers/management_list.h"

#include "common/list_fill.h"
#include "common/list_queries.h"
#include "common/period_notice.h"
#include "ledger/posting.h"
#include "ledger/posting_lines.h"
#include "platform/commands.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "vouchers/entry_window.h"
#include "vouchers/query_dialog.h"
#include "vouchers/voucher_store.h"

#include <QMenu>

#include <algorithm>

namespace vurn::vouchers {

namespace {

// The list's parts in the kind's places and words.
common::HeadLinesLayout listLayout(const ManagementListTexts& t) {
    using platform::Mark;
    const ManagementListGeometry& g = t.geometry;
    common::HeadLinesLayout l;
    l.caption = t.caption;
    l.frameCaption = t.caption;
    l.client = {g.width, g.height};
    // The frame's width is kept in the splitter rule alone, so setFrameWidth changes one value for
    // both the frame and the splitter.
    l.frame = {g.frameLeft, g.frameTop, g.splitter.frameWidth, g.frameHeight};
    l.listHeight = g.listHeight;
    l.splitter = g.splitter;
    l.singleList = t.singleList;
    l.rowMarks = {Mark::Done, Mark::Pending, Mark::Item, Mark::Item};
    std::copy(std::begin(t.buttons), std::end(t.buttons), l.buttons.begin());
    l.buttonLeft = g.buttonLeft;
    std::copy(std::begin(t.buttonTops), std::end(t.buttonTops), l.buttonTops.begin());
    const Mark legendMarks[] = {Mark::Done, Mark::Pending, Mark::Done, Mark::Disabled, Mark::Star};
    // Pictures and texts pair by position, so a kind's setLegend must list its texts in the order
    // of these marks. A kind that gives four texts leaves the fifth, beside the star, empty.
    for (int i = 0; i < 5; ++i) l.legend.emplace_back(legendMarks[i], t.legend[i]);
    l.legendTops.assign(std::begin(g.legendTops), std::end(g.legendTops));
    l.legendLeft = g.legendLeft;
    l.legendLabelWidth = 915;
    return l;
}

}  // namespace

// Builds every caption from one word. With "调库" the window is "调库单据管理", button 7 is "调库下账", and
// the pop-up posts with "物资调库凭单下账" and cancels with "取消物资调库凭单下账". Geometry, button places and line
// widths keep their defaults for the caller to change.
ManagementListTexts voucherListTexts(const QString& word, const QString& postQuestion, const QString& unpostQuestion,
                                     const QString& modeName, const QString& modeValue) {
    ManagementListTexts t;
    t.caption = word + QStringLiteral("单据管理");
    t.buttons[VoucherManagementList::Post] = word + QStringLiteral("下账");
    t.setLegend({QStringLiteral("[成功下账]"), QStringLiteral("[尚未下账]"), QStringLiteral("[下账标记]"),
                 QStringLiteral("[冲账标志]")});
    t.postQuestion = postQuestion;
    t.unpostQuestion = unpostQuestion;
    const QString voucher = QStringLiteral("物资") + word + QStringLiteral("凭单");
    t.popupBrowse = QStringLiteral("浏览") + word + QStringLiteral("单据详细资料");
    t.popupAdd = QStringLiteral("新增") + voucher;
    t.popupDelete = QStringLiteral("删除") + voucher;
    t.popupPost = voucher + QStringLiteral("下账");
    t.popupUnpost = QStringLiteral("取消") + voucher + QStringLiteral("下账");
    t.popupQuery = voucher + QStringLiteral("信息查询");
    t.modeName = modeName;
    t.modeValue = modeValue;
    return t;
}

// The texts are copied but the kind is kept by reference, so the description must outlive the
// window. The fill is built from kind_ and dbs_, which therefore have to stay declared before
// heads_.
VoucherManagementList::VoucherManagementList(Session& session, db::Databases& databases,
                                             const VoucherKindDescription& kind, const ManagementListTexts& texts,
                                             QWidget* parent)
    : common::HeadLinesList(listLayout(texts), parent),
      session_(session),
      dbs_(databases),
      kind_(kind),
      texts_(texts),
      heads_(std::make_unique<common::PagedListFill>(*LVL, kind_.list, dbs_,
                                                     [this](const QString& error) { platform::warning(this, error); })) {
    // The base gets a plain pointer; heads_ keeps the ownership.
    setHeadFill(heads_.get());
    LVL->setHeaderIcons(platform::ImageList{platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Star),
                                            platform::markIcon(platform::Mark::Disabled)});
    common::layOutList(*LVL, kind_.list);
    ledger::layOutPostingLines(*LVR, kind_.kind);
    // Runs after layOutPostingLines so that the kind's widths win. The shorter side ends the loop:
    // surplus widths are ignored, and columns without a width keep the one already laid out.
    for (int c = 0; c < int(texts_.lineWidths.size()) && c < LVR->columnCount(); ++c)
        LVR->setColumnWidthTwips(c, texts_.lineWidths[size_t(c)]);

    applySkin(session_.SkinFile);
    refresh();
}

// Carries out one command; an unknown index does nothing. The hold lasts until the command
// returns, which includes the time its modal windows are open, and it nests inside the one
// toolClicked takes.
void VoucherManagementList::command(int index) {
    // The commands act on the heads by their line numbers: no page comes in meanwhile.
    const common::PagedListFill::Hold hold(*heads_);
    switch (index) {
    case Quit: reject(); break;
    case Print:
        if (texts_.printOpensQuery) openQuery();
        else print();
        break;
    case Query: openQuery(); break;
    case Delete: deleteSelected(); break;
    case Browse: browse(); break;
    case Add: add(); break;
    case Refresh: refresh(); break;
    case Post: post(false); break;
    case Unpost: post(true); break;
    default: break;
    }
}

// The place is read as the argument, before reload empties the list; afterwards there would be no
// rows left to take it from.
void VoucherManagementList::refresh() { reload(common::readersPlace(*LVL)); }

// The default selection stands for the current period, so a reload drops whatever a query had
// listed. keepPlace must follow showSelection, because it works on the fill just started.
void VoucherManagementList::reload(const platform::ListView::Place& place) {
    showSelection(common::HeadSelection{});
    if (const common::FillResult r = heads_->keepPlace(place); !r) platform::warning(this, r.error);
}

// The page function outlives this call, so it holds copies of the session and the selection.
// Copying the session keeps later pages in the same period even if session_ changes, and copying
// the selection matters because reload passes a temporary.
void VoucherManagementList::showSelection(const common::HeadSelection& selection) {
    LVL->clearLines();
    LVR->clearLines();
    // Every page reads the period the list was opened in.
    const common::FillResult r =
        heads_->start([kind = kind_.kind, session = session_, selection](const common::HeadPage& page) {
            common::HeadSelection pageSelection = selection;
            pageSelection.page = page;
            return common::voucherListQuery(kind, session, pageSelection);
        });
    if (!r) platform::warning(this, r.error);
}

void VoucherManagementList::finishHeads() {
    if (const common::FillResult r = heads_->finish(); !r) platform::warning(this, r.error);
}

// The query signal is connected straight to showSelection, so the list refills while the dialog is
// still open. The dialog belongs to this call and goes when it returns. Buttons are looked up with
// contains first, since a kind's dialog need not have them.
void VoucherManagementList::openQuery() {
    std::unique_ptr<QueryDialog> d = newQueryDialog();
    // The dialog opens with its conditions and its query button, without its print.
    d->CX->setVisible(true);
    if (d->ImageButton1.contains(2) && d->hasPrintButton()) d->ImageButton1(2)->setVisible(false);
    if (d->ImageButton1.contains(3)) d->ImageButton1(3)->setVisible(true);
    connect(d.get(), &QueryDialog::queried, this, &VoucherManagementList::showSelection);
    platform::showModal(d.get());
}

// The old lines are cleared before anything else, so a failed read leaves an empty view and not
// the lines of heads selected earlier. The numbers go to the reader in the order of the selected
// lines.
void VoucherManagementList::showLines() {
    LVR->clearLines();
    if (texts_.singleList) return;
    QStringList numbers;
    for (int line : LVL->selectedLines()) numbers << LVL->text(line, 0);
    try {
        LVR->appendLines(ledger::readPostingLines(dbs_.AccountSetDatabase, kind_.kind, numbers));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
}

// Prints the selected heads one after another, and does nothing for a kind without a print. The
// number is set after printHead, so a kind's override need not supply it and cannot change it.
void VoucherManagementList::print() {
    if (!kind_.print) return;
    for (int line : LVL->selectedLines()) {
        prints::VoucherPrintRequest request;
        request.kind = *kind_.print;
        request.head = printHead(line);
        request.head.number = LVL->text(line, 0);
        request.templateName = kind_.listPrintTemplate;
        // The kind text is the stored one, not a list mark.
        try {
            // Without a stored voucher or a kind column, kindText stays as printHead left it.
            if (const auto stored = LoadVoucher(dbs_.AccountSetDatabase, kind_, request.head.number);
                stored && !kind_.kindColumn.isEmpty())
                request.head.kindText = textOf(stored->head, kind_.kindColumn);
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
        // Only a failure ends the run; after any other outcome the next selected head is printed.
        if (prints::PrintVoucher(this, session_, dbs_, request) == prints::PrintOutcome::Failed) return;
    }
}

prints::VoucherPrintHead VoucherManagementList::printHead(int line) const { return partnerListPrintHead(line); }

// The column numbers are those of the shared partner list; a kind with other columns must override
// printHead. A date text not in the form yyyy-MM-dd gives an invalid QDate, not an error.
prints::VoucherPrintHead VoucherManagementList::partnerListPrintHead(int line) const {
    prints::VoucherPrintHead h;
    h.manualNumber = LVL->text(line, 5);
    h.date = QDate::fromString(LVL->text(line, 6), QStringLiteral("yyyy-MM-dd"));
    h.partyName = LVL->text(line, 7);
    h.warehouseName = LVL->text(line, 8);
    h.contractNumber = LVL->text(line, 9);
    h.invoiceNumber = LVL->text(line, 10);
    h.maker = LVL->text(line, 11);
    h.auditor = LVL->text(line, 12);
    h.totalText = LVL->text(line, 13);
    return h;
}

// Example: of the heads A, B, C and D, A is posted, B is answered No and C Yes. A gets a message,
// B is passed over, C is deleted and the list reloaded, and D is never asked about. A refusal by
// the store moves on to the next head, while a failure ends the command without a reload.
void VoucherManagementList::deleteSelected() {
    for (int line : LVL->selectedLines()) {
        if (!LVL->text(line, texts_.postedColumn).trimmed().isEmpty()) {
            platform::information(this, lineText(kind_.messages.listPostedNoDelete, line));
            continue;
        }
        if (!platform::askYesNo(this, lineText(kind_.messages.confirmDelete, line))) continue;
        const platform::ListView::Place place = common::readersPlace(*LVL, {line});
        switch (deleteLine(line)) {
        case LineDeletion::Deleted:
            // The reloaded list has none of the old selection: the command ends here.
            reload(place);
            return;
        case LineDeletion::Refused: continue;
        case LineDeletion::Failed: return;
        }
    }
}

QString VoucherManagementList::lineText(const QString& message, int line) const {
    return withNumber(message, LVL->text(line, 0));
}

// Deletes by the number in column 0 and turns the store's outcome into what the caller's loop
// needs: Refused lets it go on to the next head, Failed stops it.
VoucherManagementList::LineDeletion VoucherManagementList::deleteLine(int line) {
    // The store re-reads the flag: a voucher posted meanwhile elsewhere is refused.
    const DeleteResult r = DeleteVoucher(dbs_.AccountSetDatabase, session_, kind_, LVL->text(line, 0));
    // A moved period counts as Failed, so the remaining heads are not asked about.
    if (r.storedPeriod) {
        common::showPeriodMoved(this, session_, *r.storedPeriod);
        return LineDeletion::Failed;
    }
    switch (r.outcome) {
    case DeleteOutcome::Deleted: return LineDeletion::Deleted;
    case DeleteOutcome::Posted: platform::information(this, lineText(kind_.messages.listPostedNoDelete, line)); break;
    case DeleteOutcome::Failed: platform::warning(this, r.message); return LineDeletion::Failed;
    case DeleteOutcome::PeriodMoved: return LineDeletion::Failed;
    case DeleteOutcome::NotSaved:
    case DeleteOutcome::Gone: platform::information(this, r.message); break;
    }
    return LineDeletion::Refused;
}

// Connections and entryOpened come before showModal, since code after it would run only once the
// window has closed. The caller keeps ownership and must hold the window until this returns.
// Reload requests refresh the list behind the open window.
void VoucherManagementList::showEntry(VoucherEntryWindow& w) {
    connect(&w, &VoucherEntryWindow::listReloadRequested, this, &VoucherManagementList::refresh);
    emit entryOpened(&w);
    platform::showModal(&w);
}

// Outside the kind's browse mode the command ends silently. With no head selected, or none stored
// under the number, the window opens as newEntryWindow made it.
void VoucherManagementList::browse() {
    if (ModeValue(texts_.modeName) != texts_.modeValue) return;
    std::unique_ptr<VoucherEntryWindow> w = newEntryWindow();
    // With several heads selected the last one shows.
    const QList<int> lines = LVL->selectedLines();
    if (!lines.isEmpty()) w->openStored(LVL->text(lines.back(), 0));
    showEntry(*w);
}

// The refusal is checked first, so a refused add creates no entry window.
void VoucherManagementList::add() {
    if (const QString refusal = refusalOf(Add); !refusal.isEmpty()) {
        platform::information(this, refusal);
        return;
    }
    std::unique_ptr<VoucherEntryWindow> w = newEntryWindow();
    w->addNew();
    showEntry(*w);
}

// Kinds that set their flag themselves ask head by head in setFlags, so the single question for
// the whole selection is put only to the others.
void VoucherManagementList::post(bool unpost) {
    if (setsFlagItself()) {
        setFlags(!unpost);
        return;
    }
    if (platform::askYesNo(this, unpost ? texts_.unpostQuestion : texts_.postQuestion)) postConfirmed(unpost);
}

// Entered once the user has said Yes, from post or from toolClicked, so it must not ask again. A
// refusal also refreshes the list.
void VoucherManagementList::postConfirmed(bool unpost) {
    if (const QString refusal = refusalOf(unpost ? Unpost : Post); !refusal.isEmpty()) {
        platform::information(this, refusal);
        refresh();
        return;
    }
    runPosting(unpost);
}

// The record ids are gathered before the run, which then no longer depends on line numbers. The
// refresh follows whether vouchers were posted or refused.
void VoucherManagementList::runPosting(bool unpost) {
    std::vector<qint64> ids;
    for (int line : LVL->selectedLines()) ids.push_back(LVL->recordId(line));
    runPosting(ids, unpost);
    refresh();
}

// Leaves the list as it is, so a caller walking several lines can go on using its line numbers.
void VoucherManagementList::postLine(int line, bool unpost) { runPosting({LVL->recordId(line)}, unpost); }

// Hands the ids to the stock engine with a callback that shows each result. A moved period has its
// own notice and takes precedence over the text; a result with an empty text shows nothing.
void VoucherManagementList::runPosting(const std::vector<qint64>& ids, bool unpost) {
    const auto show = [this](const ledger::PostingResult& r) {
        if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
        QString text = ledger::messageOf(r);
        // The kind's own wording replaces the engine's text for this one outcome. The template is
        // copied before its marks are replaced, because QString::replace changes the string it is
        // called on and texts_ must serve the next result too.
        if (r.outcome == ledger::PostingOutcome::NotPosted && !texts_.notPostedRefusal.isEmpty()) {
            // A row without a number is named by its warehouse and material.
            text = kind_.isNumbered() ? withNumber(texts_.notPostedRefusal, r.number)
                                      : QString(texts_.notPostedRefusal)
                                            .replace(QStringLiteral("%1"), r.warehouseName)
                                            .replace(QStringLiteral("%2"), r.number);
        }
        if (text.isEmpty()) return;
        if (r.outcome == ledger::PostingOutcome::Failed)
            platform::warning(this, text);
        else
            platform::information(this, text);
    };
    // Each voucher is posted or refused alone; unless the kind's policy says
    // so, a refusal never stops the others.
    if (unpost)
        ledger::unpostVouchers(session_, dbs_, kind_.kind, ids, postingPolicy(), show);
    else
        ledger::postVouchers(session_, dbs_, kind_.kind, ids, postingPolicy(), show);
}

// Walks the selection with a question for each head, and a No skips only that head. The refresh
// waits until after the loop, since an earlier one would invalidate the line numbers still to
// come.
void VoucherManagementList::setFlags(bool set) {
    for (int line : LVL->selectedLines()) {
        const QString number = LVL->text(line, 0);
        const QString already = withNumber(texts_.flagAlreadySet, number);
        const QString notSet = withNumber(texts_.flagNotSet, number);
        const bool marked = !LVL->text(line, kPostedColumn).trimmed().isEmpty();
        // Nothing is left to do when the mark already agrees with the request: setting a head that
        // shows "√" reports it as already set, and clearing one with a blank mark reports it as
        // not set.
        if (marked == set) {
            platform::information(this, set ? already : notSet);
            continue;
        }
        if (!platform::askYesNo(this, withNumber(set ? texts_.flagQuestion : texts_.unflagQuestion, number))) continue;
        // The update expects the stored flag the mark showed: a head changed
        // meanwhile elsewhere is refused as its stored flag says.
        const FlagResult r = SetVoucherFlag(dbs_.AccountSetDatabase, session_, kind_, number, set);
        if (r.storedPeriod) {
            common::showPeriodMoved(this, session_, *r.storedPeriod);
            // This break leaves the loop, so the heads after it are not tried, though the refresh
            // still runs. The breaks in the switch below leave only the switch, and the next head
            // follows.
            break;
        }
        switch (r.outcome) {
        case FlagOutcome::Changed: break;
        case FlagOutcome::AlreadySet: platform::information(this, already); break;
        case FlagOutcome::NotSet: platform::information(this, notSet); break;
        case FlagOutcome::Gone: platform::information(this, withNumber(kind_.messages.gone, number)); break;
        case FlagOutcome::PeriodMoved:
        case FlagOutcome::Failed: platform::warning(this, r.message); break;
        }
    }
    refresh();
}

QMenu* VoucherManagementList::popupMenu() {
    bool posted = false;
    // Each pass overwrites the last, so the final selected head decides: "√" followed by a blank
    // gives the menu for an unposted head, as does an empty selection.
    for (int line : LVL->selectedLines()) posted = !LVL->text(line, texts_.postedColumn).trimmed().isEmpty();
    return popupMenu(posted);
}

QMenu* VoucherManagementList::popupMenu(bool posted) {
    return newPopup({texts_.popupBrowse, texts_.popupAdd, texts_.popupDelete, texts_.popupPost, texts_.popupUnpost,
                     texts_.popupQuery},
                    posted);
}

// Maps the pop-up's tool names to commands; an unknown name does nothing. The posting tool has two
// branches, and the one for kinds that set their own flag must be tested first because both match
// the same name.
void VoucherManagementList::toolClicked(const QString& tool) {
    const common::PagedListFill::Hold hold(*heads_);
    if (tool == QLatin1String("WMX")) {
        browse();
    } else if (tool == QLatin1String("JHADD")) {
        command(Add);
    } else if (tool == QLatin1String("JHDEL")) {
        command(Delete);
    } else if (tool == QLatin1String("FMX")) {
        command(Query);
    } else if (tool == QLatin1String("SFHG") && setsFlagItself()) {
        // The first selected head's mark chooses the command; it walks them all.
        const QList<int> lines = LVL->selectedLines();
        // Example: with "√" on the first head and a blank on the second, Unpost runs for both; the
        // first is asked about and the second is reported as not set.
        if (!lines.isEmpty()) command(LVL->text(lines.front(), kPostedColumn).trimmed().isEmpty() ? Post : Unpost);
    } else if (tool == QLatin1String("SFHG")) {
        // Each selected head in turn is asked about by its own mark; the
        // first confirmed command acts on the whole selection.
        for (int line : LVL->selectedLines()) {
            // Example: for a posted head answered No and an unposted one answered Yes,
            // postConfirmed(false) runs with both ids, and the engine answers for the posted one.
            // Calling post here would put the question a second time.
            const bool posted = !LVL->text(line, texts_.postedColumn).trimmed().isEmpty();
            if (platform::askYesNo(this, posted ? texts_.unpostQuestion : texts_.postQuestion)) {
                postConfirmed(posted);
                return;
            }
        }
    }
}

}  // namespace vurn::vouchers
