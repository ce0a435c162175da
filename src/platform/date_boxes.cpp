/*
 * Makes a left click in a date box select the part clicked, and enlarges a pop-up calendar until
 * its rows and columns fit. settleDateBoxes gives each box one filter, owned by the box, which
 * watches the inner line edit for mouse releases and the calendar's window for Show. Each Show
 * runs fitCalendar again, which adds room and never takes any away.
 */
#include "platform/date_boxes.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>

namespace vurn::platform {
namespace {

constexpr char kSettled[] = "vurnDateBoxSettled";

class DateBoxFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The press has put the cursor into the part clicked; a drag
            // that selected some text keeps its selection.
            auto* edit = qobject_cast<QLineEdit*>(watched);
            auto* box = edit ? qobject_cast<QDateTimeEdit*>(edit->parentWidget()) : nullptr;
            if (box && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !edit->hasSelectedText() &&
                box->currentSection() != QDateTimeEdit::NoSection)
                box->setSelectedSection(box->currentSection());
        } else if (event->type() == QEvent::Show) {
            if (auto* calendar = qobject_cast<QWidget*>(watched)->findChild<QCalendarWidget*>())
                fitCalendar(calendar);
        }
        return false;
    }
};

int shownCount(const QHeaderView* header, int count) {
    int shown = 0;
    for (int i = 0; i < count; ++i) shown += header->isSectionHidden(i) ? 0 : 1;
    return shown;
}

}  // namespace

void fitCalendar(QCalendarWidget* calendar) {
    auto* view = calendar->findChild<QTableView*>();
    if (!view || !view->model()) return;
    QWidget* window = calendar->window();
    // Polishing and running the pending layouts comes first, as the section, font and view sizes
    // read below depend on both.
    window->ensurePolished();
    if (window->layout()) window->layout()->activate();
    if (calendar->layout()) calendar->layout()->activate();
    const QHeaderView* across = view->horizontalHeader();
    const QHeaderView* down = view->verticalHeader();
    // The days stretch over the view, each row no lower than its text.
    const int rowHeight = std::max(down->minimumSectionSize(), view->fontMetrics().height());
    const int columnWidth = across->minimumSectionSize();
    const int frame = 2 * view->frameWidth();
    // With 7 shown rows of 20 pixels, a frame of 2 in all and no visible header, 142 pixels are
    // needed; a view 130 high lacks 12.
    const int needHeight = shownCount(down, view->model()->rowCount()) * rowHeight + frame +
                           (across->isVisible() ? across->height() : 0);
    const int needWidth = shownCount(across, view->model()->columnCount()) * columnWidth + frame +
                          (down->isVisible() ? down->width() : 0);
    const QSize extra(std::max(0, needWidth - view->width()), std::max(0, needHeight - view->height()));
    if (extra.isNull()) return;
    // The minimum keeps the layout from squeezing the calendar back; the window grows by the same
    // amount to hold it.
    calendar->setMinimumSize(calendar->size() + extra);
    window->resize(window->size() + extra);
}

void settleDateBoxes(QWidget* window) {
    for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
        if (box->property(kSettled).toBool()) continue;
        // Marked so that a second call does not install a second filter.
        box->setProperty(kSettled, true);
        auto* filter = new DateBoxFilter(box);
        if (auto* edit = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            edit->installEventFilter(filter);
        // The calendar is asked for only when the box has a pop-up. Since the box is now marked,
        // calendarPopup must be set before settling for its calendar to be fitted.
        if (box->calendarPopup()) box->calendarWidget()->window()->installEventFilter(filter);
    }
}

}  // namespace vurn::platform
