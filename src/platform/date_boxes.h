#pragma once
// Date boxes (year, month and day with a pop-up calendar). A click into the
// year, the month or the day selects that part, so the digits typed next
// replace it, as they do in the part the arrow keys change. The pop-up
// calendar takes the room its six weeks need: Qt sizes it without the frame
// a skin draws round the days, which cut the last week in half.

class QCalendarWidget;
class QWidget;

namespace vurn::platform {

// Settles every date box of the window; a box settled before is left as it is.
void settleDateBoxes(QWidget* window);

// Makes a calendar's window large enough to show each of its rows and
// columns whole (the pop-up does it each time it opens).
void fitCalendar(QCalendarWidget* calendar);

}  // namespace vurn::platform
