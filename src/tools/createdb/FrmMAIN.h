#pragma once
// The one window of the database-creation tool: server, login and password
// in, the common database with every table and view out.

#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace vurn::createdb {

class FrmMAIN : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmMAIN(QWidget* parent = nullptr);

    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QPushButton> ImageButton1;
    QLabel* Label2 = nullptr;
    QProgressBar* PBar1 = nullptr;

    // The skin read from the system file at load ("green.vzk" without one).
    const QString& skinName() const { return skin_; }
    // How the program ends; tests replace it.
    std::function<void()> endProgram;
    bool ended() const { return ended_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buttonClicked(int index);
    void fieldFocused(int index);
    void runCreation();
    void end();

    QString skin_;
    bool ended_ = false;
};

// The skin of the last SYSINI row of the system file, or "green.vzk".
QString ReadSkinFromSystemFile();

}  // namespace vurn::createdb
