#pragma once
// The first-run window: the installation's database mode is chosen once,
// embedded files or a PostgreSQL server. The choice writes the default
// settings and the mode into the system file, then the login window follows
// (embedded) or the server dialog (server).

#include "platform/control_array.h"
#include "platform/program.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace vurn::start {

inline const QString kFirstRunCaption = QStringLiteral("选择系统运行的数据库类型");
inline const QString kFirstRunExplanation = QStringLiteral(
    "   本系统支持网络和单机。如果有SQL数据库，请选择SQL数据库支持；如果没有SQL数据库，请选择.vzd数据库格式。");
inline const QString kFirstRunQuitQuestion = QStringLiteral("对不起，您没有选择数据库和运行模式。您确认要退出吗？");
inline const QString kFirstRunConfirmQuestion = QStringLiteral("您确认将数据库格式暂定为选中的类型吗？");

class FrmAADB : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit FrmAADB(Program& program, QWidget* parent = nullptr);

    platform::ControlArray<QRadioButton> Option1;  // 0 embedded, 1 server
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 choose
    QLabel* SkinLabel1 = nullptr;
    QLabel* Picture1 = nullptr;

    // The skin applied at load: always the default one, the settings are not read yet.
    const QString& skinName() const { return skin_; }

protected:
    // Escape and the window manager's close do what the quit button does:
    // the window has no close box of its own.
    void reject() override;

private:
    void buttonClicked(int index);
    void choose();
    void quit();

    Program& program_;
    QString skin_;
};

// Shows a new first-run window, not modal; it deletes itself when it closes.
FrmAADB* ShowFirstRunWindow(Program& program);

}  // namespace vurn::start
