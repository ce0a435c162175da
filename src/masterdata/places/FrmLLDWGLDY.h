#pragma once
// The unit list print: a code prefix or a name fragment, typed or taken from
// the unit picker, then the preview.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/report/report_output.h"
#include "platform/working_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace vurn::masterdata {

class FrmLLDWGLDY : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLLDWGLDY(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The preview button's work, to another destination when asked.
    bool preview(platform::report::Destination d = platform::report::Destination::Preview,
                 const QString& pdfPath = QString());

    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name
    QPushButton* IB1 = nullptr;             // "…": the unit picker
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 预览

private:
    void pick();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
