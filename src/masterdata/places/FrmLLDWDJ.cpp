/*
 * Adds a top-level unit or renames an existing one, as TreeEditMode selects: 0 adds, 1, set by
 * showTopUnit(), renames. For adding, the caller must have set Text1, Text2 and Text3, which give
 * the parent key, the level and the front part of the code. Both paths check the input, write
 * through writePlace() and call LLDWTVREF, if it is set, once something is written. An addition
 * leaves the dialog open for the next unit, while a rename closes it.
 */
#include "masterdata/places/FrmLLDWDJ.h"

#include "common/text.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>

namespace vurn::masterdata {

using platform::placeTwips;

FrmLLDWDJ::FrmLLDWDJ(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("顶级领料单位设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4800, 1800);

    auto* frame = new QGroupBox(QStringLiteral("顶级领料单位"), this);
    placeTwips(frame, 120, 60, 4560, 1080);
    const char* const labels[] = {"单位编码(&A)：", "单位名称(&B)："};
    const char* const columns[] = {"TBH", "MC"};
    // The index joins label, column limit and box: 0 is the code and 1 the name, and refuse() in
    // saveAddition() takes the same numbers.
    for (int i = 0; i < 2; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), frame));
        placeTwips(Label1(i), 120, 300 + i * 390, 1300, 255);
        auto* e = TB1.add(i, new QLineEdit(frame));
        placeTwips(e, 1440, 270 + i * 390, 2940, 285);
        platform::limitToColumn(e, db::DatabaseKind::Common, QStringLiteral("LLDW"), QLatin1String(columns[i]));
        Label1(i)->setBuddy(e);
    }
    ImageButton1.add(1, new QPushButton(QStringLiteral("&S 保 存"), this));
    ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(ImageButton1(1), 2160, 1230, 1155, 465);
    placeTwips(ImageButton1(0), 3420, 1230, 1155, 465);
    for (int i : {0, 1}) ImageButton1(i)->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) save();
        else reject();
    });
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(1));

    applySkin(session_.SkinFile);
}

// The code box is disabled because saveRename() finds the unit by the text in it.
void FrmLLDWDJ::showTopUnit(const QString& code, const QString& name) {
    TreeEditMode = 1;
    TB1(0)->setText(code);
    TB1(1)->setText(name);
    TB1(0)->setEnabled(false);
}

void FrmLLDWDJ::save() {
    // A mode other than 0 or 1 saves nothing.
    if (TreeEditMode == 0) saveAddition();
    else if (TreeEditMode == 1) saveRename();
}

void FrmLLDWDJ::saveAddition() {
    // Takes the index of the box to focus; as it returns void, "return refuse(...)" both reports
    // the problem and ends the save.
    auto refuse = [this](const QString& text, int box) {
        platform::information(this, text);
        TB1(box)->setFocus();
    };
    bool levelOk = false;
    const int level = Text2.toInt(&levelOk);
    // Without a parent key and a readable level there is no place for the unit, so this comes
    // before the checks of the boxes. toInt() reports failure for an empty text as well.
    if (Text1.isEmpty() || !levelOk) {
        platform::information(this, QStringLiteral("对不起，请在领料单位窗口中选择上级单位后再增加！"));
        return;
    }
    if (!isDigitCode(platform::boxText(TB1(0)))) return refuse(QStringLiteral("对不起，顶级单位编码要求为数字！"), 0);
    if (looksNumeric(platform::boxText(TB1(1)))) return refuse(QStringLiteral("对不起，顶级单位名称不可以为数字！"), 1);
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) return refuse(QStringLiteral("对不起，请输入顶级单位名称！"), 1);
    // Built as in the unit editor: the code in Text3 followed by the typed digits, so 1 and 05
    // give 105. The duplicate check looks for this joined code and not for the typed part.
    const QString code = common::trimBlanks(Text3) + common::trimBlanks(platform::boxText(TB1(0)));
    const QString exists = QStringLiteral("对不起，该编码已经存在，请重新输入！");
    const std::optional<bool> taken = placeCodeTaken(this, dbs_.CommonDatabase, PlaceTable::Unit, code);
    // No value means that the check gave no answer, so the save stops without touching the boxes.
    if (!taken) return;
    if (*taken) return refuse(exists, 0);
    // Both the typed code and the joined one are handed over, together with the parent key and the
    // level.
    const PlaceWrite w = writePlace(
        this, [&] { addTopUnit(dbs_, platform::boxText(TB1(0)), code, platform::boxText(TB1(1)), {Text1, level}); }, {}, exists);
    // Called before the Done test, so it also runs when something was written but the outcome is
    // not Done.
    if (written(w) && LLDWTVREF) LLDWTVREF();
    if (w != PlaceWrite::Done) return;
    platform::information(this, QStringLiteral("顶级领料单位添加成功！"));
    // Just the boxes are cleared. The parent key, level and parent code remain, so another top
    // unit can be entered at the same place.
    TB1(0)->clear();
    TB1(1)->clear();
}

// The name is checked before the question is asked, so the user never confirms a name that is then
// refused. The code needs no check, as its box is disabled in this mode.
void FrmLLDWDJ::saveRename() {
    if (looksNumeric(platform::boxText(TB1(1)))) {
        platform::information(this, QStringLiteral("对不起，顶级单位名称不可以为数字！"));
        TB1(1)->setFocus();
        return;
    }
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        platform::information(this, QStringLiteral("对不起，顶级单位名称不得为空！"));
        TB1(1)->setFocus();
        return;
    }
    const QString code = platform::boxText(TB1(0));
    if (!platform::askYesNo(this, QStringLiteral("您确认要对编码为 ") + code + QStringLiteral(" 的顶级单位名称进行修改吗？")))
        return;
    // Only the name is changed, with the code as the key; the last text covers a unit that has
    // gone since the dialog was filled.
    const PlaceWrite w = writePlace(
        this, [&] { renameTopUnit(dbs_, code, platform::boxText(TB1(1))); },
        QStringLiteral("对不起，编码为 ") + code + QStringLiteral(" 的顶级单位不存在，没有修改！"));
    if (written(w) && LLDWTVREF) LLDWTVREF();
    if (w != PlaceWrite::Done) return;
    platform::information(this, QStringLiteral("顶级单位名称修改完毕！"));
    accept();
}

}  // namespace vurn::masterdata
