/*
 * Base dialog that arranges its controls before they appear. On the way from hidden to visible,
 * setVisible polishes the style, places the controls, fits them to their texts and settles the
 * boxes, and only then lets QDialog show the window; showEvent fits once more. applySkin refits at
 * once only when the window is already visible, since a hidden one is fitted on its next show.
 */
#include "platform/working_window.h"

#include "platform/date_boxes.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/skins.h"
#include "platform/text_boxes.h"
#include "platform/text_fit.h"

#include <QFileInfo>

namespace vurn::platform {

WorkingWindow::WorkingWindow(QWidget* parent) : QDialog(parent), keys_(new CtrlKeys(this)) {
    // No "?" button: the windows have their own help command.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QString WorkingWindow::applySkin(const QString& fileName) {
    const QString path = resolveSkinFile(fileName);
    setStyleSheet(readSkinFile(path));
    if (isVisible()) fitControlsToTexts(this);
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

void WorkingWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        ensurePolished();  // placing may ask the skin's sizes
        // Runs on every change from hidden to visible, so an override must give the same result
        // when called again.
        placeControls();
        fitControlsToTexts(this);
        settleDateBoxes(this);
        showBeginningsOfFilledBoxes(this);
    }
    QDialog::setVisible(visible);
}

void WorkingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitControlsToTexts(this);
}

void WorkingWindow::setFixedTwipsSize(int width, int height) { fixTwipsSize(this, width, height); }

// The qualifier is needed: a plain showError would find the members of this class and hide the
// free function.
void WorkingWindow::showError(const QString& description) { platform::showError(this, description); }

void WorkingWindow::showError(int number, const QString& description, int blanks) {
    platform::showError(this, number, description, blanks);
}

}  // namespace vurn::platform
