/*
 * Collects a code and a name, typed or taken from the unit picker, and hands both to the unit list
 * preview. preview() reads the boxes when it is called, so it uses whatever they hold at that
 * moment.
 */
#include "masterdata/places/FrmLLDWGLDY.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/unit_list_print.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>
#include <QLabel>

namespace vurn::masterdata {

using platform::placeTwips;

FrmLLDWGLDY::FrmLLDWGLDY(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("领料单位打印"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5400, 2100);

    auto* frame = new QGroupBox(QStringLiteral("选择条件进行打印"), this);
    placeTwips(frame, 120, 60, 5160, 1260);
    const char* const labels[] = {"包含编码(&A)：", "包含名称(&B)："};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), frame);
        placeTwips(l, 120, 330 + i * 450, 1300, 255);
        TB1.add(i, new QLineEdit(frame));
        placeTwips(TB1(i), 1440, 300 + i * 450, 3180, 285);
        l->setBuddy(TB1(i));
    }
    IB1 = new QPushButton(QStringLiteral("…"), frame);
    IB1->setAutoDefault(false);
    // The top of 750 equals 300 + 1 * 450, the top of the name box, so the button stands right
    // beside it.
    placeTwips(IB1, 4680, 750, 330, 285);
    connect(IB1, &QPushButton::clicked, this, [this] { pick(); });

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&P 预 览"};
    // Counting down creates the buttons from left to right: index 2 lands at 600, 1 at 2160 and 0
    // at 3720. The tab order follows.
    for (int i = 2; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 600 + (2 - i) * 1560, 1470, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: preview(); break;
        case 1:
            // Cancel empties the form and leaves the window open; only index 0 closes it.
            applySkin(session_.SkinFile);
            TB1(0)->clear();
            TB1(1)->clear();
            break;
        case 0: reject(); break;
        default: break;
        }
    });
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(1));

    applySkin(session_.SkinFile);
}

void FrmLLDWGLDY::pick() {
    const std::optional<PickedPartner> unit = pickUnit(this, session_, dbs_, UnitRequest::UnitPrint);
    // Leaving the picker without a choice keeps what was typed; a choice overwrites both boxes.
    if (!unit) return;
    TB1(0)->setText(unit->code);
    TB1(1)->setText(unit->name);
}

// Empty boxes are passed on as they are, and the caller gets PreviewUnitList's own result.
bool FrmLLDWGLDY::preview(platform::report::Destination d, const QString& pdfPath) {
    return PreviewUnitList(this, dbs_, {platform::boxText(TB1(0)), platform::boxText(TB1(1))}, d, pdfPath);
}

}  // namespace vurn::masterdata
