/*
 * Creates the address, user name and password boxes of a server login with their labels at fixed
 * twip places, and a framed help area under them. The box indexes are also the indexes of the help
 * texts, so a caller can pass on the index of the box that has the focus.
 */
#include "platform/server_login_fields.h"

#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace vurn::platform {

// Index 1, the hidden box, falls to the default and gives a null string.
QString serverLoginHelpText(int index) {
    switch (index) {
    case 0: return QStringLiteral("    输入SQL服务器的名称或IP地址，如果在本机上使用，建议输入(local)。");
    case 2: return QStringLiteral("    输入SQL服务器的用户名称。");
    case 3: return QStringLiteral("    输入SQL服务器的用户口令。");
    default: return QString();
    }
}

void buildServerLoginFields(QWidget* window, ControlArray<QLabel>& Label1, ControlArray<QLineEdit>& TB1,
                            const QString& databaseName) {
    auto label = [&](int i, const QString& text, int left, int top) {
        auto* l = Label1.add(i, new QLabel(text, window));
        placeTwips(l, left, top, 1300, 255);
        return l;
    };
    auto box = [&](int i, int left, int top) {
        auto* e = TB1.add(i, new QLineEdit(window));
        placeTwips(e, left, top, 1485, 285);
        return e;
    };
    // Label and box numbers part after the first row: label 1 belongs to box 2 and label 2 to box
    // 3. The buddy makes the Alt key of a caption move the focus to its box.
    label(0, QStringLiteral("IP地址/名称(&I)"), 210, 233)->setBuddy(box(0, 1500, 210));
    label(1, QStringLiteral("数据库用户名(&N)"), 120, 533)->setBuddy(box(2, 1500, 510));
    label(2, QStringLiteral("数据库口令(&P)"), 300, 833)->setBuddy(box(3, 1500, 810));
    makePasswordBox(TB1(3));
    TB1.add(1, new QLineEdit(databaseName, window))->hide();
}

QVBoxLayout* buildHelpFrame(QWidget* window, QLabel*& Label2) {
    auto* frame = new QGroupBox(QStringLiteral("简单说明"), window);
    placeTwips(frame, 120, 1230, 2925, 1185);
    auto* layout = new QVBoxLayout(frame);
    Label2 = new QLabel(frame);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch gives the help label the spare height.
    layout->addWidget(Label2, 1);
    return layout;
}

}  // namespace vurn::platform
