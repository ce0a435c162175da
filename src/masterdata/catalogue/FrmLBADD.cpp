/*
 * Lays out the small category dialog and runs its two kinds of save. save() chooses between adding
 * and renaming by TreeEditMode; both check the typed text first, write through the catalogue
 * functions, then let the catalogue window's tree follow and report the outcome. Text1 to Text4
 * have to be filled before an add, since the parent key, level, parent code and required code
 * length are read from them; a rename needs rowId.
 */
#include "masterdata/catalogue/FrmLBADD.h"

#include "common/text.h"
#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/catalogue/catalogue.h"
#include "masterdata/master_write.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

FrmLBADD::FrmLBADD(Session& session, db::Databases& databases, FrmLB* catalogue, QWidget* parent)
    : CatalogueEditor(parent), session_(session), dbs_(databases), catalogue_(catalogue) {
    setWindowTitle(QStringLiteral("添加物资类别"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4470, 1350);

    const char* const labels[] = {"类别编码(&N)：", "类别名称(&M)："};
    for (int i = 0; i < 2; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), this));
        placeTwips(Label1(i), 120, 210 + i * 480, 1320, 255);
        TB1.add(i, new QLineEdit(this));
        placeTwips(TB1(i), 1440, 180 + i * 480, 1620, 315);
        Label1(i)->setBuddy(TB1(i));
    }
    platform::limitToColumn(TB1(1), db::DatabaseKind::Common, QStringLiteral("WZLB"), QStringLiteral("WZMC"));

    addSaveAndQuit(3180, 120, 3180, 720);

    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'M', TB1(1));

    applySkin(session_.SkinFile);
}

// A rename goes through the full reload because addNewCategoriesToTree() leaves nodes already
// shown as they are, so the old name would stay in the tree.
void FrmLBADD::LBTVREFED() {
    if (catalogue_) catalogue_->loadTree();
}

void FrmLBADD::LBTVREF() {
    if (catalogue_) catalogue_->addNewCategoriesToTree();
}

void FrmLBADD::refuse(const CatalogueRefusal& r) {
    platform::information(this, r.message);
    TB1(r.box)->setFocus(Qt::OtherFocusReason);
}

void FrmLBADD::save() {
    try {
        if (TreeEditMode == 0) saveNew();
        else if (TreeEditMode == 1) saveRename();
    } catch (const db::DbError& e) {
        platform::information(this, e.userText(categoryExistsText()));
    }
}

void FrmLBADD::saveNew() {
    if (auto r = checkNewCategory(dbs_.CommonDatabase, platform::boxText(TB1(0)), platform::boxText(TB1(1)), platform::boxText(Text3), platform::boxText(Text4))) {
        refuse(*r);
        return;
    }
    NewCategory c;
    // The code is stored without surrounding blanks, the same form checkNewCategory() measured and
    // looked up.
    c.code = common::trimBlanks(platform::boxText(TB1(0)));
    c.parentKey = platform::boxText(Text1);
    c.parentCode = common::trimBlanks(platform::boxText(Text3));
    c.name = platform::boxText(TB1(1));
    c.level = platform::boxText(Text2).toInt();
    QString done = QStringLiteral("物资类别添加成功！");
    try {
        insertCategory(dbs_, c);
    } catch (const CopyWriteError& e) {
        // A CopyWriteError changes the message but not the path: the tree still follows and the
        // boxes are cleared as after a plain success.
        done = copyFailureText(e);
    } catch (const db::DbError& e) {
        // Another workstation took the code since the check.
        if (e.kind() == db::DbError::Kind::DuplicateKey) {
            refuse({categoryExistsText(), 0});
            return;
        }
        throw;
    }
    LBTVREF();
    platform::information(this, done);
    // Text1 to Text4 keep their values, so the next category typed goes under the same parent at
    // the same level.
    TB1(0)->clear();
    TB1(1)->clear();
    TB1(0)->setFocus(Qt::OtherFocusReason);
}

void FrmLBADD::saveRename() {
    if (auto r = checkCategoryRename(platform::boxText(TB1(1)))) {
        refuse(*r);
        return;
    }
    const QString code = platform::boxText(TB1(0));
    if (!platform::askYesNo(this, QStringLiteral("您确认要对编码为 ") + code + QStringLiteral(" 的类别进行修改吗？")))
        return;
    QString done = QStringLiteral("修改完毕！");
    try {
        // The row is found by rowId; the code box serves the question and the messages.
        renameCategory(dbs_, rowId, platform::boxText(TB1(1)));
    } catch (const NoRowError&) {
        // Another workstation deleted it: the typed name stays for the user.
        platform::information(this, QStringLiteral("对不起，编码为 ") + code + QStringLiteral(" 的物资类别不存在，没有修改！"));
        return;
    } catch (const CopyWriteError& e) {
        done = copyFailureText(e);
    }
    LBTVREFED();
    platform::information(this, done);
    accept();
}

}  // namespace vurn::masterdata
