#pragma once
// What the category editor and the item editor share: the code and other
// boxes TB1, the hidden boxes of the new row's place that the catalogue
// window fills, and the save and quit buttons.

#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class CatalogueEditor : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit CatalogueEditor(QWidget* parent = nullptr);

    platform::ControlArray<QLineEdit> TB1;  // 0 is the code box
    QLineEdit* Text1 = nullptr;  // the parent's tree key
    QLineEdit* Text2 = nullptr;  // the new row's level
    QLineEdit* Text3 = nullptr;  // the parent's full code
    QLineEdit* Text4 = nullptr;  // the level's code length
    // The common row a rename or an edit writes, by its ID: the code the
    // code box shows may find no row.
    qint64 rowId = 0;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存

    virtual void save() = 0;

protected:
    // "&S 保 存" and "&Q 退 出" at their places (twips).
    void addSaveAndQuit(int saveLeft, int saveTop, int quitLeft, int quitTop);
};

}  // namespace vurn::masterdata
