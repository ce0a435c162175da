/*
 * Builds a fixed-size about box from the program's title, a description and a notice, and on
 * request a second modal window with version lines. The skin file is kept after construction
 * because the second window is skinned only when it opens. The version lines come from a static
 * method that uses no window state, so they can be read without showing anything.
 */
#include "admin/frmAbout.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QVBoxLayout>

namespace vurn::admin {

using platform::placeTwips;

frmAbout::frmAbout(const QString& skinFile, QWidget* parent) : platform::WorkingWindow(parent), skinFile_(skinFile) {
    // This replaces the whole set of flags: the title bar keeps its close button and has none to
    // minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5565, 3930);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(palette);
    applySkin(skinFile_);

    picIcon = new QLabel(this);
    picIcon->setPixmap(platform::markIcon(platform::Mark::Star).pixmap(32, 32));
    placeTwips(picIcon, 240, 240, 540, 540);

    lblTitle = new QLabel(this);
    QFont title = lblTitle->font();
    title.setBold(true);
    // The size is taken from the label's own font, so a 9 point font gives a 12 point title.
    title.setPointSize(title.pointSize() + 3);
    lblTitle->setFont(title);
    placeTwips(lblTitle, 1050, 240, 4275, 420);

    lblDescription = new QLabel(QStringLiteral("    本软件是针对当前库存管理存在的管理混乱、人员工作量大等弊端，经过多次调研分析，用电算的形式把"
                                               "复杂的单据分析和报表预览融为一体的进销存管理软件。\n    本软件具有操作简便易懂、界面友好、"
                                               "数据库多样性、通讯、网络连接等特点。"),
                                this);
    // Without the wrap each paragraph would run on as one line and be cut at the label's width.
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblDescription, 1050, 780, 4275, 1650);

    SkinLabel1 = new QLabel(QStringLiteral("警告：本软件受著作权法保护。未经许可，不得复制、传播本软件或其任何部分，"
                                           "违者将承担法律责任。"),
                            this);
    SkinLabel1->setWordWrap(true);
    SkinLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The notice ends at 240 + 3675 = 3915 twips, just left of the two buttons at 4080; a wider
    // text would run under them.
    placeTwips(SkinLabel1, 240, 2580, 3675, 1140);

    cmdOK = new QPushButton(QStringLiteral("&Q 退 出"), this);
    placeTwips(cmdOK, 4080, 2640, 1245, 420);
    cmdOK->setAutoDefault(false);
    cmdSysInfo = new QPushButton(kSystemInformationCaption, this);
    placeTwips(cmdSysInfo, 4080, 3240, 1245, 420);
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::showSystemInformation);

    setWindowTitle(QStringLiteral("关于 ") + platform::programTitle());
    lblTitle->setText(platform::programTitle());
}

// The first Qt version is that of the library loaded at run time, the second that of the headers
// compiled against; they differ when the library has been exchanged. Passing both texts to one arg
// call keeps a percent sign inside the first from being taken as the next placeholder.
QStringList frmAbout::systemInformation() {
    const QString program = QCoreApplication::applicationName();
    return {QStringLiteral("程序：%1 %2").arg(platform::programTitle(), program),
            QStringLiteral("Qt 版本：%1（编译时 %2）").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)),
            QStringLiteral("操作系统：%1").arg(QSysInfo::prettyProductName()),
            QStringLiteral("内核：%1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
            QStringLiteral("处理器架构：%1").arg(QSysInfo::currentCpuArchitecture()),
            QStringLiteral("计算机名：%1").arg(QSysInfo::machineHostName())};
}

// The window lives on the stack and owns its text box and button as children, so all of them go
// when the method returns; showModal therefore has to last until the window is closed.
void frmAbout::showSystemInformation() {
    // Our own window: no registry, no external program.
    platform::WorkingWindow window(this);
    window.setWindowTitle(kSystemInformationCaption);
    window.setFixedTwipsSize(6000, 3000);
    window.applySkin(skinFile_);
    auto* text = new QPlainTextEdit(systemInformation().join(u'\n'), &window);
    text->setObjectName(QStringLiteral("Text1"));
    // Read-only still lets the user select and copy the lines.
    text->setReadOnly(true);
    platform::placeTwips(text, 120, 120, 5760, 2160);
    auto* ok = new QPushButton(QStringLiteral("&Q 退 出"), &window);
    ok->setAutoDefault(false);
    platform::placeTwips(ok, 4725, 2400, 1155, 465);
    connect(ok, &QPushButton::clicked, &window, &QDialog::reject);
    platform::showModal(&window);
}

}  // namespace vurn::admin
