/*
 * Builds the window that combines voucher head, material and date conditions, and runs them
 * through RunConditionQuery. The constructor places the head at the left, the material and date
 * frames at the right, and a picker button on three of the head boxes. pick writes the chosen
 * entry into its boxes and, for a warehouse, sets warehousePicked_. dispatch adds that flag to the
 * conditions, which decides between an exact and a contained match of the warehouse code.
 */
#include "queries/FrmWZCXTJ.h"

#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/geometry.h"

namespace vurn::queries {

using platform::placeTwips;

FrmWZCXTJ::FrmWZCXTJ(Session& session, db::Databases& databases, QWidget* parent)
    : MaterialQueryWindow(session, databases, parent) {
    setWindowTitle(QStringLiteral("任意条件组合查询"));
    setFixedTwipsSize(8100, 4500);

    // The voucher head, top to bottom.
    auto* head = new QGroupBox(QStringLiteral("凭单头"), this);
    head->setObjectName(QStringLiteral("HeadFrame"));
    const int headWidth = 3900, headRight = headWidth - 120;
    addKindBox(head, "所属账类(&A)：", 120, 240, headRight);
    struct Box {
        int index;
        const char* label;
    };
    const Box headBoxes[] = {{5, "凭单编号(&B)："}, {6, "手工编号(&D)："}, {7, "仓库编号(&E)："}, {8, "仓库名称(&G)："},
                             {9, "供应单位(&H)："}, {10, "合同号(&J)："},   {11, "发票号(&K)："},  {12, "领料单位(&I)："},
                             {13, "楼号(&M)："},    {14, "栋号(&L)："}};
    // Row 0 belongs to the kind box. After the ten boxes row is 11, so the head is 240 + 11 * 315
    // + 60 = 3765 high.
    int row = 1;
    for (const Box& b : headBoxes) addBox(b.index, head, b.label, 120, 240 + row++ * 315, headRight);
    const int headHeight = 240 + row * 315 + 60;
    placeTwips(head, 60, 30, headWidth, headHeight);

    // The pickers' buttons at the right end of their boxes.
    const std::pair<int, int> picked[] = {{0, 9}, {1, 12}, {2, 8}};
    // The box gives up a square at its right end, and g keeps the geometry from before the resize.
    // A box at x 100, 200 wide and 20 high, shrinks to 180, and its button starts at 299 + 1 - 20
    // = 280.
    for (const auto& [button, box] : picked) {
        QLineEdit* b = TB1(box);
        const QRect g = b->geometry();
        const int side = g.height();
        b->resize(g.width() - side, side);
        auto* dots = IB1.add(button, new QPushButton(QStringLiteral("…"), head));
        dots->setAutoDefault(false);
        dots->setGeometry(g.right() + 1 - side, g.top(), side, side);
    }
    IB1.onClicked([this](int i) { pick(i); });
    // Typing over a picked warehouse code makes it a typed text again.
    connect(TB1(7), &QLineEdit::textEdited, this, [this] { warehousePicked_ = false; });

    // The material, then the date restriction, at the right.
    auto* material = new QGroupBox(QStringLiteral("凭单物资"), this);
    material->setObjectName(QStringLiteral("MaterialFrame"));
    const int rightLeft = 60 + headWidth + 60, rightWidth = 8100 - rightLeft - 60;
    const Box materialBoxes[] = {{0, "物资编码(&N)："}, {1, "物资名称(&O)："}, {2, "物资规格(&P)："},
                                 {3, "物资品牌(&R)："}, {4, "物资产地(&S)："}};
    row = 0;
    for (const Box& b : materialBoxes) addBox(b.index, material, b.label, 120, 240 + row++ * 315, rightWidth - 120);
    const int materialHeight = 240 + row * 315 + 60;
    placeTwips(material, rightLeft, 30, rightWidth, materialHeight);
    addDateFrame(this, rightLeft, 30 + materialHeight + 60, rightWidth);

    addButtons(8040, 30 + headHeight + 60);
    loadDefaults();
}

void FrmWZCXTJ::pick(int index) {
    if (running()) return;
    if (index == 0) {
        if (const auto p = masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::ConditionQuery))
            TB1(9)->setText(p->name);
    } else if (index == 1) {
        if (const auto p = masterdata::pickUnit(this, session_, dbs_, masterdata::UnitRequest::ConditionQuery))
            TB1(12)->setText(p->name);
    } else if (index == 2) {
        if (const auto p = masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::ConditionQuery)) {
            TB1(7)->setText(p->code);
            TB1(8)->setText(p->name);
            // setText emits no textEdited, so the two writes above do not clear the flag.
            warehousePicked_ = true;
        }
    }
}

platform::ResultFill FrmWZCXTJ::dispatch(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                         const QueryConditions& conditions) {
    // The conditions arrive const and without the picker's state, so the flag goes into a copy. It
    // has no effect once the code box is blank, because sourceStatement skips blank boxes first.
    QueryConditions picked = conditions;
    picked.warehousePicked = warehousePicked_;
    return RunConditionQuery(c, rows, kindText, picked);
}

}  // namespace vurn::queries
