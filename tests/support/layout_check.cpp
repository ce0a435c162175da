#include "support/layout_check.h"

#include "platform/skins.h"
#include "platform/text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vurn::test {

namespace {

using platform::isFigureText;
using platform::widestLine;
using platform::withoutMnemonic;
int advance(const QFontMetrics& fm, const QString& text) { return platform::textAdvance(fm, text); }
bool isFigure(const QString& text) { return isFigureText(text); }

class Checker {
public:
    Checker(QWidget* window, const LayoutCheckOptions& options) : window_(window), options_(options) {}

    QStringList run() {
        visitContainer(window_);
        return faults_;
    }

private:
    QString name(const QWidget* w) const {
        QStringList parts;
        for (const QWidget* p = w; p && p != window_; p = p->parentWidget()) {
            QString n = p->objectName();
            if (n.isEmpty()) {
                n = QString::fromLatin1(p->metaObject()->className());
                if (auto* l = qobject_cast<const QLabel*>(p); l && !l->text().isEmpty())
                    n += u'"' + l->text().left(12) + u'"';
                else if (auto* b = qobject_cast<const QAbstractButton*>(p); b && !b->text().isEmpty())
                    n += u'"' + b->text().left(12) + u'"';
            }
            parts.prepend(n);
        }
        parts.prepend(QString::fromLatin1(window_->metaObject()->className()));
        return parts.join(u'/');
    }

    void fault(const QWidget* w, const QString& what) { faults_ << name(w) + QStringLiteral(": ") + what; }

    static QString rect(const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    static bool isInternal(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

    static QList<QWidget*> shownChildren(const QWidget* parent) {
        QList<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (c && !c->isWindow() && c->isVisible() && !isInternal(c)) shown << c;
        }
        return shown;
    }

    // A widget whose children we place ourselves (not a composite of Qt's own).
    static bool holdsControls(const QWidget* w) {
        return !qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QAbstractSpinBox*>(w) &&
               !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QTabBar*>(w) &&
               !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
               !qobject_cast<const QToolBar*>(w);
    }

    // A splitter bar is a drag handle laid along the edges of the lists it
    // divides, not a control with a text of its own.
    // A dividing line likewise.
    static bool isHandle(const QWidget* w) {
        if (w->inherits("QSplitterHandle") || w->inherits("vurn::platform::SplitterBar")) return true;
        auto* f = qobject_cast<const QFrame*>(w);
        return f && !qobject_cast<const QLabel*>(w) &&
               (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
    }

    void visitContainer(QWidget* container) {
        QList<QWidget*> children = shownChildren(container);
        children.removeIf(isHandle);
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRect a = children[i]->geometry();
            if (a.isEmpty()) continue;
            // A status bar's strip clips its last panels at the window's edge.
            const bool clips = container->parentWidget() && qobject_cast<QStatusBar*>(container->parentWidget());
            if (!clips && !container->rect().contains(a))
                fault(children[i], QStringLiteral("reaches outside its container (%1,%2 %3x%4 in %5x%6)")
                                       .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                                       .arg(container->width()).arg(container->height()));
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                const QRect b = children[j]->geometry();
                if (!b.isEmpty() && a.intersects(b))
                    fault(children[i], rect(a) + QStringLiteral(" overlaps ") + name(children[j]) + rect(b));
            }
        }
        checkDotsButtons(children);
        for (QWidget* c : children) visit(c);
    }

    void visit(QWidget* w) {
        checkMinimumSize(w);
        if (auto* l = qobject_cast<QLabel*>(w)) checkLabel(l);
        else if (auto* b = qobject_cast<QPushButton*>(w)) checkButton(b, QStyle::SE_PushButtonContents);
        else if (auto* c = qobject_cast<QCheckBox*>(w)) checkButton(c, QStyle::SE_CheckBoxContents);
        else if (auto* r = qobject_cast<QRadioButton*>(w)) checkButton(r, QStyle::SE_RadioButtonContents);
        else if (auto* t = qobject_cast<QToolButton*>(w)) checkToolButton(t);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) checkLineEdit(e);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            if (auto* e = s->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) checkLineEdit(e, s);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            if (cb->lineEdit()) checkLineEdit(cb->lineEdit(), cb);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) checkView(v);
        else if (auto* tb = qobject_cast<QToolBar*>(w)) checkToolBar(tb);
        else if (auto* sa = qobject_cast<QScrollArea*>(w)) {
            if (sa->widget() && sa->widget()->isVisible()) visitScrolled(sa);
        }
        if (auto* d = qobject_cast<QDateTimeEdit*>(w); d && d->calendarPopup()) checkCalendar(d);
        if (auto* g = qobject_cast<QGroupBox*>(w)) checkGroupTitle(g);
        if (holdsControls(w)) visitContainer(w);
    }

    // The inside of a scroll area (a side bar's tools): every control in
    // sight, none over another.
    void visitScrolled(QScrollArea* area) {
        QWidget* inside = area->widget();
        const QList<QWidget*> children = shownChildren(inside);
        const QRect sight = area->viewport()->rect();
        for (QWidget* c : children) {
            const QRect r(inside->mapTo(area->viewport(), c->geometry().topLeft()), c->size());
            if (!sight.contains(r))
                fault(c, rect(r) + QStringLiteral(" partly out of sight in ") + rect(sight));
        }
        for (qsizetype i = 0; i < children.size(); ++i)
            for (qsizetype j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    fault(children[i], QStringLiteral("overlaps ") + name(children[j]));
        for (QWidget* c : children) visit(c);
    }

    void checkLabel(QLabel* l) {
        const QString text = l->text();
        if (text.isEmpty() || !l->pixmap().isNull()) return;
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) return;
        QString shown = text;
        if (text.contains(u'&') && !l->buddy())
            fault(l, QStringLiteral("shows a literal \"&\" in \"%1\"").arg(text));
        else if (l->buddy())
            shown = withoutMnemonic(text);
        if (l->wordWrap()) return;
        const QFontMetrics fm = l->fontMetrics();
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int needed = widestLine(fm, shown) + ((l->alignment() & Qt::AlignHCenter) ? 0 : indent);
        if (needed > r.width())
            fault(l, QStringLiteral("caption \"%1\" needs %2 px, has %3").arg(shown).arg(needed).arg(r.width()));
        const int lines = int(shown.count(u'\n')) + 1;
        if (fm.height() * lines > r.height() + 1)
            fault(l, QStringLiteral("caption \"%1\" needs %2 px high, has %3")
                         .arg(shown).arg(fm.height() * lines).arg(r.height()));
    }

    void checkButton(QAbstractButton* b, QStyle::SubElement contents) {
        const QString shown = withoutMnemonic(b->text());
        if (shown.isEmpty()) return;
        const QRect r = platform::buttonContentsRect(b, contents);
        const QFontMetrics fm = b->fontMetrics();
        const int needed = platform::buttonCaptionWidth(b, contents);
        if (needed > r.width())
            fault(b, QStringLiteral("caption \"%1\" needs %2 px, has %3").arg(shown).arg(needed).arg(r.width()));
        if (fm.height() > b->height())
            fault(b, QStringLiteral("caption \"%1\" needs %2 px high, has %3").arg(shown).arg(fm.height()).arg(b->height()));
    }

    void checkToolButton(QToolButton* t) {
        if (t->text().isEmpty() && t->icon().isNull()) return;
        if (t->text() == QStringLiteral("…")) {
            const int needed = t->fontMetrics().horizontalAdvance(t->text()) + 4;
            if (needed > t->width()) fault(t, QStringLiteral("\"…\" needs %1 px, has %2").arg(needed).arg(t->width()));
            return;
        }
        const QSize hint = t->sizeHint();
        if (hint.width() > t->width() || hint.height() > t->height())
            fault(t, QStringLiteral("tool \"%1\" needs %2x%3 px, has %4x%5")
                         .arg(withoutMnemonic(t->text())).arg(hint.width()).arg(hint.height())
                         .arg(t->width()).arg(t->height()));
    }

    void checkGroupTitle(QGroupBox* g) {
        const QString shown = withoutMnemonic(g->title());
        if (shown.isEmpty()) return;
        const int needed = g->fontMetrics().horizontalAdvance(shown) + 16;
        if (needed > g->width())
            fault(g, QStringLiteral("title \"%1\" needs %2 px, has %3").arg(shown).arg(needed).arg(g->width()));
    }

    // A box lower than the text it shows (its inside, within its frame),
    // and any other control below the least size its style draws it at.
    // Labels, frames and buttons have checks of their own (a caption's
    // lines, a title's width); a plain container has no least size.
    void checkMinimumSize(QWidget* w) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
            isHandle(w))
            return;
        if (const int inside = textRoom(w); inside >= 0) {
            // The ink of what it shows, or would show: a full-height
            // ideograph and the box's own text.
            const int needed = w->fontMetrics().tightBoundingRect(QString(QChar(0x56fd)) + shownText(w)).height();
            if (inside < needed)
                fault(w, QStringLiteral("is %1x%2 px, its text needs %3 px high inside, has %4")
                             .arg(w->width()).arg(w->height()).arg(needed).arg(inside));
            return;
        }
        // A list's least size is its scroll bars'; its texts are checked
        // line by line. A container's children are checked themselves; a
        // bar without its text needs no room for one.
        if (qobject_cast<QAbstractScrollArea*>(w) || !shownChildren(w).isEmpty()) return;
        if (auto* bar = qobject_cast<QProgressBar*>(w); bar && !bar->isTextVisible()) return;
        const QSize least = w->minimumSizeHint();
        if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
            fault(w, QStringLiteral("is %1x%2 px, needs at least %3x%4")
                         .arg(w->width()).arg(w->height()).arg(least.width()).arg(least.height()));
    }

    static QString shownText(QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->displayText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return {};
    }

    // The height a box leaves its text: a line edit's inside, the edit field
    // of a date box or combo; -1 for any other control.
    static int textRoom(QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            opt.midLineWidth = 0;
            opt.state |= QStyle::State_Sunken;
            const QMargins tm = e->textMargins();
            return std::max(0, e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).height() - tm.top() -
                                   tm.bottom());
        }
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            QStyleOptionSpinBox opt;
            opt.initFrom(s);
            opt.rect = s->rect();
            opt.frame = s->hasFrame();
            opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                              QStyle::SC_SpinBoxDown;
            return std::max(0, s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s).height());
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.rect = c->rect();
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            return std::max(0, c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).height());
        }
        return -1;
    }

    // Figures, and the symbol or mark a read-only box shows, must show
    // whole; names and remarks may scroll in their box, but one the program
    // filled (a name a picker gave, a stored voucher's) shows its beginning.
    void checkLineEdit(QLineEdit* e, QWidget* owner = nullptr) {
        const QString text = e->displayText();
        const bool mark = e->isReadOnly() && text.size() <= 4;
        const bool whole = isFigure(text) || mark;
        // (The edit field of a drop-down list or a date box is its owner's.)
        const bool filled = !owner && (e->isReadOnly() || !e->hasFocus());
        if (e->echoMode() != QLineEdit::Normal || text.isEmpty()) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        // A text colour of the box's own (a total in blue or red), and the
        // text of a locked or switched-off box, against the background the
        // skin gives the box; the skins' colours for boxes that take typing
        // are the skins' contrast check's.
        static const QRegularExpression ownColour(QStringLiteral("(^|[;{\\s])color\\s*:"));
        if ((e->styleSheet().contains(ownColour) || e->isReadOnly() || !e->isEnabled()) && !text.trimmed().isEmpty())
            checkDrawnText(e, r, text, owner);
        if (!(whole || filled)) return;
        const QMargins tm = e->textMargins();
        const int room = r.width() - tm.left() - tm.right() - 2 * 2;  // the edit's own margin on each side
        const int needed = advance(e->fontMetrics(), text) + 1;  // and the cursor
        if (needed <= room) return;
        if (whole) {
            fault(owner ? owner : e, QStringLiteral("text \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room));
            return;
        }
        // The box scrolls its text as it draws it.
        e->grab();
        const int first = e->cursorPositionAt(QPoint(r.left() + tm.left() + 2, e->height() / 2));
        if (first > 0)
            fault(owner ? owner : e, QStringLiteral("filled text \"%1\" shows from its character %2, not its beginning")
                                         .arg(text).arg(first));
    }

    // The text as the box draws it, read off its pixels: the colour most of
    // its inside shows is the background, the pixel furthest from it the
    // core of a glyph.
    void checkDrawnText(QLineEdit* e, const QRect& inside, const QString& text, QWidget* owner) {
        const QImage image = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A pixel in from the contents' edge, where a rounded frame's corners
        // reach in.
        const QRect area = inside.adjusted(1, 1, -1, -1).intersected(image.rect());
        QHash<QRgb, int> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) ++seen[image.pixel(x, y)];
        if (seen.size() < 2) {
            fault(owner ? owner : e, QStringLiteral("text \"%1\" draws nothing").arg(text));
            return;
        }
        QRgb paper = seen.constBegin().key();
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it)
            if (it.value() > seen.value(paper)) paper = it.key();
        double best = 1.0;
        QRgb ink = paper;
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it)
            if (const double c = platform::contrastRatio(QColor(it.key()), QColor(paper)); c > best) {
                best = c;
                ink = it.key();
            }
        // A box that is switched off may look greyed; any other, locked ones
        // included, is read as a box is.
        const double least = e->isEnabled() ? platform::kReadableContrast : kLeastSwitchedOffContrast;
        if (best < least)
            fault(owner ? owner : e, QStringLiteral("text \"%1\" in %2 on %3, contrast %4")
                                         .arg(text, QColor(ink).name(), QColor(paper).name())
                                         .arg(best, 0, 'f', 2));
    }

    // A date box's calendar, opened as a click on the box's arrow opens it:
    // inside its pop-up, every day and every week whole.
    void checkCalendar(QDateTimeEdit* box) {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = true;
        opt.frame = box->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
        QCalendarWidget* calendar = box->calendarWidget();
        QWidget* popup = calendar->window();
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
        if (!popup->isVisible()) {
            if (box->isEnabled() && !box->isReadOnly()) fault(box, QStringLiteral("its calendar does not open"));
            return;
        }
        if (!popup->rect().contains(calendar->geometry()))
            fault(calendar,
                  rect(calendar->geometry()) + QStringLiteral(" reaches outside its pop-up ") + rect(popup->rect()));
        for (auto* view : calendar->findChildren<QTableView*>())
            if (view->isVisible()) checkView(view);
        popup->hide();
    }

    void checkView(QAbstractItemView* v) {
        QAbstractItemModel* m = v->model();
        if (!m || m->columnCount() == 0) return;
        auto* tree = qobject_cast<QTreeView*>(v);
        auto* table = qobject_cast<QTableView*>(v);
        if (tree && tree->rootIsDecorated()) tree->expandAll();
        QStyle* style = v->style();
        const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        const QSize iconSize = v->iconSize().isValid()
                                   ? v->iconSize()
                                   : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, v),
                                           style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, v));
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v);

        // Rows in the order shown, the first ones only.
        QList<QModelIndex> rows;
        if (tree) {
            for (QModelIndex i = m->index(0, 0); i.isValid() && rows.size() < options_.rowsPerView;
                 i = tree->indexBelow(i))
                rows << i;
        } else {
            for (int r = 0; r < m->rowCount() && rows.size() < options_.rowsPerView; ++r)
                if (!table || !table->isRowHidden(r)) rows << m->index(r, 0);
        }
        const bool scrollsSideways = v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const bool scrollsDown = v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        int cut = 0, faint = 0;
        QString first, firstFaint;
        for (const QModelIndex& row : rows) {
            for (int c = 0; c < m->columnCount(row.parent()); ++c) {
                if ((tree && tree->isColumnHidden(c)) || (table && table->isColumnHidden(c))) continue;
                const QModelIndex index = row.siblingAtColumn(c);
                const QStringList lines = index.data(Qt::DisplayRole).toString().split(u'\n');
                const QString text = lines.value(0);
                QRect r = v->visualRect(index);
                // A view that cannot scroll sideways shows only what lies
                // in its viewport.
                if (!scrollsSideways) r = r.intersected(QRect(r.left(), r.top(), v->viewport()->width() - r.left(), r.height()));
                if (r.width() <= 0) {
                    if (!scrollsSideways && v->visualRect(index).width() > 0 && !text.isEmpty() && cut++ == 0)
                        first = QStringLiteral("row %1 column %2 \"%3\" lies outside the view").arg(row.row()).arg(c).arg(text);
                    continue;
                }
                // Nor, where it cannot scroll down, below it.
                if (!scrollsDown && !text.isEmpty() && r.bottom() >= v->viewport()->height()) {
                    if (cut++ == 0)
                        first = QStringLiteral("row %1 column %2 \"%3\" reaches %4 px down, the view shows %5")
                                    .arg(row.row()).arg(c).arg(text).arg(r.bottom() + 1).arg(v->viewport()->height());
                    continue;
                }
                const bool hasIcon = !index.data(Qt::DecorationRole).isNull();
                const bool hasCheck = index.data(Qt::CheckStateRole).isValid();
                if (text.isEmpty() && !hasIcon && !hasCheck) continue;
                if (!text.isEmpty()) {
                    const auto [ink, paper] = cellColours(v, index);
                    const double ratio = platform::contrastRatio(ink, paper);
                    if (ratio < kLeastContrast && faint++ == 0)
                        firstFaint = QStringLiteral("row %1 column %2 \"%3\" in %4 on %5, contrast %6")
                                         .arg(row.row()).arg(c).arg(text, ink.name(), paper.name())
                                         .arg(ratio, 0, 'f', 2);
                }
                const QVariant fontData = index.data(Qt::FontRole);
                const QFont font = fontData.isValid() ? fontData.value<QFont>() : v->font();
                const QFontMetrics fm(font);
                // A cell of several lines (a wrapped name) shows each whole.
                int widest = 0;
                for (const QString& l : lines) widest = std::max(widest, advance(fm, l));
                int needed = text.isEmpty() ? 0 : widest + 2 * textMargin;
                if (lines.size() > 1) {
                    const int high = drawnHeight(font, lines);
                    if (high > r.height() && cut++ == 0)
                        first = QStringLiteral("row %1 column %2 \"%3\" needs %4 px high, has %5")
                                    .arg(row.row()).arg(c).arg(lines.join(u' ')).arg(high).arg(r.height());
                }
                if (hasIcon) needed += iconSize.width() + 2 * textMargin;
                if (hasCheck) needed += indicator + 2 * textMargin;
                if (needed > r.width()) {
                    if (cut++ == 0)
                        first = QStringLiteral("row %1 column %2 \"%3\" needs %4 px, has %5")
                                    .arg(row.row()).arg(c).arg(text).arg(needed).arg(r.width());
                }
            }
        }
        if (cut) fault(v, QStringLiteral("%1 cut text(s), first: %2").arg(cut).arg(first));
        if (faint) fault(v, QStringLiteral("%1 unreadable text(s), first: %2").arg(faint).arg(firstFaint));
    }

    // The height a view needs to draw every line of a text of several
    // lines: each line as tall as the fonts its glyphs are drawn in (a
    // symbol the font lacks comes from another), and under each line but
    // the last room for one more as tall, where the view looks for it before
    // it draws the next (it cuts the line with "…" where it finds none).
    static int drawnHeight(const QFont& font, const QStringList& lines) {
        QTextLayout layout(lines.join(QChar::LineSeparator), font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        qreal y = 0, needed = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(1e6);
            y += line.height();
            needed = std::max(needed, line.lineNumber() + 1 < int(lines.size()) ? y + line.height() : y);
        }
        layout.endLayout();
        return int(std::ceil(needed));
    }

    // Text against its background below this ratio cannot be read at the
    // grids' 9 points (3 is the least asked of large text).
    static constexpr double kLeastContrast = 3.0;
    // The text of a box that is switched off.
    static constexpr double kLeastSwitchedOffContrast = 3.0;

    // The colours a cell's text is drawn in: its own where the model gives
    // them, otherwise the view's (which the skin sets).
    static std::pair<QColor, QColor> cellColours(const QAbstractItemView* v, const QModelIndex& index) {
        const QVariant fg = index.data(Qt::ForegroundRole), bg = index.data(Qt::BackgroundRole);
        const QPalette& p = v->palette();
        const QColor ink = fg.isValid() ? fg.value<QBrush>().color() : p.color(QPalette::Text);
        QColor paper = p.color(v->alternatingRowColors() && index.row() % 2 ? QPalette::AlternateBase : QPalette::Base);
        if (bg.isValid() && bg.value<QBrush>().style() != Qt::NoBrush) paper = bg.value<QBrush>().color();
        return {ink, paper};
    }

    void checkToolBar(QToolBar* tb) {
        for (QWidget* c : shownChildren(tb)) {
            if (!tb->rect().contains(c->geometry()))
                fault(c, QStringLiteral("tool partly outside its bar"));
            if (auto* t = qobject_cast<QToolButton*>(c)) checkToolButton(t);
        }
        if (auto* ext = tb->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")); ext && ext->isVisible())
            fault(tb, QStringLiteral("hides tools behind its extension button"));
    }

    // A "…" button beside its box: no taller than the box.
    void checkDotsButtons(const QList<QWidget*>& siblings) {
        for (QWidget* w : siblings) {
            auto* b = qobject_cast<QPushButton*>(w);
            if (!b) continue;
            const QString t = b->text().trimmed();
            if (t != QStringLiteral("…") && t != QStringLiteral("...")) continue;
            const QRect g = b->geometry();
            for (QWidget* box : siblings) {
                if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QComboBox*>(box) &&
                    !qobject_cast<QAbstractSpinBox*>(box))
                    continue;
                const QRect bg = box->geometry();
                const bool sameRow = bg.top() < g.bottom() && g.top() < bg.bottom();
                const bool beside = std::abs(bg.right() + 1 - g.left()) <= 8 || std::abs(g.right() + 1 - bg.left()) <= 8;
                if (sameRow && beside && g.height() > bg.height())
                    fault(b, QStringLiteral("stands %1 px high beside a box of %2").arg(g.height()).arg(bg.height()));
            }
        }
    }

    QWidget* window_;
    LayoutCheckOptions options_;
    QStringList faults_;
};

}  // namespace

const QStringList& skinFiles() {
    static const QStringList files = QDir(QStringLiteral(VURN_SOURCE_DIR "/skins"))
                                         .entryList({QStringLiteral("*.vzk")}, QDir::Files, QDir::Name);
    return files;
}

QStringList layoutFaults(QWidget* window, const LayoutCheckOptions& options) {
    window->ensurePolished();
    return Checker(window, options).run();
}

}  // namespace vurn::test
