// Vurnforge: creates the common database on a PostgreSQL server.
#include "db/connection.h"
#include "platform/chinese_texts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/guarded_application.h"
#include "tools/createdb/FrmMAIN.h"

int main(int argc, char** argv) {
    // An exception that reaches the event loop is shown, and the program goes on.
    vurn::platform::GuardedApplication app(argc, argv);
    // No window asks a question while it holds rows other workstations wait for.
    vurn::platform::refuseDialogsWhile(vurn::db::writeTransactionOpen);
    app.setFont(vurn::platform::programFont());
    vurn::platform::installChineseTexts();
    vurn::createdb::FrmMAIN window;
    window.show();
    return app.exec();
}
