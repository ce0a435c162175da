/*
 * Moves and resizes the controls of a window so that their captions and figures fit under the font
 * and skin in use. fitControlsToTexts polishes the window and hands it to a Settler, which works
 * on one container at a time: it measures the direct children with the helpers above it, changes
 * their geometry, then starts a new Settler for each child that holds controls. Labels are cut
 * back before anything is widened, because widening uses the room this frees. Line edits also stay
 * connected, so a figure set later is fitted again by a fresh Settler.
 */
#include "platform/text_fit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace vurn::platform {

// Drops an "&" and copies the character after it unexamined, so "&Save" gives "Save" and "A&&B"
// gives "A&B". An "&" at the very end has nothing to mark and stays.
QString withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

int textAdvance(const QFontMetrics& fm, const QString& text) {
    // Rounded up, so a text 41.2 pixels wide counts as 42.
    return int(std::ceil(QFontMetricsF(fm).horizontalAdvance(text)));
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(u'\n')) w = std::max(w, textAdvance(fm, line));
    return w;
}

bool isFigureText(const QString& text) {
    // One digit is enough and one Han character rules the text out: "2024-01" is a figure, "3月" is
    // not. The pattern is static, so it is compiled once.
    static const QRegularExpression figure(QStringLiteral("^[^\\p{Han}]*\\d[^\\p{Han}]*$"));
    return !text.isEmpty() && text.size() <= 48 && figure.match(text).hasMatch();
}

QRect buttonContentsRect(const QAbstractButton* b, QStyle::SubElement contents) {
    // Rebuilds the option a button would hand to its style, because the room left for the caption
    // can depend on the icon and on the flat and default states.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    }
    return b->style()->subElementRect(contents, &opt, b);
}

int buttonCaptionWidth(const QAbstractButton* b, QStyle::SubElement contents) {
    const QString shown = withoutMnemonic(b->text());
    // A button with a picture and no caption asks for no width, so it is never widened.
    if (shown.isEmpty()) return 0;
    int needed = widestLine(b->fontMetrics(), shown);
    // Only a push button's contents element has to hold the picture as well, here with a gap of 4
    // pixels.
    if (contents == QStyle::SE_PushButtonContents && !b->icon().isNull()) needed += b->iconSize().width() + 4;
    return needed;
}

namespace {

// QLabel treats "&" as a mark only when it has a buddy; without one the sign is drawn and must be
// measured.
QString shownText(const QString& text, bool mnemonic) { return mnemonic ? withoutMnemonic(text) : text; }

int advance(const QFontMetrics& fm, const QString& text) { return textAdvance(fm, text); }
bool isFigure(const QString& text) { return isFigureText(text); }

bool isDots(const QAbstractButton* b) {
    const QString t = b->text().trimmed();
    return t == QStringLiteral("…") || t == QStringLiteral("...");
}

// Widgets whose children are Qt's own parts, not controls of the window.
bool holdsControls(const QWidget* w) {
    return !qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QAbstractSpinBox*>(w) &&
           !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QTabBar*>(w) &&
           !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
           !qobject_cast<const QToolBar*>(w);
}

class Settler {
public:
    // Sorts the direct children once. isHidden tells of a control hidden on its own account, so
    // the sorting also works before the window itself is shown.
    explicit Settler(QWidget* container) : container_(container) {
        for (QObject* o : container->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
            // Hidden pages are settled too, ready for when they show; only
            // what shows stands in the way.
            if (c->isHidden()) hidden_ << c;
            else children_ << c;
        }
    }

    // The order matters: dots buttons take their final height and labels give up surplus room
    // before the third loop looks for free space. Within that loop, a control earlier in the child
    // order gets the room first.
    void run() {
        for (QWidget* c : children_)
            if (auto* b = qobject_cast<QAbstractButton*>(c); b && isDots(b)) settleDotsButton(b);
        for (QWidget* c : children_)
            if (auto* l = qobject_cast<QLabel*>(c)) endBeforeNeighbours(l);
        for (QWidget* c : children_) {
            if (auto* l = qobject_cast<QLabel*>(c)) fitLabel(l);
            else if (auto* b = qobject_cast<QPushButton*>(c); b && !isDots(b))
                widen(b, neededWidth(b, QStyle::SE_PushButtonContents));
            else if (auto* cb = qobject_cast<QCheckBox*>(c)) widen(cb, neededWidth(cb, QStyle::SE_CheckBoxContents));
            else if (auto* rb = qobject_cast<QRadioButton*>(c))
                widen(rb, neededWidth(rb, QStyle::SE_RadioButtonContents));
            else if (auto* e = qobject_cast<QLineEdit*>(c)) followFigures(e);
        }
        // The containers come last. Geometry is relative to the parent, so each nested Settler
        // compares rectangles within its own container only.
        for (QWidget* c : children_ + hidden_)
            if (holdsControls(c)) Settler(c).run();
    }

private:
    // Whether the rectangle lies inside the container and clear of every
    // control but `self`.
    bool isFree(const QRect& r, const QWidget* self) const {
        // The whole rectangle must fit, since a control pushed past the container's edge would be
        // clipped.
        if (!container_->rect().contains(r)) return false;
        for (const QWidget* c : children_)
            if (c != self && !c->geometry().isEmpty() && c->geometry().intersects(r)) return false;
        return true;
    }

    // Pictures, wrapped text and rich text are left out, because the width of their lines cannot
    // be measured by splitting the text at line breaks.
    static bool plainLabel(const QLabel* l) {
        if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap()) return false;
        return !(l->textFormat() == Qt::RichText ||
                 (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())));
    }

    // The extra width a label needs for its text (0: it fits).
    static int labelShortfall(const QLabel* l, int width) {
        const QFontMetrics fm = l->fontMetrics();
        int indent = l->indent();
        // Follows QLabel's own rule for a negative indent: half the width of an "x" when the label
        // has a frame, otherwise nothing.
        if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
        const int frame = l->width() - l->contentsRect().width();
        const int needed = widestLine(fm, shownText(l->text(), l->buddy() != nullptr)) +
                           ((l->alignment() & Qt::AlignHCenter) ? 0 : indent) + 2 * l->margin() + frame;
        return std::max(0, needed - width);
    }

    // Splitter bars and ruled lines do not cut a label back, though isFree still counts them as
    // obstacles. The bar is recognised by its class name as a string, which must follow any
    // renaming of the class.
    static bool isHandle(const QWidget* w) {
        if (w->inherits("QSplitterHandle") || w->inherits("vurn::platform::SplitterBar")) return true;
        auto* f = qobject_cast<const QFrame*>(w);
        return f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
    }

    // A label drawn larger than its text reaches under the control beside
    // or below it, or past its frame: it ends where they start, or stands
    // left of the control beside it when the text needs the room.
    void endBeforeNeighbours(QLabel* l) {
        if (!plainLabel(l)) return;
        const int textHeight = l->fontMetrics().height() * (int(l->text().count(u'\n')) + 1) + 2 * l->margin() +
                               (l->height() - l->contentsRect().height());
        QRect inside = l->geometry() & container_->rect();
        // The part outside the container is given up only if the text still fits in what remains.
        if (inside != l->geometry() && inside.height() >= textHeight &&
            labelShortfall(l, inside.width()) == 0)
            l->setGeometry(inside);
        for (const QWidget* s : children_) {
            if (s == l || isHandle(s)) continue;
            const QRect g = l->geometry();
            const QRect n = s->geometry();
            if (n.isEmpty() || !g.intersects(n)) continue;
            // QRect's bottom is its last row, hence the 1. A label at top 10, height 30, and a
            // control at top 30, height 20, share 39 - 30 + 1 = 10 rows; that is under half of 30,
            // so the control counts as below.
            const int rowOverlap = std::min(g.bottom(), n.bottom()) - std::max(g.top(), n.top()) + 1;
            if (n.top() > g.top() && rowOverlap < g.height() / 2) {
                // The control below starts inside the label's lower edge.
                if (n.top() - g.top() >= textHeight) l->setGeometry(g.left(), g.top(), g.width(), n.top() - g.top());
                continue;
            }
            // A control starting at or before the label's left edge leaves no part of the label to
            // keep, so the label stays.
            if (n.left() <= g.left()) continue;
            const int width = n.left() - g.left();
            const int shortfall = labelShortfall(l, width);
            if (shortfall == 0) {
                l->setGeometry(g.left(), g.top(), width, g.height());
                continue;
            }
            // Ends exactly where the neighbour starts. With the label at 100, the neighbour at 150
            // and a text needing 60, width is 50 and shortfall 10, so the label moves to 90 and is
            // 60 wide.
            const QRect left(n.left() - width - shortfall, g.top(), width + shortfall, g.height());
            if (isFree(left, l)) l->setGeometry(left);
            else l->setGeometry(g.left(), g.top(), width, g.height());
        }
    }

    void fitLabel(QLabel* l) {
        if (!plainLabel(l)) return;
        widen(l, labelShortfall(l, l->width()));
        const QFontMetrics fm = l->fontMetrics();
        const int lines = int(l->text().count(u'\n')) + 1;
        const int frame = l->height() - l->contentsRect().height();
        // The missing height is found like the missing width. A lack of 5 is tried as 2 above and
        // 3 below, then all below, then all above; if none is free the height stays.
        const int lack = fm.height() * lines + 2 * l->margin() + frame - l->height();
        if (lack <= 0) return;
        const QRect g = l->geometry();
        for (const QRect& r : {g.adjusted(0, -(lack / 2), 0, lack - lack / 2), g.adjusted(0, 0, 0, lack),
                               g.adjusted(0, -lack, 0, 0)}) {
            if (isFree(r, l)) {
                l->setGeometry(r);
                return;
            }
        }
    }

    // A box showing a figure (a number, amount, date or code) wider than
    // itself widens into free room, now and whenever its text changes.
    void followFigures(QLineEdit* e) {
        fitFigure(e);
        // The property marks the box as connected, so settling the window again does not add a
        // second connection.
        if (e->property("vurnFollowsFigures").toBool()) return;
        e->setProperty("vurnFollowsFigures", true);
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            // A new Settler reads the geometry as it is now. The box grows with longer figures but
            // does not shrink back for shorter ones.
            if (QWidget* parent = e->parentWidget()) Settler(parent).fitFigure(e);
        });
    }

public:
    void fitFigure(QLineEdit* e) {
        const QString text = e->displayText();
        // A box that is hidden is not in children_ and is left alone.
        if (e->echoMode() != QLineEdit::Normal || !isFigure(text) || !children_.contains(e)) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.state |= QStyle::State_Sunken;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        const int room = r.width() - tm.left() - tm.right() - 2 * 2;  // the box's own margin each side
        // With a contents width of 80 and no text margins the room is 76; a text of 90 then asks
        // for 90 + 1 - 76 = 15 more pixels.
        widen(e, advance(e->fontMetrics(), text) + 1 - room);
    }

private:
    static int neededWidth(QAbstractButton* b, QStyle::SubElement contents) {
        return std::max(0, buttonCaptionWidth(b, contents) - buttonContentsRect(b, contents).width());
    }

    // Widens a control by `shortfall` pixels into free room: to the right,
    // else to the left, else half each way.
    void widen(QWidget* w, int shortfall) {
        // All or nothing: the first candidate that is wholly free is taken, otherwise the control
        // keeps its size. A shortfall of 5 split both ways gives 2 on the left and 3 on the right.
        if (shortfall <= 0) return;
        const QRect g = w->geometry();
        for (const QRect& r : {g.adjusted(0, 0, shortfall, 0), g.adjusted(-shortfall, 0, 0, 0),
                               g.adjusted(-(shortfall / 2), 0, shortfall - shortfall / 2, 0)}) {
            if (isFree(r, w)) {
                w->setGeometry(r);
                return;
            }
        }
    }

    QWidget* container_;
    QList<QWidget*> children_;
    QList<QWidget*> hidden_;
};

}  // namespace

// The button keeps its left edge and width and takes top and height from the first matching box
// among its siblings. Free space is not checked here.
void settleDotsButton(QAbstractButton* button) {
    // The skins pad buttons for captions; this one holds a single glyph.
    button->setStyleSheet(QStringLiteral("padding: 0px; min-height: 0px; min-width: 0px;"));
    QWidget* parent = button->parentWidget();
    if (!parent) return;
    const QRect g = button->geometry();
    for (QObject* o : parent->children()) {
        auto* box = qobject_cast<QWidget*>(o);
        if (!box || box->isHidden() ||
            !(qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box)))
            continue;
        const QRect b = box->geometry();
        const bool sameRow = b.top() < g.bottom() && g.top() < b.bottom();
        // The edges may be up to 8 pixels apart or overlap by as much, on either side of the box.
        const bool beside = std::abs(b.right() + 1 - g.left()) <= 8 || std::abs(g.right() + 1 - b.left()) <= 8;
        if (sameRow && beside) {
            button->setGeometry(g.left(), b.top(), g.width(), b.height());
            return;
        }
    }
}

void widenColumnsToTexts(QTreeView* view) {
    if (!view->model()) return;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        // A column of width 0 counts as hidden; resizing it to its contents would bring it into
        // view.
        if (view->isColumnHidden(c) || view->columnWidth(c) == 0) continue;
        const int designed = view->columnWidth(c);
        view->resizeColumnToContents(c);
        // Fitting to the contents can also shrink a column: one designed at 80 with contents of 60
        // goes back to 80, while contents of 120 keep 120.
        if (view->columnWidth(c) < designed) view->setColumnWidth(c, designed);
    }
}

void fitControlsToTexts(QWidget* window) {
    // Polishing applies the style sheet's fonts and padding to the window and its children;
    // measured earlier, the texts could come out in the wrong font.
    window->ensurePolished();
    Settler(window).run();
}

}  // namespace vurn::platform
