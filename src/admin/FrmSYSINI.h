#pragma once
// The run-time settings window "系统基本参数": the backup folder, whether
// reports hide their all-zero rows, the three grid colours and the skin. It
// shows the values it is given (the session's in the main program, the row
// Vurnset read itself) and replaces the SYSINI row on save or restore; the
// running program keeps its own values, so a change acts at the next start.

#include "common/system_settings.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace vurn::admin {

inline const QString kSettingsSaveQuestion = QStringLiteral("您确认要进行要将系统的运行参数进行保存吗？");
inline const QString kSettingsRestoreQuestion =
    QStringLiteral("如果还原默认，系统参数将进行变动，您确认要进行 [参数还原默认] 吗？");
inline const QString kSettingsSavedText = QStringLiteral("系统参数设置完毕！只有重新启动系统，设置的参数才能生效！");
inline const QString kToolSettingsSavedText = QStringLiteral("系统参数设置完毕！");

class FrmSYSINI : public platform::WorkingWindow {
    Q_OBJECT
public:
    enum class Role {
        MainProgram,   // Ctrl+Q and Ctrl+S work; the completion names the restart
        SettingsTool,  // Vurnset: no keys; the completion is shorter
    };
    // Replaces the SYSINI row; throws db::DbError, the old row then kept.
    using Writer = std::function<void(const common::SystemSettings&)>;

    FrmSYSINI(const common::SystemSettings& loaded, Role role, Writer write, QWidget* parent = nullptr);

    // The row a save would write now.
    common::SystemSettings valuesToSave() const;
    // The back colour of a colour box 1 to 3.
    QColor colour(int box) const;

    QGroupBox* SpecialFrame1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    platform::ControlArray<QLabel> Label1;
    platform::ControlArray<QRadioButton> Option1;  // 0 hide zero rows, 1 show them
    platform::ControlArray<QRadioButton> Option2;  // 0 default folder, 1 custom
    platform::ControlArray<QRadioButton> Option3;  // 0 default colours, 1 custom
    platform::ControlArray<QLineEdit> TB1;         // 0 the default folder
    QLineEdit* Dir1 = nullptr;                     // the custom folder
    QPushButton* IB2 = nullptr;                    // chooses the custom folder
    platform::ControlArray<QLineEdit> TB2;         // 1..3 the colours
    QLineEdit* Text1 = nullptr;                    // the skin's Chinese name
    QPushButton* IB1 = nullptr;                    // opens the skin chooser
    platform::ControlArray<QCheckBox> Check1;      // hidden: 0 KJ, 1 FB
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存, 2 还原默认

    // Set when a save or restore has written the row.
    bool written() const { return written_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const common::SystemSettings& s);
    void setColour(int box, const QColor& c);
    void chooseColour(int box);
    void chooseFolder();
    void chooseSkin();
    void save();
    void restore();
    bool write(const common::SystemSettings& s);

    Role role_;
    Writer write_;
    QString skinFile_;
    QColor colours_[4];
    QColor dialogColour_;  // the colour last chosen in the colour dialog
    bool written_ = false;
};

}  // namespace vurn::admin
