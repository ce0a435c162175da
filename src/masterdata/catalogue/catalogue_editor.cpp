/*
 * Builds the widgets that the catalogue's editors share: four hidden line edits that carry values
 * for the row, and two indexed buttons. A derived editor calls addSaveAndQuit to place the
 * buttons; index 1 then runs its own save(), and 0 rejects the window.
 */
#include "masterdata/catalogue/catalogue_editor.h"

#include "platform/geometry.h"

namespace vurn::masterdata {

CatalogueEditor::CatalogueEditor(QWidget* parent) : platform::WorkingWindow(parent) {
    auto hidden = [this] {
        auto* e = new QLineEdit(this);
        e->hide();
        return e;
    };
    Text1 = hidden();
    Text2 = hidden();
    Text3 = hidden();
    Text4 = hidden();
}

void CatalogueEditor::addSaveAndQuit(int saveLeft, int saveTop, int quitLeft, int quitTop) {
    ImageButton1.add(1, new QPushButton(QStringLiteral("&S 保 存"), this));
    platform::placeTwips(ImageButton1(1), saveLeft, saveTop, 1155, 465);
    ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    platform::placeTwips(ImageButton1(0), quitLeft, quitTop, 1155, 465);
    // Keeps Enter in a text box from pressing either button as the dialog's automatic default.
    for (int i : {0, 1}) ImageButton1(i)->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) save();
        else reject();
    });
}

}  // namespace vurn::masterdata
