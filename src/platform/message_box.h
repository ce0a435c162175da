#pragma once
// The real message box behind the dialogs seam. Qt's message box lays its
// whole text out in one label and grows with it: a text of thousands of
// lines (a refusal that names every record in use) stands far taller than
// the screen, its buttons out of reach, and takes seconds to build while the
// window is frozen. Such a text is shown in a box of the same title, icon
// and buttons that fits the screen and scrolls the text.

#include "platform/dialogs.h"

#include <memory>

class QMessageBox;

namespace vurn::platform {

// Qt's message box with the whole text, whatever its height. A "\r" in the
// text breaks the line, as the program's texts are written.
std::unique_ptr<QMessageBox> plainMessageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                                             const QString& title);

// The box the seam shows: Qt's message box while the text fits the screen's
// available area, else a box of the same title, icon, buttons and default
// button that fits that area, with the text in a read-only view that scrolls
// and can be selected and copied. Built, not shown; like Qt's box, its
// exec() returns the QMessageBox::StandardButton pressed (Esc presses the
// box's escape button: Cancel, else No, else the single button).
std::unique_ptr<QDialog> messageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                                    const QString& title);

// The answer for what a box of messageBox() returned from exec().
Answer answerOf(int result);

}  // namespace vurn::platform
