#pragma once
// What the warehouse, payment-kind and unit lists share: the two row
// pictures (1 in use, 2 disabled), their legend beside the list, and the
// hint that ends every disabling message.

#include "platform/control_array.h"
#include "platform/image_list.h"

#include <QLabel>
#include <QString>

class QWidget;

namespace vurn::masterdata {

platform::ImageList placeListIcons();
// Image1(0) with Label1(0) and Image1(1) with Label1(1), from (left, top) in twips.
void addPlaceLegend(QWidget* window, platform::ControlArray<QLabel>& Label1, int left, int top, const QString& inUse,
                    const QString& disabled);
// "如果需要启用，请到[系统管理]中进行启用！"
QString placeRestoreHint();

}  // namespace vurn::masterdata
