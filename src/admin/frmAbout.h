#pragma once
// The about box: the program's title, a short description, a notice, and
// "系统信息", which opens the program's own window of program, Qt and system
// versions.

#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>

namespace vurn::admin {

inline const QString kSystemInformationCaption = QStringLiteral("系统信息");

class frmAbout : public platform::WorkingWindow {
    Q_OBJECT
public:
    explicit frmAbout(const QString& skinFile, QWidget* parent = nullptr);

    // The lines the system-information window shows.
    static QStringList systemInformation();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* SkinLabel1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

private:
    void showSystemInformation();
    QString skinFile_;
};

}  // namespace vurn::admin
