/*
 * Asks for the two conditions of the material list and opens its preview. Both boxes can be typed
 * into or filled together by the category picker; preview() reads them at that moment and passes
 * them to the print code, which does the rest.
 */
#include "masterdata/catalogue/FrmLBDY.h"

#include "masterdata/pickers/pickers.h"
#include "platform/geometry.h"
#include "prints/material_list_print.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

FrmLBDY::FrmLBDY(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("物资信息打印 [A4]"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5490, 2130);

    Frame1 = new QGroupBox(QStringLiteral("选择打印条件"), this);
    placeTwips(Frame1, 120, 60, 5250, 1275);
    const char* const labels[] = {"包含编码(&A)：", "包含名称(&B)："};
    for (int i = 0; i < 2; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), Frame1));
        placeTwips(Label1(i), 180, 390 + i * 450, 1320, 255);
        TB1.add(i, new QLineEdit(Frame1));
        placeTwips(TB1(i), 1500, 360 + i * 450, 3195, 300);
        Label1(i)->setBuddy(TB1(i));
    }
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(1));
    IB1 = new QPushButton(QStringLiteral("…"), Frame1);
    placeTwips(IB1, 4740, 810, 315, 300);
    IB1->setAutoDefault(false);
    connect(IB1, &QPushButton::clicked, this, &FrmLBDY::pickCategory);

    ImageButton1.add(1, new QPushButton(QStringLiteral("&P 预 览"), this));
    // The number given to add() decides what a button does in the handler below, not the order of
    // adding: 1 previews, 0 closes.
    placeTwips(ImageButton1(1), 2850, 1500, 1155, 465);
    ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(ImageButton1(0), 4170, 1500, 1155, 465);
    for (int i : {0, 1}) ImageButton1(i)->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) preview();
        else reject();
    });

    applySkin(session_.SkinFile);
}

void FrmLBDY::pickCategory() {
    // The namespace is spelled out because this method has the same name as the picker function
    // and would hide it. A cancelled pick comes back without a value.
    const std::optional<PickedCategory> c =
        masterdata::pickCategory(this, session_, dbs_, CategoryRequest::MaterialPrint);
    // The root is no category: it leaves the boxes as they are.
    if (!c || c->code.isEmpty()) return;
    TB1(0)->setText(c->code);
    TB1(1)->setText(c->name);
}

void FrmLBDY::preview() {
    // Both texts go on as the boxes hold them, empty ones included; nothing is checked here.
    prints::PreviewMaterialList(this, dbs_, {platform::boxText(TB1(0)), platform::boxText(TB1(1))});
}

}  // namespace vurn::masterdata
