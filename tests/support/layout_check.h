#pragma once
// Looks at a shown window the way a reader does and lists what cannot be
// read: child controls that overlap a sibling, controls below their least
// size (a box lower than its text), captions, numbers and dates wider than
// their control, list and tree texts cut by their column (or, in a view that
// does not scroll sideways or down, by its visible width or height; every
// line of a wrapped text, as tall as the fonts that draw it) or too faint against their row's colour, labels
// that show a literal "&", "…" buttons taller than the box beside them, a
// long text the program filled into a box shown from its middle, a text the
// program colours in a box (a total), or a locked or switched-off box's
// text, drawn too faint on the box's background, and a date
// box's pop-up calendar (opened from its arrow) that cuts a day or a week.

#include <QString>
#include <QStringList>

class QWidget;

namespace vurn::test {

struct LayoutCheckOptions {
    // Rows looked at in each list, tree or grid (the first ones).
    int rowsPerView = 200;
};

// The skin files shipped with the program, by name.
const QStringList& skinFiles();

// The faults of the window and of every visible control in it, one text each
// ("FrmX/Label1: caption "…" needs 80 px, has 72"). Empty when all is readable.
QStringList layoutFaults(QWidget* window, const LayoutCheckOptions& options = {});

}  // namespace vurn::test
