#pragma once
// The posting manager: one frame per kind of voucher that touches stock, each
// listing the unposted vouchers of its kind (any period) with the lines of
// the chosen ones beside them, and posting the selected vouchers into the
// stock book. A run stops at the first voucher the negative-stock rule
// refuses; the vouchers posted before it stay posted.

#include "base/session.h"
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

class FrmXZGL : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmXZGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // Each frame's lists and bar, in twips within the frame.
    static constexpr platform::SplitterRule kSplitterRule{{5205, 5280, 5370, 2325}, 7815, 105, 7000, 10, 220};

    // One kind's frame and its controls.
    struct KindFrame {
        VoucherKind kind;
        QString kindText;          // "入库"
        QString toolName;          // "入库凭单"
        QGroupBox* frame = nullptr;  // object name "RK"
        platform::ListView* left = nullptr;   // RKLVL
        platform::ListView* right = nullptr;  // RKLVR; none for stocktake rows
        platform::SplitterBar* bar = nullptr;       // PSRK; none for stocktake rows
        int postButton = 0;
        int refreshButton = 0;
        // The lists open a little apart from where a double click on the bar puts them.
        platform::SplitterDrag splitter{kSplitterRule, {5205, 5280, 5355, 2355}};
    };

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ShortcutBar* ActiveBar = nullptr;
    // 0 退出, 2 各种凭单全部下账; each frame's post and refresh buttons.
    platform::ControlArray<QPushButton> ImageButton1;

    // The frame of a kind text; nullptr for any other text.
    KindFrame* frameOf(const QString& kindText);
    const std::vector<KindFrame>& frames() const { return frames_; }
    // The frame shown.
    const KindFrame* visibleFrame() const;

    // Empties the kind's lists and lists its unposted vouchers again. A text
    // outside the nine changes nothing.
    void ReloadPostingList(const QString& kindText);
    // Posts the selected vouchers of the kind's list, top to bottom as shown,
    // showing each voucher's refusal as it comes. A text outside the nine
    // does nothing.
    RunResult PostVouchersOfKind(const QString& kindText);
    // The band's tool click: shows the frame of that tool name.
    void toolClicked(const QString& toolName);
    // Fills the right list with the lines of the vouchers selected on the left.
    void showLines(KindFrame& f);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(int index);
    void post(KindFrame& f, int index);
    void place(KindFrame& f);

    Session& session_;
    db::Databases& dbs_;
    std::vector<KindFrame> frames_;
};

}  // namespace vurn::ledger
