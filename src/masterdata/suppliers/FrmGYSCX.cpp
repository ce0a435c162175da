/*
 * Builds a fixed-size dialog with seven text boxes and two buttons, and turns the boxes into one
 * supplier query on request. The constructor ties each box index to a caption and a shortcut key;
 * search() reads the boxes by those same indexes, so the two orders must stay in step. The dialog
 * runs no SQL itself: the bound query goes to the owner window.
 */
#include "masterdata/suppliers/FrmGYSCX.h"

#include "masterdata/suppliers/FrmGYS.h"
#include "masterdata/suppliers/supplier_store.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

FrmGYSCX::FrmGYSCX(Session& session, db::Databases& databases, FrmGYS* owner)
    : platform::WorkingWindow(owner), dbs_(databases), owner_(owner) {
    setWindowTitle(QStringLiteral("选择条件查询供应商"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(3600, 3270);

    auto* frame = new QGroupBox(QStringLiteral("供应商信息"), this);
    platform::placeTwips(frame, 90, 30, 3420, 2580);
    const struct {
        const char* label;
        char16_t key;
    } boxes[] = {{"编号(&L)：", u'L'},     {"名称(&K)：", u'K'},     {"简称(&J)：", u'J'},     {"联系人(&X)：", u'X'},
                 {"联系电话(&H)：", u'H'}, {"移动电话(&O)：", u'O'}, {"所在地区(&A)：", u'A'}};
    // Rows are 330 twips apart: box 0 sits at 270 and box 6 at 2250. The loop bound must match the
    // length of boxes.
    for (int i = 0; i < 7; ++i) {
        const int top = 270 + i * 330;
        auto* label = Label1.add(i, new QLabel(QString::fromUtf8(boxes[i].label), frame));
        platform::placeTwips(label, 120, top + 30, 1260, 255);
        auto* box = TB1.add(i, new QLineEdit(frame));
        platform::placeTwips(box, 1380, top, 1900, 285);
        label->setBuddy(box);
        keys().bindFocus(QChar(boxes[i].key), box);
    }
    auto button = [this](int i, const QString& caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        platform::placeTwips(b, left, 2700, 1155, 465);
        // Without this, Enter in a text box could press one of the dialog's buttons.
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("&F 查 询"), 600);
    button(0, QStringLiteral("&Q 退 出"), 1860);
    ImageButton1.onClicked([this](int i) {
        if (i == 2) search();
        else if (i == 0) reject();
    });

    applySkin(session.SkinFile);
}

void FrmGYSCX::search() {
    // The initializer is positional, so the boxes must follow the member order of SupplierSearch,
    // from code to region.
    const SupplierSearch s{platform::boxText(TB1(0)), platform::boxText(TB1(1)), platform::boxText(TB1(2)), platform::boxText(TB1(3)),
                           platform::boxText(TB1(4)), platform::boxText(TB1(5)), platform::boxText(TB1(6))};
    // The engine is that of the common database, because the LIKE clauses are built for it. With
    // no owner nothing is queried, yet the boxes are still emptied.
    if (owner_) owner_->showSuppliers(supplierSearchQuery(dbs_.CommonDatabase.engine(), s));
    for (int i = 0; i < 7; ++i) TB1(i)->clear();
}

}  // namespace vurn::masterdata
