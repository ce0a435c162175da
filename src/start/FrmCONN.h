#pragma once
// The server dialog after the first run chose the server mode: server, login
// and password are tested against the common database, and once a test has
// succeeded they can be saved. The dialog is left only by ending the program.

#include "platform/control_array.h"
#include "platform/program.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vurn::start {

inline const QString kServerDialogCaption = QStringLiteral("初始服务器信息或单机信息");

class FrmCONN : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmCONN(Program& program, QWidget* parent = nullptr);

    // 0 server, 2 login, 3 password, 1 (hidden) the database tested.
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    // 0 quit, 1 test, 2 save (enabled by a successful test).
    platform::ControlArray<QPushButton> ImageButton1;
    QLabel* Label2 = nullptr;  // the help text of the focused box
    QLabel* Picture1 = nullptr;

    const QString& skinName() const { return skin_; }

protected:
    // Escape and the close box do what "&Q 退 出" does.
    void reject() override;

private:
    void buttonClicked(int index);
    void boxFocused(int index);
    void testConnection();
    void save();
    void quit();

    Program& program_;
    QString skin_;
};

// Shows a new server dialog, not modal; it deletes itself when it closes.
FrmCONN* ShowServerWindow(Program& program);

}  // namespace vurn::start
