/*
 * Builds a fixed-size window with a list of heads on the left, a list of lines on the right and a
 * splitter bar between them, all measured from one layout description. Buttons, double clicks and
 * menu tools run inside holdingFill() and end in command(), browse() or toolClicked(), while a
 * single click on a head goes straight to showLines(). An event filter on the left list opens the
 * popup menu. place() positions the lists and is the callback given to the splitter.
 */
#include "common/head_lines_list.h"

#include "platform/geometry.h"
#include "platform/pictures.h"

#include <QMenu>
#include <QMouseEvent>

namespace vurn::common {

using platform::placeTwips;

namespace {

// In twips from the top of the frame; both lists and the splitter bar share it, so they stay
// level.
constexpr int kListTop = 210;

platform::ListView* newList(QWidget* parent, const QString& name, const std::vector<platform::Mark>& marks,
                            QAbstractItemView::SelectionMode selection) {
    auto* l = new platform::ListView(parent);
    l->setObjectName(name);
    platform::ImageList icons;
    // Icons are added in the order of the marks, and both lists get the same marks, so a position
    // means the same picture in either list.
    for (platform::Mark m : marks) icons.add(platform::markIcon(m));
    l->setSmallIcons(icons);
    l->setSortOnColumnClick(true);
    l->setSelectionMode(selection);
    return l;
}

}  // namespace

HeadLinesList::HeadLinesList(const HeadLinesLayout& layout, QWidget* parent)
    : platform::WorkingWindow(parent), layout_(layout), splitter_(layout.splitter) {
    setWindowTitle(layout_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(layout_.client.width(), layout_.client.height());

    SpecialFrame1 = new QGroupBox(layout_.frameCaption, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    const QRect& f = layout_.frame;
    placeTwips(SpecialFrame1, f.x(), f.y(), f.width(), f.height());

    // Several heads can be selected at once on the left, but only one line on the right.
    LVL = newList(SpecialFrame1, QStringLiteral("LVL"), layout_.rowMarks, QAbstractItemView::ExtendedSelection);
    LVR = newList(SpecialFrame1, QStringLiteral("LVR"), layout_.rowMarks, QAbstractItemView::SingleSelection);
    PS1 = new platform::SplitterBar(SpecialFrame1);
    PS1->setObjectName(QStringLiteral("PS1"));
    // place() uses both lists and the bar, so all three have to exist before the callback is
    // attached.
    splitter_.attach(PS1, [this] { place(); });

    // Entries 0 to 8 of both the captions and the tops are read, so the layout must supply nine of
    // each.
    for (int i = 0; i < 9; ++i)
        placeTwips(ImageButton1.add(i, new QPushButton(layout_.buttons[size_t(i)], this)), layout_.buttonLeft,
                   layout_.buttonTops[size_t(i)], 1155, 465);
    // The inner lambda refers to i by reference, so holdingFill() has to run it before it returns.
    ImageButton1.onClicked([this](int i) { holdingFill([&] { command(i); }); });

    for (int i = 0; i < int(layout_.legend.size()); ++i) {
        const auto& [mark, text] = layout_.legend[size_t(i)];
        // An entry without text is skipped but keeps its index, so the entries after it still use
        // their own tops, and Image1 and Label1 have no element at that number.
        if (text.isEmpty()) continue;
        const int top = layout_.legendTops[size_t(i)];
        auto* picture = Image1.add(i, new QLabel(this));
        picture->setPixmap(platform::markIcon(mark).pixmap(16, 16));
        placeTwips(picture, layout_.legendLeft, top, 240, 240);
        placeTwips(Label1.add(i, new QLabel(text, this)), layout_.legendLeft + 270, top + 30, layout_.legendLabelWidth,
                   180);
    }

    connect(LVL, &platform::ListView::lineClicked, this, [this](int) { showLines(); });
    connect(LVL, &platform::ListView::lineDoubleClicked, this, [this](int) { holdingFill([&] { browse(); }); });
    // Mouse events of a Qt item view arrive at its viewport, so a filter on the list itself would
    // not see these releases.
    LVL->viewport()->installEventFilter(this);
}

// Replaces the window's popup menu, so a pointer to the earlier menu or its actions must not be
// used after this call. The flag and unflag tools share the object name SFHG, and toolClicked()
// receives only that name, so it can't tell from it which of the two was shown.
QMenu* HeadLinesList::newPopup(const HeadLinesPopup& captions, bool undo) {
    delete popup_;
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("TBCONT"));
    const auto tool = [&](const char* name, const QString& caption, const char* picture) {
        QAction* a = popup_->addAction(platform::loadPictureIcon(QString::fromLatin1(picture)), caption);
        a->setObjectName(QString::fromLatin1(name));
        // The handler keeps its own copy of the name, because the references held by the tool
        // lambda end when newPopup() returns.
        connect(a, &QAction::triggered, this, [this, n = a->objectName()] { holdingFill([&] { toolClicked(n); }); });
    };
    tool("WMX", captions.browse, "FIND.GIF");
    popup_->addSeparator();
    tool("JHADD", captions.add, "ADD.GIF");
    tool("JHDEL", captions.remove, "DELETE.BMP");
    if (undo)
        tool("SFHG", captions.unflag, "cancel.GIF");
    else
        tool("SFHG", captions.flag, "HEGE.GIF");
    popup_->addSeparator();
    tool("FMX", captions.query, "FIND.GIF");
    return popup_;
}

bool HeadLinesList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LVL->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        QMenu* menu = popupMenu();
        // Lines count from 1 here, so a result of 0 or less means no line was hit and no menu
        // opens. lineAt() gets the position within the viewport, while the menu needs the screen
        // position.
        if (menu && me->button() == Qt::RightButton && LVL->lineAt(me->position().toPoint()) > 0)
            menu->popup(me->globalPosition().toPoint());
    }
    // The release is passed on even after the menu was opened, so the list still gets its normal
    // handling.
    return platform::WorkingWindow::eventFilter(watched, event);
}

void HeadLinesList::place() {
    const int height = layout_.listHeight;
    if (layout_.singleList) {
        LVR->hide();
        PS1->hide();
        // The single list takes the whole frame with equal margins: a frame width of 9000 and a
        // left margin of 100 give 8800.
        placeTwips(LVL, layout_.listLeft, kListTop, layout_.splitter.frameWidth - 2 * layout_.listLeft, height);
        return;
    }
    // Read anew on each call, so the widths match where the splitter stands at that moment.
    const platform::SplitterLayout& l = splitter_.layout();
    placeTwips(LVL, layout_.listLeft, kListTop, l.leftWidth, height);
    placeTwips(PS1, l.barLeft, kListTop, layout_.splitter.barWidth, height);
    placeTwips(LVR, l.rightLeft, kListTop, l.rightWidth, height);
}

}  // namespace vurn::common
