#pragma once
// The server, login and password boxes that the server dialog and the
// database-creation tool lay out alike: Label1(0..2) and TB1(0), TB1(2),
// TB1(3) at their design places, TB1(1) hidden with the database name.

#include "platform/control_array.h"

#include <QLabel>
#include <QLineEdit>

class QVBoxLayout;

namespace vurn::platform {

// The help text of a box (TB1 index 0, 2 or 3) when it takes the focus;
// empty for any other index.
QString serverLoginHelpText(int index);

void buildServerLoginFields(QWidget* window, ControlArray<QLabel>& Label1, ControlArray<QLineEdit>& TB1,
                            const QString& databaseName);

// The "简单说明" frame below the boxes with its word-wrapped help label
// (Label2); further widgets go into the returned layout under it.
QVBoxLayout* buildHelpFrame(QWidget* window, QLabel*& Label2);

}  // namespace vurn::platform
