#pragma once
// The shape the posting manager and the cancel-posting window share: one
// frame per kind of voucher that touches stock, chosen from a shortcut band,
// each with its head list, the lines of the chosen heads beside it behind a
// splitter, an action button (post, or cancel the posting) and a refresh
// button. A window of this shape says which heads its lists hold and what its
// action does; the frames, lines, band, buttons and questions are here.

#include "base/session.h"
#include "common/list_fill.h"
#include "db/databases.h"
#include "ledger/posting.h"
#include "ledger/posting_rules.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace vurn::platform {
class ShortcutBar;
}

namespace vurn::ledger {

// What one window of the shape says.
struct KindListsTexts {
    QString objectName;    // "FrmXZGL"
    QString title;         // the window's caption
    QString frameCaption;  // SpecialFrame1's caption
    QString actionWord;    // "下账": an action button reads the kind text and this word
    // Each kind's question before its action and its completion message.
    struct KindMessages {
        VoucherKind kind;
        const char* question;
        const char* completion;
    };
    std::vector<KindMessages> messages;
};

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
        // The lists open a little apart from where a double click on the bar puts them.
        platform::SplitterDrag splitter{kSplitterRule, {5205, 5280, 5355, 2355}};
    };

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ShortcutBar* ActiveBar = nullptr;
    // 0 退出, 2 各种凭单全部下账; each frame's action and refresh buttons.
    platform::ControlArray<QPushButton> ImageButton1;

    // The frame of a kind text; nullptr for any other text.
    KindFrame* frameOf(const QString& kindText);
    const std::vector<KindFrame>& frames() const { return frames_; }
    // The frame shown.
    const KindFrame* visibleFrame() const;

    // The band's tool click: shows the frame of that tool name, with the rows
    // it had. Any other name changes nothing.
    void toolClicked(const QString& toolName);
    // Fills the right list with the lines of the vouchers selected on the left.
    void showLines(KindFrame& f);

protected:
    KindListsWindow(Session& session, db::Databases& databases, const KindListsTexts& texts, QWidget* parent);

    // Fills every kind's lists, in the band's order, without letting other
    // events in between. The subclass's constructor calls it last.
    void loadLists();
    // Empties the kind's lists and lists its heads again; a failure of the
    // fill is shown. A text outside the nine changes nothing.
    void reloadKind(const QString& kindText);
    // Runs the action over the selected heads of the kind, top to bottom as
    // shown, showing each voucher's refusal as it comes. A text outside the
    // nine does nothing.
    RunResult actOnKind(const QString& kindText);

    // The heads the kind's list holds, appended to its emptied head list.
    virtual common::FillResult fillHeads(KindFrame& f) = 0;
    // The action on these heads of the kind, reporting each voucher.
    virtual RunResult runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& session_;
    db::Databases& dbs_;

private:
    void buttonClicked(int index);
    void act(KindFrame& f);
    void place(KindFrame& f);

    KindListsTexts texts_;
    std::vector<KindFrame> frames_;
};

}  // namespace vurn::ledger
