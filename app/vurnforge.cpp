// Vurnforge: creates the common database on a PostgreSQL server.
#include "platform/chinese_texts.h"
#include "tools/createdb/FrmMAIN.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    vurn::platform::installChineseTexts();
    vurn::createdb::FrmMAIN window;
    window.show();
    return app.exec();
}
