#pragma once
// The management list every voucher kind shares: the heads of the current
// period on the left, the lines of the clicked heads on the right, a splitter
// between them, nine command buttons (quit, print, query, delete, browse, add,
// refresh, post, cancel posting) with their Ctrl keys and a right-click
// pop-up menu. Deleting goes through the voucher store by the stored number,
// posting and cancelling through the stock engine one voucher at a time. A
// kind's window supplies its texts, its entry window and its query dialog.

#include "base/session.h"
#include "common/head_lines_list.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "ledger/posting.h"
#include "platform/splitter_bar.h"
#include "prints/voucher_print.h"
#include "vouchers/voucher_kind.h"


#include <memory>
#include <vector>

class QMenu;

namespace vurn::vouchers {

class QueryDialog;
class VoucherEntryWindow;

// Where a kind's list puts its parts, in twips; the defaults are the
// stock-in list's.
struct ManagementListGeometry {
    int width = 10515, height = 6390;  // client area
    int frameLeft = 150, frameTop = 90, frameHeight = 6195;
    int listHeight = 5895;
    int buttonLeft = 9225;
    int legendLeft = 9240;  // pictures; their labels stand 270 to the right, 30 lower
    int legendTops[5] = {330, 600, 870, 1140, 1410};
    platform::SplitterRule splitter{.design = {6675, 6720, 6810, 2145},
                                    .frameWidth = 9045,
                                    .barWidth = 105,
                                    .maxBarLeft = 8700,
                                    .leftExtra = 50,
                                    .rightMargin = 150};

    // A frame of another width: the buttons, the legend and the window's
    // right edge move with its right edge.
    void setFrameWidth(int frameWidth) {
        const int by = frameWidth - splitter.frameWidth;
        splitter.frameWidth = frameWidth;
        width += by;
        buttonLeft += by;
        legendLeft += by;
    }
};

// What a kind's list shows in its own words.
struct ManagementListTexts {
    QString caption;           // "入库单据管理"
    // Captions of ImageButton1(0) to (8); each kind names its posting button (7).
    QString buttons[9] = {QStringLiteral("&Q 退 出"), QStringLiteral("&P 打 印"), QStringLiteral("凭单查询"),
                          QStringLiteral("&D 删 除"), QStringLiteral("&B 浏 览"), QStringLiteral("&A 增 加"),
                          QStringLiteral("&R 刷 新"), QString(),                  QStringLiteral("取消下账")};
    int buttonTops[9] = {5880, 5400, 3780, 3300, 2820, 2220, 1650, 4350, 4830};  // in twips, by index
    QString legend[5];  // "[成功下账]" ...; an empty text shows no picture or label
    // Sets the legend from its first entry on; the rest stay empty.
    void setLegend(std::initializer_list<QString> entries) { std::copy(entries.begin(), entries.end(), legend); }
    void setButtonTops(const int (&tops)[9]) { std::copy(std::begin(tops), std::end(tops), buttonTops); }
    QString postQuestion;      // before posting the selected vouchers
    QString unpostQuestion;    // before cancelling their posting
    // Pop-up captions: browse, add, delete, post, cancel posting, query.
    QString popupBrowse, popupAdd, popupDelete, popupPost, popupUnpost, popupQuery;
    // The browse runs only while the mode value holds this text.
    QString modeName;   // "StockInListMode"
    QString modeValue;  // "入库双击"
    // The line view's column widths in twips, where the kind's list sizes
    // them apart from the posting manager's line list; empty: the same.
    std::vector<int> lineWidths;
    // The widths of a line view of one material per line: code, name and
    // size 1440, unit 1000, brand and origin 900, the figures and the remark
    // 1440, the hidden ID.
    static std::vector<int> oneSidedLineWidths() { return {1440, 1440, 1440, 1000, 900, 900, 1440, 1440, 1440, 1440, 0}; }
    // A kind whose rows have no lines (stocktake) shows one list across the
    // frame, without the line list and the splitter.
    bool singleList = false;
    // The column of the posted mark "√".
    int postedColumn = 1;
    ManagementListGeometry geometry;
    // The print button opens the query dialog instead (a kind without a print).
    bool printOpensQuery = false;
    // The refusal to cancel the posting of an unposted voucher where the
    // list words it apart from the posting manager, in the words of the
    // kind's messages ("%1" the number; a stocktake row: "%1" its warehouse,
    // "%2" its material); empty: the posting manager's text.
    QString notPostedRefusal;
    // A kind without a stock posting (arrivals) sets its flag from the list
    // instead: commands 7 and 8 ask and refuse row by row in these texts,
    // each with "%1" for the number, and the pop-up's tool follows the first
    // selected head.
    QString flagQuestion;    // "您确认要审核编号为 [%1] 的凭单吗？"
    QString unflagQuestion;  // "您确认要取消编号为 [%1] 的凭单的审核吗？"
    QString flagAlreadySet;  // a head already flagged
    QString flagNotSet;      // a head not flagged
};

// The texts of a list in the common words of its kind ("调库", "报废"): the
// caption "…单据管理", the nine buttons in their places with "…下账" as the
// post button, the four-picture legend, the pop-up captions and the mode.
ManagementListTexts voucherListTexts(const QString& word, const QString& postQuestion, const QString& unpostQuestion,
                                     const QString& modeName, const QString& modeValue);

class VoucherManagementList : public common::HeadLinesList {
    Q_OBJECT
public:
    enum Command { Quit = 0, Print, Query, Delete, Browse, Add, Refresh, Post, Unpost };
    static constexpr int kPostedColumn = 1;

    const VoucherKindDescription& kind() const { return kind_; }

    void command(int index) override;
    // Empties both lists and lists the heads of the current period, the rows
    // around the selected ones (or the current or top line) where they stood.
    void refresh();
    // Empties both lists and lists the heads the selection names (a query):
    // the first heads at once, the rest page by page on later turns of the
    // event loop, so a list of any length opens at once.
    void showSelection(const common::HeadSelection& selection);
    // Whether heads are still to come into the list.
    bool headsPending() const { return heads_->pending(); }
    // Lists every head still to come at once; a failure is shown.
    void finishHeads();
    // Shows the lines of the selected heads, head after head.
    void showLines() override;
    // The pop-up menu for the selected heads: its post tool cancels when the
    // last selected head is posted. Actions are named by their tools.
    QMenu* popupMenu() override;
    // The pop-up menu for a posted (or unposted) head.
    QMenu* popupMenu(bool posted);
    // Posts (or un-posts) the voucher of one list line alone, showing its
    // refusal; the list is not reloaded.
    void postLine(int line, bool unpost);
    void toolClicked(const QString& tool) override;

signals:
    // The entry window opened from the list (browse or add), before it shows.
    void entryOpened(VoucherEntryWindow* window);

protected:
    VoucherManagementList(Session& session, db::Databases& databases, const VoucherKindDescription& kind,
                          const ManagementListTexts& texts, QWidget* parent = nullptr);

    // The kind's entry window, not yet shown.
    virtual std::unique_ptr<VoucherEntryWindow> newEntryWindow() = 0;
    // The head of a list line as it prints (the number and kind text are set
    // by the list). By default the columns the kinds with a partner, a
    // warehouse and two further numbers share: 5 manual number, 6 date, 7
    // partner, 8 warehouse, 9 and 10 the numbers, 11 maker, 12 auditor, 13 total.
    virtual prints::VoucherPrintHead printHead(int line) const;
    // The head from the columns of the lists that show a partner: manual
    // number 5, date 6, partner 7, warehouse 8, contract (building) 9,
    // invoice (block) 10, maker 11, auditor 12, total 13.
    prints::VoucherPrintHead partnerListPrintHead(int line) const;
    // The kind's query dialog, not yet shown.
    virtual std::unique_ptr<QueryDialog> newQueryDialog() = 0;
    // The refusal of a command the kind does not allow now (add, post,
    // cancel posting); empty: allowed. Post and cancel ask first, then refuse.
    virtual QString refusalOf(Command command) const {
        (void)command;
        return QString();
    }
    // What a run of post or cancel does after a negative-stock refusal.
    virtual ledger::RunPolicy postingPolicy() const { return ledger::RunPolicy::PerVoucher; }
    // Prints the selected vouchers, each by a run of its own.
    virtual void print();

    // The browse command (double-click, button 4, the pop-up's WMX): opens
    // the last selected head in the kind's entry window while the list's mode
    // value says so. A kind with another use of its list overrides it.
    void browse() override;
    // Shows an entry window opened from the list, reloading the list on its request.
    void showEntry(VoucherEntryWindow& w);

    // A message of the kind naming the voucher of a list line: "%1" the
    // number. A kind whose rows have no number names them otherwise.
    virtual QString lineText(const QString& message, int line) const;
    enum class LineDeletion { Deleted, Refused, Failed };
    // Deletes the voucher of a list line once the user has said Yes, showing
    // any refusal or failure; the list is not reloaded.
    virtual LineDeletion deleteLine(int line);

    Session& session_;
    db::Databases& dbs_;

private:
    // Lists the heads of the current period anew, the rows of the place
    // where they stood.
    void reload(const platform::ListView::Place& place);
    // Asks about the selected unposted vouchers in list order and deletes
    // the first one confirmed; the refresh that follows ends the command, so
    // one command deletes at most one voucher.
    void deleteSelected();
    // A kind without numbered heads or an entry window of the shared kind
    // (stocktake rows) overrides these commands.
    virtual void add();
    virtual void openQuery();
    void post(bool unpost);
    void postConfirmed(bool unpost);
    void runPosting(bool unpost);
    void runPosting(const std::vector<qint64>& ids, bool unpost);
    // Commands 7 and 8 of a kind that sets its flag from the list.
    void setFlags(bool set);
    bool setsFlagItself() const { return kind_.posting() == nullptr; }

    const VoucherKindDescription& kind_;
    ManagementListTexts texts_;
    std::unique_ptr<common::PagedListFill> heads_;
};

}  // namespace vurn::vouchers
