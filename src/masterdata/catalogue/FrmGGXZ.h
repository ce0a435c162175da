#pragma once
// The palette of size-and-model symbols "常用规格符号列表": 84 symbols a
// keyboard lacks (diameter, Greek letters, Roman numerals, relations,
// currency and unit signs); a double click puts one in front of the item
// editor's size and model and closes the palette.

#include "base/session.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QLineEdit>

namespace vurn::masterdata {

class FrmGGXZ : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `sizeModel` is the box that receives the symbol.
    FrmGGXZ(const Session& session, QLineEdit* sizeModel, QWidget* parent = nullptr);

    // The 84 symbols, box by box (12 to a row).
    static const QString& symbols();

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ControlArray<QLineEdit> TB1;  // 0..83, read-only, one symbol each

    // The double click on box i.
    void pick(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* sizeModel_;
};

}  // namespace vurn::masterdata
