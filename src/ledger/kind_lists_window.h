#pragma once
// The shape the posting manager, the cancel-posting window and the reversal
// window share: one frame per kind of voucher that touches stock, chosen from
// a shortcut band, each with its head list, the lines of the chosen heads
// beside it behind a splitter, an action button (post, cancel the posting or
// reverse) and a refresh button. A window of this shape says which kinds it
// shows and where, which heads its lists hold and what its action does; the
// frames, lines, band, buttons and questions are here.

#include "base/session.h"
#include "common/list_fill.h"
#include "db/databases.h"
#include "ledger/posting.h"
#include "ledger/posting_lines.h"
#include "ledger/posting_rules.h"
#include "platform/control_array.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace vurn::platform {
class ShortcutBar;
}

namespace vurn::ledger {

// One kind's frame as a window of the shape shows it.
struct KindSpec {
    VoucherKind kind = VoucherKind::StockIn;
    QString kindText;   // "入库"; the window's own text where two frames list one kind ("暂估")
    QString toolName;   // "入库凭单", the band's tool
    QString picture;    // "BM.GIF", under PICS/
    QString frameName;  // "RK": the frame's object name and its lists' stem (RKLVL, RKLVR, PSRK)
    QString caption;    // "【入库凭单】"
    int actionButton = 0;
    int refreshButton = 0;
    QString question;    // asked before the action
    QString completion;  // shown after it
    // The legend's last picture and label; none when the label is empty.
    QString legendMark;
    platform::Mark legendPicture = platform::Mark::Disabled;
    // Where the lists and the bar open, in twips within the frame.
    platform::SplitterLayout opening;
};

// Where a window of the shape puts its parts, in twips.
struct KindListsPlaces {
    QSize window;
    QRect specialFrame;  // in the window
    QRect activeBar;     // in SpecialFrame1
    // Each frame's two buttons, within the frame.
    QRect actionButton;
    QRect refreshButton;
    // The window's own buttons: ImageButton1(2) and the quit button.
    QString secondButtonCaption;
    QRect secondButton;
    QRect quitButton;
    bool buttonsOnSpecialFrame = false;  // else on the window
    // The legend of every frame: its first pictures and labels (the kind's
    // own comes last), where the pictures and labels stand and how large a
    // label is.
    std::vector<std::pair<QString, platform::Mark>> legend;
    std::array<int, 4> legendPictureLeft{};
    std::array<int, 4> legendLabelLeft{};
    int legendPictureTop = 0;
    int legendLabelTop = 0;
    QSize legendLabel;
    LineListWidths lineWidths = LineListWidths::Posting;
    // The head lists' visible columns take the posting windows' wider
    // widths; otherwise they keep the lists' own (1440, marks 500).
    bool wideHeadColumns = true;
};

// What one window of the shape says.
struct KindListsTexts {
    QString objectName;    // "FrmXZGL"
    QString title;         // the window's caption
    QString frameCaption;  // SpecialFrame1's caption
    QString actionWord;    // "下账": an action button reads the kind text and this word
    std::vector<KindSpec> kinds;  // in the band's order
    KindListsPlaces places;
};

// The posting manager's and the cancel window's nine kinds, in the order of
// the posting rules, with each kind's question and completion message.
struct KindMessages {
    VoucherKind kind;
    const char* question;
    const char* completion;
};
std::vector<KindSpec> postingKinds(const std::vector<KindMessages>& messages);
KindListsPlaces postingPlaces();

class KindListsWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Each frame's lists and bar, in twips within the frame.
    static constexpr platform::SplitterRule kSplitterRule{{5205, 5280, 5370, 2325}, 7815, 105, 7000, 10, 220};

    // One kind's frame and its controls.
    struct KindFrame {
        VoucherKind kind;
        QString kindText;            // "入库"
        QString toolName;            // "入库凭单"
        QGroupBox* frame = nullptr;  // object name "RK"
        platform::ListView* left = nullptr;    // RKLVL
        platform::ListView* right = nullptr;   // RKLVR; none for stocktake rows
        platform::SplitterBar* bar = nullptr;  // PSRK; none for stocktake rows
        int actionButton = 0;
        int refreshButton = 0;
        platform::SplitterDrag splitter{kSplitterRule};
    };

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ShortcutBar* ActiveBar = nullptr;
    // 0 退出, 2 the window's second button; each frame's action and refresh buttons.
    platform::ControlArray<QPushButton> ImageButton1;

    // The frame of a kind text, its head list filled whole; nullptr for any
    // other text.
    KindFrame* frameOf(const QString& kindText);
    // Every frame, every head list filled whole.
    const std::vector<KindFrame>& frames();
    // The frame shown, its head list as far as it is filled.
    const KindFrame* visibleFrame() const;
    // Whether some head list still has rows to come.
    bool fillPending() const;
    // Reads every row still to come into the head lists.
    void finishFills();
    // Reads the rows still to come into the kind's head list.
    void finishFill(const QString& kindText);

    // The band's tool click: shows the frame of that tool name, with the rows
    // it had. Any other name changes nothing.
    void toolClicked(const QString& toolName);
    // Fills the right list with the lines of the vouchers selected on the left.
    void showLines(KindFrame& f);

protected:
    KindListsWindow(Session& session, db::Databases& databases, const KindListsTexts& texts, QWidget* parent);

    // Lists every kind's heads anew: the shown frame's first rows at once,
    // the rest of its list and the other frames' lists (in `order`, the
    // band's order when empty) page by page on later turns of the event
    // loop, so the window shows and takes input while the lists fill. The
    // subclass's constructor calls it last; an action that met a month closed
    // elsewhere calls it again.
    void loadLists(const QStringList& order = {});
    // Empties the kind's lists and lists its heads again, the first rows at
    // once and the rest on later turns; a failure of the fill is shown. A
    // text outside the window's kinds changes nothing.
    void reloadKind(const QString& kindText);
    // Empties the frame's lists and appends what `fill` lists to its head
    // list at once (rows still to come of an earlier fill are dropped); a
    // failure of the fill is shown.
    void refill(KindFrame& f, const std::function<common::FillResult(KindFrame&)>& fill);
    // The record IDs of the frame's selected heads, top to bottom as shown.
    std::vector<qint64> selectedIds(const KindFrame& f) const;
    // Posts or un-posts the selected heads of the kind, top to bottom as
    // shown, through runAction, showing each voucher's refusal as it comes.
    // A text outside the window's kinds does nothing.
    RunResult actOnKind(const QString& kindText);

    // The statement of the heads the kind's list holds, or of a page of it.
    virtual common::BoundQuery headQuery(const KindFrame& f, const common::HeadPage& page) = 0;
    // The posting windows' action on these heads of the kind, reporting each
    // voucher.
    virtual RunResult runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) {
        (void)kind, (void)ids, (void)onResult;
        return {};
    }
    // How an action's run ended: whether the completion message follows,
    // and whether the lists were shown in a period the set has left.
    struct RunEnd {
        bool completed = true;
        bool periodMoved = false;
    };
    template <class Run>
    static RunEnd runEndOf(const Run& run) {
        return {run.completed(), run.periodMoved()};
    }
    // The action button's run over the frame's selected heads, after the
    // question was answered Yes. The posting windows' run: a refusal that
    // stopped it still ends in the completion text, a database failure or a
    // month closed elsewhere never does.
    virtual RunEnd runSelected(KindFrame& f);
    // ImageButton1(2); nothing by default.
    virtual void secondButtonClicked() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The band marks the frame shown, also one an opening chose.
    void showEvent(QShowEvent* event) override;

    Session& session_;
    db::Databases& dbs_;

private:
    void buttonClicked(int index);
    void act(KindFrame& f);
    // The kind's 刷新: its list is read anew with the reader's place kept.
    void refresh(KindFrame& f);
    void place(KindFrame& f);
    const KindSpec* specOf(const QString& kindText) const;
    KindFrame* findFrame(const QString& kindText);

    // A head list read in pages: its first rows by themselves, then the IDs
    // of its heads in list order (those listed first left out) and how many
    // of them are listed.
    struct PagedFill : common::PagedIds {
        bool due = false;  // the fill waits its turn, nothing read yet
        bool pending() const { return due || PagedIds::pending(); }
    };
    PagedFill& fillOf(const KindFrame& f);
    // Empties the frame's lists and lists its first rows.
    void startFill(KindFrame& f);
    // Reads the IDs of the heads after the first rows. Throws db::DbError.
    void readIds(KindFrame& f);
    // Lists up to `rows` more heads; a failure is shown and ends the fill.
    void fillPage(KindFrame& f, std::size_t rows);
    void finishFill(KindFrame& f);
    // After an action read the list anew: the rows around the acted ones
    // stand where they stood, read in first where they come later.
    void keepPlace(KindFrame& f, const platform::ListView::Place& place);
    // One page of the first list with rows to come, the shown one first.
    void fillSome();
    void scheduleFills();

    KindListsTexts texts_;
    std::vector<KindFrame> frames_;
    std::vector<PagedFill> fills_;  // by frame
    QStringList fillOrder_;         // the order of frames not shown
    QTimer* fillTimer_ = nullptr;
    bool acting_ = false;           // no page is read while an action runs
};

}  // namespace vurn::ledger
