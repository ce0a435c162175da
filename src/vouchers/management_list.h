#pragma once
// The management list every voucher kind shares: the heads of the current
// period on the left, the lines of the clicked heads on the right, a splitter
// between them, nine command buttons (quit, print, query, delete, browse, add,
// refresh, post, cancel posting) with their Ctrl keys and a right-click
// pop-up menu. Deleting goes through the voucher store by the stored number,
// posting and cancelling through the stock engine one voucher at a time. A
// kind's window supplies its texts, its entry window and its query dialog.

#include "base/session.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"
#include "reports/voucher_print.h"
#include "vouchers/voucher_kind.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

class QMenu;

namespace vurn::vouchers {

class QueryDialog;
class VoucherEntryWindow;

// Where a kind's list places its parts, in twips; the defaults are the
// stock-in list's.
struct ManagementListGeometry {
    int width = 10515, height = 6390;
    int frameLeft = 150, frameTop = 90, frameWidth = 9045, frameHeight = 6195;
    int listHeight = 5895;
    platform::SplitterLayout design = {6675, 6720, 6810, 2145};
    int maxBarLeft = 8700;  // a bar dropped further right restores the design
    int buttonLeft = 9225;
    int legendLeft = 9240, legendTop = 330, captionLeft = 9510;
};

// What a kind's list shows in its own words.
struct ManagementListTexts {
    QString caption;           // "入库单据管理"
    QString buttons[9];        // captions of ImageButton1(0) to (8)
    int buttonTops[9] = {};    // tops in twips, by index
    QString legend[5];         // "[成功下账]" ...
    QString postQuestion;      // before posting the selected vouchers
    QString unpostQuestion;    // before cancelling their posting
    // Pop-up captions: browse, add, delete, post, cancel posting, query.
    QString popupBrowse, popupAdd, popupDelete, popupPost, popupUnpost, popupQuery;
    // The browse runs only while the mode value holds this text.
    QString modeName;   // "StockInListMode"
    QString modeValue;  // "入库双击"
    // A kind without a stock posting (arrivals) sets its flag from the list
    // instead: commands 7 and 8 ask and refuse row by row in these texts,
    // each with "%1" for the number, and the pop-up's tool follows the first
    // selected head.
    QString flagQuestion;    // "您确认要审核编号为 [%1] 的凭单吗？"
    QString unflagQuestion;  // "您确认要取消编号为 [%1] 的凭单的审核吗？"
    QString flagAlreadySet;  // a head already flagged
    QString flagNotSet;      // a head not flagged
    ManagementListGeometry geometry;
};

class VoucherManagementList : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum Command { Quit = 0, Print, Query, Delete, Browse, Add, Refresh, Post, Unpost };
    static constexpr int kPostedColumn = 1;

    const VoucherKindDescription& kind() const { return kind_; }

    // Runs the command of ImageButton1(index).
    void command(int index);
    // Empties both lists and lists the heads of the current period.
    void refresh();
    // Empties both lists and lists the heads the selection names (a query).
    void showSelection(const common::HeadSelection& selection);
    // Shows the lines of the selected heads, head after head.
    void showLines();
    // The pop-up menu for the selected heads: its post tool cancels when the
    // last selected head is posted. Actions are named by their tools.
    QMenu* popupMenu();
    // The pop-up menu for a posted (or audited) head, or for an unposted one.
    QMenu* popupMenu(bool posted);
    // Runs the pop-up tool of that name ("WMX", "JHADD", "JHDEL", "SFHG", "FMX").
    void toolClicked(const QString& tool);

    // The splitter: the bar and the lists' places in twips within SpecialFrame1.
    platform::SplitterDrag& splitter() { return splitter_; }

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LVL = nullptr;
    platform::ListView* LVR = nullptr;
    platform::SplitterBar* PS1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLabel> Image1;
    platform::ControlArray<QLabel> Label1;

signals:
    // The entry window opened from the list (browse or add), before it shows.
    void entryOpened(VoucherEntryWindow* window);

protected:
    VoucherManagementList(Session& session, db::Databases& databases, const VoucherKindDescription& kind,
                          const ManagementListTexts& texts, QWidget* parent = nullptr);

    // The kind's entry window, not yet shown.
    virtual std::unique_ptr<VoucherEntryWindow> newEntryWindow() = 0;
    // The head of a list line as it prints (the number and kind text are set by the list).
    virtual reports::VoucherPrintHead printHead(int line) const = 0;
    // The kind's query dialog, not yet shown.
    virtual std::unique_ptr<QueryDialog> newQueryDialog() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The browse command (double-click, button 4, the pop-up's WMX): opens
    // the last selected head in the kind's entry window while the list's mode
    // value says so. A kind with another use of its list overrides it.
    virtual void browse();
    // Shows an entry window opened from the list, reloading the list on its request.
    void showEntry(VoucherEntryWindow& w);

    Session& session_;
    db::Databases& dbs_;

private:
    void print();
    void deleteSelected();
    void add();
    void openQuery();
    void post(bool unpost);
    void runPosting(bool unpost);
    // Commands 7 and 8 of a kind that sets its flag from the list.
    void setFlags(bool set);
    bool setsFlagItself() const { return kind_.posting() == nullptr; }
    void place();

    const VoucherKindDescription& kind_;
    ManagementListTexts texts_;
    QMenu* popup_ = nullptr;
    platform::SplitterDrag splitter_;
};

}  // namespace vurn::vouchers
