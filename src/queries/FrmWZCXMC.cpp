/*
 * Builds the window for querying by material and passes its run on to RunQueryByName. The
 * constructor stacks the text boxes, the kind box and the date frame downwards in rows 315 twips
 * apart, then sizes the frame around them. loadDefaults comes last because it fills controls the
 * earlier calls create.
 */
#include "queries/FrmWZCXMC.h"

#include "platform/geometry.h"

namespace vurn::queries {

FrmWZCXMC::FrmWZCXMC(Session& session, db::Databases& databases, QWidget* parent)
    : MaterialQueryWindow(session, databases, parent) {
    setWindowTitle(QStringLiteral("按物资名称进行查询"));
    setFixedTwipsSize(4215, 4455);

    auto* frame = new QGroupBox(QStringLiteral("输入/选择查询条件"), this);
    const int width = 4095, right = width - 120;
    const char* const labels[] = {"物资编码(&A)：", "物资名称(&B)：", "物资规格(&D)：", "物资品牌(&H)：",
                                  "物资产地(&E)："};
    for (int i = 0; i < 5; ++i) addBox(i, frame, labels[i], 120, 240 + i * 315, right);
    addKindBox(frame, "所属账类(&G)：", 120, 240 + 5 * 315, right);
    // Row six, 240 + 1890 - 15 = 2115. With the 1560 of the date frame the outer frame becomes
    // 2115 + 1560 + 75 = 3750 high.
    const int dateTop = 240 + 6 * 315 - 15;
    const int dateHeight = addDateFrame(frame, 120, dateTop, width - 240);
    const int frameHeight = dateTop + dateHeight + 75;
    platform::placeTwips(frame, 60, 30, width, frameHeight);
    addButtons(60 + width, 30 + frameHeight + 60);
    loadDefaults();
}

platform::ResultFill FrmWZCXMC::dispatch(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                         const QueryConditions& conditions) {
    // The material boxes alone.
    QueryConditions material;
    // Boxes past OriginBox stay empty and warehousePicked stays false in this copy.
    for (int b = MaterialCodeBox; b <= OriginBox; ++b) material.boxes[size_t(b)] = conditions.boxes[size_t(b)];
    material.dateMode = conditions.dateMode;
    material.year = conditions.year;
    material.month = conditions.month;
    material.from = conditions.from;
    material.to = conditions.to;
    return RunQueryByName(c, rows, kindText, material);
}

}  // namespace vurn::queries
