// Vurnmat: the main program. The splash window starts everything: the main
// window, the first run or the login.
#include "platform/chinese_texts.h"
#include "start/FrmAA.h"
#include "start/MDIFrmMAIN.h"
#include "start/command_registry.h"
#include "start/program.h"
#include "start/startup.h"

#include <QApplication>
#include <QFont>
#include <QPointer>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    vurn::platform::installChineseTexts();

    vurn::start::Program program;
    program.endProgram = QCoreApplication::exit;
    vurn::start::RegisterAllCommands();
    // Held for the whole run: it is what makes a second start refuse.
    vurn::start::SingleInstanceLock lock;

    // The splash loads inside the event loop, so that ending the program
    // during its load (a second copy) ends the loop.
    QTimer::singleShot(0, [&] { new vurn::start::FrmAA(program, lock); });
    const int code = app.exec();

    // The windows go before the program state they refer to. Only those
    // without a parent: the others (pop-up lists, dialogs) go with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    return code;
}
