#pragma once
// The list window of heads and their lines that the voucher kinds and the
// plan kinds share: the heads on the left (LVL), the lines of the clicked
// heads on the right (LVR), a splitter bar between them inside
// SpecialFrame1, nine command buttons, a legend of pictures and a
// right-click pop-up menu over the heads. A kind's list supplies its
// commands, its lines and its pop-up's captions; the parts and their places
// are built here once.

#include "common/list_fill.h"
#include "platform/control_array.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QMenu;

namespace vurn::common {

// Where a list puts its parts, in twips.
struct HeadLinesLayout {
    QString caption;       // the window's
    QString frameCaption;  // SpecialFrame1's
    QSize client;
    QRect frame;
    int listLeft = 60;  // LVL's left edge in the frame
    int listHeight = 0;
    platform::SplitterRule splitter;
    // The heads alone across the frame, without the line list and the bar.
    bool singleList = false;
    // The pictures of both lists' rows.
    std::vector<platform::Mark> rowMarks;
    std::array<QString, 9> buttons;
    int buttonLeft = 0;
    std::array<int, 9> buttonTops{};
    // Image1(i) and Label1(i): an entry with an empty text shows neither.
    std::vector<std::pair<platform::Mark, QString>> legend;
    std::vector<int> legendTops;
    int legendLeft = 0;  // the pictures; their labels stand 270 to the right, 30 lower
    int legendLabelWidth = 0;
};

// The pop-up menu's captions: browse, add, delete, the flag and its undoing
// (post or audit), query.
struct HeadLinesPopup {
    QString browse, add, remove, flag, unflag, query;
};

class HeadLinesList : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Runs the command of ImageButton1(index).
    virtual void command(int index) = 0;
    // Shows the lines of the selected heads, head after head.
    virtual void showLines() = 0;
    // The pop-up menu for the selected heads (none: nullptr).
    virtual QMenu* popupMenu() = 0;
    // Runs the pop-up tool of that name ("WMX", "JHADD", "JHDEL", "SFHG", "FMX").
    virtual void toolClicked(const QString& tool) = 0;

    // The splitter: the bar and the lists' places in twips within SpecialFrame1.
    platform::SplitterDrag& splitter() { return splitter_; }

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LVL = nullptr;
    platform::ListView* LVR = nullptr;
    platform::SplitterBar* PS1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QLabel> Image1;
    platform::ControlArray<QLabel> Label1;

protected:
    // Builds the parts; the kind lays out the lists' columns, takes its skin
    // and fills the heads. A click on a head shows its lines, a double click
    // browses, a right click shows the pop-up menu.
    HeadLinesList(const HeadLinesLayout& layout, QWidget* parent);

    // The double click on a head.
    virtual void browse() = 0;
    // A new pop-up menu of the five tools, the flag's tool undoing it when
    // `undo`; each tool reaches toolClicked with its name.
    QMenu* newPopup(const HeadLinesPopup& captions, bool undo);
    // The pop-up menu last made; nullptr before the first.
    QMenu* lastPopup() const { return popup_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The paged fill of the heads, when the kind lists them so: no page is
    // read while a button's command, a browse or a pop-up tool runs, since
    // they act on the heads by their line numbers.
    void setHeadFill(PagedListFill* fill) { headFill_ = fill; }
    template <class Act>
    void holdingFill(Act act) {
        if (!headFill_) return act();
        const PagedListFill::Hold hold(*headFill_);
        act();
    }

private:
    void place();

    HeadLinesLayout layout_;
    QMenu* popup_ = nullptr;
    platform::SplitterDrag splitter_;
    PagedListFill* headFill_ = nullptr;
};

}  // namespace vurn::common
