/*
 * Shows nine company fields in a fixed-size window, fills them from the GSZL table and writes them
 * back. One index, 0 to 8, ties the column table to the labels, the boxes, the focus letters, the
 * SELECT list and the values of both write statements, so a new order must be made in all of them.
 * The constructor builds the controls first and loads last; a save closes the window only after
 * its commit.
 */
#include "admin/FrmXTCS.h"

#include "db/column_width.h"
#include "db/dialect.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::admin {
namespace {

using platform::placeTwips;

// The column is read as Latin-1 and the label as UTF-8, so only the label may hold Chinese text.
struct Field {
    const char* column;
    const char* label;
};
// By box index.
const Field kFields[] = {{"MC", "使用单位名称(&M)：[打印报表时候显示]"},
                         {"JC", "简称(&J)："},
                         {"FR", "法人代表(&R)："},
                         {"DH", "联系电话(&L)："},
                         {"DZ", "单位地址(&D)："},
                         {"ZH", "银行账号(&Y)："},
                         {"SH", "税务登记号(&W)："},
                         {"EMAIL", "邮件地址(&E)："},
                         {"UIL", "单位网址(&U)："}};

QString companyColumn(int i) { return QString::fromLatin1(kFields[i].column); }

}  // namespace

FrmXTCS::FrmXTCS(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("公司基本信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6240, 4140);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(palette);

    // The name and the address have lines of their own, their labels above.
    int top = 120;
    // A wide pair takes 660 twips, a one-line pair 360. Box 0 starts at 120, boxes 1 to 3 at 780,
    // 1140 and 1500, the address at 1860, boxes 5 to 8 from 2520 to 3600; the last ends at 3885,
    // inside the height of 4140.
    for (int i = 0; i < 9; ++i) {
        auto* l = Label1.add(i, new QLabel(QString::fromUtf8(kFields[i].label), this));
        auto* box = TB1.add(i, new QLineEdit(this));
        if (i == 0 || i == 4) {
            placeTwips(l, 120, top, 4560, 255);
            placeTwips(box, 120, top + 270, 4560, 285);
            top += 660;
        } else {
            placeTwips(l, 120, top + 30, 1560, 255);
            placeTwips(box, 1680, top, 3000, 285);
            top += 360;
        }
        // The buddy makes Alt + the label's letter work; the Ctrl keys are bound separately below.
        l->setBuddy(box);
        platform::limitToColumn(box, db::DatabaseKind::AccountSet, QStringLiteral("GSZL"), companyColumn(i));
    }

    auto button = [this](int i, const QString& caption, int buttonTop) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, 4920, buttonTop, 1155, 465);
        b->setAutoDefault(false);
    };
    button(1, QStringLiteral("&S 保 存"), 2880);
    button(0, QStringLiteral("&Q 退 出"), 3480);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) save();
        else reject();
    });
    // Ctrl + a label's letter puts the focus into its box.
    const char letters[] = {'M', 'J', 'R', 'L', 'D', 'Y', 'W', 'E', 'U'};
    for (int i = 0; i < 9; ++i) keys().bindFocus(QChar::fromLatin1(letters[i]), TB1(i));

    applySkin(session_.SkinFile);
    load();
}

// An empty table leaves the boxes empty, and the next save then inserts the row.
void FrmXTCS::load() {
    try {
        db::Statement st(dbs_.AccountSetDatabase,
                         QStringLiteral("SELECT MC, JC, FR, DH, DZ, ZH, SH, EMAIL, UIL FROM GSZL ORDER BY ID"));
        st.exec();
        // With several rows the last one shows.
        while (st.next())
            for (int i = 0; i < 9; ++i) TB1(i)->setText(st.text(i));
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
}

void FrmXTCS::save() {
    // Collected in kFields order, which the placeholders of both statements below follow, and
    // before the transaction, so the lock is not held meanwhile.
    std::vector<db::Value> values;
    for (int i = 0; i < 9; ++i)
        values.push_back(db::fitTextColumn(db::DatabaseKind::AccountSet, QStringLiteral("GSZL"), companyColumn(i), platform::boxText(TB1(i))));
    try {
        db::Connection& c = dbs_.AccountSetDatabase;
        db::Transaction tx(c);
        // The lock comes before the count: otherwise two workstations could both count 0 and both
        // insert.
        db::dialect::lockTableForWrite(c, QStringLiteral("GSZL"));
        // The one row; every row when a hand has added more.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM GSZL")).toLongLong() == 0)
            c.exec(QStringLiteral("INSERT INTO GSZL(MC, JC, FR, DH, DZ, ZH, SH, EMAIL, UIL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
        else
            c.exec(QStringLiteral("UPDATE GSZL SET MC = ?, JC = ?, FR = ?, DH = ?, DZ = ?, ZH = ?, SH = ?, EMAIL = ?, UIL = ?"),
                   values);
        tx.commit();
    } catch (const db::DbError& e) {
        showError(e.userText());
        // The window stays open with the typed text, so the save can be tried again.
        return;
    }
    platform::information(this, kCompanySavedText);
    accept();
}

}  // namespace vurn::admin
