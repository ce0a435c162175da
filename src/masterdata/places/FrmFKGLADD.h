#pragma once
// The payment-kind editor: adds a payment or receipt kind, or changes the
// name and remark of one; the code of a kind never changes.

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace vurn::masterdata {

class FrmFKGLADD : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmFKGLADD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The edit state for a stored kind: the code box disabled.
    void showKind(const QString& code, const QString& name, const QString& remark);

    int PaymentKindEditMode = 0;  // 0 add, 1 edit

    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name
    QPlainTextEdit* TB2 = nullptr;          // remark
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 取消, 2 保存

    std::function<void()> saved;

private:
    void save();
    void saveAddition();
    void saveChange();
    void cancel();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
