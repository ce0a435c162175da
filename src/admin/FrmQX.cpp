/*
 * Shows the operators in a list and adds, changes and deletes them in the common database. A click
 * on a line reads that operator's row and keeps its id in loadedId_, and change and delete refuse
 * to go on without that id. Adding clears it, and save looks at mode_ and loadedId_ together to
 * choose between a new row and an update. A finished save or delete ends in load, which refills
 * the list and drops the id, so that no button acts on a row of the earlier list.
 */
#include "admin/FrmQX.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"
#include "platform/text_boxes.h"

namespace vurn::admin {
namespace {

using platform::placeTwips;

// Serves when no operator is loaded, when the row is missing at the button click, and when save
// finds it gone.
const QString kChooseToChangeText = QStringLiteral("对不起，请选中要进行修改的操作员！");
const QString kChooseToDeleteText = QStringLiteral("对不起，请选中要进行删除的操作员！");
const QString kOnlyAdministratorText = QStringLiteral("只有系统操作员才可以进行修改或删除工作！");
const QString kBuiltInChangeText = QStringLiteral("对不起，系统操作员的权限不得进行任意更改！");
const QString kBuiltInDeleteText = QStringLiteral("对不起，系统操作员不得删除！");
const QString kIncompleteText = QStringLiteral("对不起，请将操作员编码和操作员名称输入完整！");

// The check boxes stand in menu order; their indexes follow the columns.
struct RightBox {
    // Both the place in Check1 and the place in rightAt's table, so the two must agree.
    int index;
    const char* caption;
};
// The position in this table sets only the place on the screen. "账务处理" stands fifth, at 300 + 4 *
// 570 = 2580 twips, but has index 1 and so drives FGFGL.
const RightBox kRightBoxes[] = {{0, "基本信息"}, {2, "计划管理"},       {3, "物资入库"}, {4, "物资出库"},
                                {1, "账务处理"}, {5, "信息查询及图表"}, {6, "统计报表"}, {7, "系统管理"}};

// Returns a pointer into r so that one table serves both reading and writing the rights. The order
// must match the Check1 indexes, i must lie in 0 to 7 because nothing checks it, and the pointer
// lasts only as long as r.
bool* rightAt(Rights& r, int i) {
    bool* all[] = {&r.JBXX, &r.FGFGL, &r.JHGL, &r.WZRK, &r.WOUT, &r.XXCX, &r.TJBB, &r.XTGL};
    return all[i];
}

}  // namespace

// The controls are made first and load runs last, because load fills the list and resets the
// boxes, the check boxes and Frame1, which must all exist by then.
FrmQX::FrmQX(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("操作员权限管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(8640, 5460);

    SpecialFrame1 = new QGroupBox(QStringLiteral("选择操作员设置操作权限："), this);
    placeTwips(SpecialFrame1, 120, 60, 7080, 5280);

    LV1 = new platform::ListView(SpecialFrame1);
    placeTwips(LV1, 120, 300, 4800, 2880);
    LV1->addColumn(QStringLiteral("操作员编号"), 2028);
    LV1->addColumn(QStringLiteral("操作员名称"), 2540);
    // The width of 0 keeps the column out of sight; lineClicked copies its text to Text1, while
    // the database reads go by the line's record id.
    LV1->addColumn(QStringLiteral("ID"), 0);
    LV1->setSmallIcons(platform::ImageList{platform::markIcon(platform::Mark::Item)});
    LV1->setSortOnColumnClick(true);
    connect(LV1, &platform::ListView::lineClicked, this, [this] { lineClicked(); });

    const char* const labels[] = {"编号(&N)：", "名称(&M)：", "口令(&P)："};
    const char* const columns[] = {"BH", "MC"};
    for (int i = 0; i < 3; ++i) {
        // The three rows stand 480 twips apart, at 3360, 3840 and 4320; each label sits 30 twips
        // lower than its box.
        const int top = 3360 + i * 480;
        Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), SpecialFrame1));
        placeTwips(Label1(i), 120, top + 30, 1080, 255);
        auto* box = TB1.add(i, new QLineEdit(SpecialFrame1));
        placeTwips(box, 1260, top, 3660, 285);
        Label1(i)->setBuddy(box);
        // columns has only two entries, so the test also keeps the password box, i = 2, from
        // reading past its end.
        if (i < 2)
            platform::limitToColumn(box, db::DatabaseKind::Common, QStringLiteral("XTUSER"), QLatin1String(columns[i]));
    }
    platform::makePasswordBox(TB1(2));
    // Qt sends textEdited for the user's typing but not for clear() or setText(), so emptying the
    // box in code does not count as a new password.
    connect(TB1(2), &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });

    Text1 = new QLineEdit(this);
    Text1->hide();

    Frame1 = new QGroupBox(SpecialFrame1);
    placeTwips(Frame1, 5040, 240, 1920, 4920);
    int position = 0;
    for (const RightBox& b : kRightBoxes) {
        auto* box = Check1.add(b.index, new QCheckBox(QString::fromUtf8(b.caption), Frame1));
        placeTwips(box, 150, 300 + position * 570, 1710, 255);
        ++position;
    }

    // Gives the buttons from top to bottom by index: 4 at 180 twips, 3 at 780, down to 0 at 2580.
    // captions is read by the index i, not by the position n.
    const int order[] = {4, 3, 2, 1, 0};
    const char* const captions[] = {"&Q 退 出", "&D 删 除", "&E 修 改", "&S 保 存", "&A 新 增"};
    for (int n = 0; n < 5; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 7335, 180 + n * 600, 1155, 465);
        // In a Qt dialog an auto-default button can be pressed by Enter; this keeps Enter in a box
        // from starting a save or a delete.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        case 1: remove(); break;
        case 2: change(); break;
        case 3: save(); break;
        case 4: add(); break;
        default: break;
        }
    });
    // The letters repeat the ones marked with & in the three labels, so a changed label needs its
    // letter changed here too.
    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'M', TB1(1));
    keys().bindFocus(u'P', TB1(2));

    applySkin(session_.SkinFile);
    load();
}

// Lines count from 1, which leaves 0 free for "none". The comparison is exact, and load hands the
// number to the list without the trimming it gives the name.
int FrmQX::lineOfNumber(const QString& number) const {
    for (int line = 1; line <= LV1->lineCount(); ++line)
        if (LV1->text(line, 0) == number) return line;
    return 0;
}

// The selection must come first, since lineClicked takes its line from the list's selection.
void FrmQX::clickLine(int line) {
    LV1->selectLine(line);
    lineClicked();
}

void FrmQX::load() {
    LV1->clearLines();
    try {
        // The rows are read in full before the first line is added, so a failed read leaves the
        // list empty. The error is shown and the reset below still runs.
        for (const OperatorRow& r : ListOperatorRows(dbs_.CommonDatabase)) {
            const int line = LV1->addLine(r.number, 1);
            LV1->setText(line, 1, r.name.trimmed());
            LV1->setText(line, 2, QString::number(r.id));
            LV1->setRecordId(line, r.id);
        }
    } catch (const db::DbError& e) {
        showError(e.userText());
    }
    for (int i = 0; i < 3; ++i) TB1(i)->clear();
    setBoxesEnabled(false);
    checkRights(Rights{});
    Frame1->setEnabled(false);
    // Nothing is loaded: a save is an add of what is typed.
    mode_ = EditMode::Add;
    // From here until the next click on a line, editableRow answers change and delete with the
    // request to choose an operator.
    loadedId_.reset();
    passwordEdited_ = false;
}

void FrmQX::setBoxesEnabled(bool on) {
    for (int i = 0; i < 3; ++i) TB1(i)->setEnabled(on);
}

Rights FrmQX::rightsChecked() const {
    Rights r;
    for (int i = 0; i < 8; ++i) *rightAt(r, i) = Check1(i)->isChecked();
    return r;
}

void FrmQX::checkRights(const Rights& given) {
    // rightAt needs an object it may write to, hence the copy of the const argument.
    Rights r = given;
    for (int i = 0; i < 8; ++i) Check1(i)->setChecked(*rightAt(r, i));
}

std::optional<OperatorRow> FrmQX::loadedRow() const {
    if (!loadedId_) return std::nullopt;
    return ReadOperatorRow(dbs_.CommonDatabase, *loadedId_);
}

void FrmQX::lineClicked() {
    // The state is reset before anything is read, so each early return below leaves no operator
    // loaded. The boxes stay closed until change or add opens them.
    setBoxesEnabled(false);
    mode_ = EditMode::Add;
    loadedId_.reset();
    passwordEdited_ = false;
    const QList<int> lines = LV1->selectedLines();
    if (lines.isEmpty()) return;
    // With several lines selected, the last one of the returned list counts.
    const int line = lines.last();
    TB1(0)->setText(LV1->text(line, 0));
    TB1(1)->setText(LV1->text(line, 1));
    Text1->setText(LV1->text(line, 2));
    // The password is never shown: the box stays empty.
    TB1(2)->clear();
    try {
        const std::optional<OperatorRow> row = ReadOperatorRow(dbs_.CommonDatabase, LV1->recordId(line));
        if (!row) return;  // gone meanwhile: nothing is loaded
        checkRights(row->rights);
        // Set only once the row has been read and its rights are shown. After a failed read the
        // boxes still hold the list's text, but change and delete are refused.
        loadedId_ = row->id;
    } catch (const db::DbError&) {
        // A click that cannot read its row loads nothing.
    }
}

// Only prepares the window; nothing is written before save.
void FrmQX::add() {
    mode_ = EditMode::Add;
    loadedId_.reset();
    passwordEdited_ = false;
    Frame1->setEnabled(true);
    for (int i = 0; i < 3; ++i) TB1(i)->clear();
    setBoxesEnabled(true);
    checkRights(Rights{});
    TB1(0)->setFocus();
}

// The shown operator's row when the administrator may change or delete it;
// otherwise the reason is shown. Database failures reach the caller.
std::optional<OperatorRow> FrmQX::editableRow(const QString& chooseText, const QString& builtInText) {
    // The checks run from the window's state to the stored row, and the first that fails gives the
    // message. A user who is not the administrator and has clicked nothing is therefore asked to
    // choose an operator first.
    if (platform::boxText(TB1(0)).trimmed().isEmpty() || !loadedId_) {
        platform::information(this, chooseText);
        return std::nullopt;
    }
    if (!session_.OperatorIsAdministrator) {
        platform::information(this, kOnlyAdministratorText);
        return std::nullopt;
    }
    std::optional<OperatorRow> row = loadedRow();
    if (!row) {
        platform::information(this, chooseText);
        return std::nullopt;
    }
    // Judged by the row just read from the database, not by what the list shows.
    if (row->builtIn()) {
        platform::information(this, builtInText);
        return std::nullopt;
    }
    return row;
}

void FrmQX::change() {
    try {
        // Only the fact that a row came back matters here; the boxes keep what the click put into
        // them.
        if (!editableRow(kChooseToChangeText, kBuiltInChangeText)) return;
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    mode_ = EditMode::Change;
    // Counts typing from this point on, so a save without touching the password box passes no
    // password.
    passwordEdited_ = false;
    Frame1->setEnabled(true);
    setBoxesEnabled(true);
}

void FrmQX::remove() {
    try {
        const std::optional<OperatorRow> row = editableRow(kChooseToDeleteText, kBuiltInDeleteText);
        if (!row) return;
        // The name serves the question and the messages only; the delete itself goes by the row's
        // id.
        const QString name = platform::boxText(TB1(1));
        if (!platform::askYesNo(this,
                                QStringLiteral("操作员一旦删除，资料将不复存在，您确认要将 [%1] 删除吗？").arg(name)))
            return;
        // The row was checked before the question was asked, so the result of the delete decides.
        // Both Done and the default case go on to load, since the list no longer matches, while
        // BuiltIn leaves the window as it is.
        switch (DeleteOperator(dbs_.CommonDatabase, row->id)) {
        case OperatorWrite::Done: platform::information(this, QStringLiteral("操作员 [%1] 删除成功！").arg(name)); break;
        case OperatorWrite::BuiltIn: platform::information(this, kBuiltInDeleteText); return;
        default: platform::information(this, kChooseToDeleteText); break;
        }
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    load();
}

void FrmQX::save() {
    const OperatorValues v{platform::boxText(TB1(0)), platform::boxText(TB1(1)), rightsChecked()};
    if (v.number.trimmed().isEmpty() || v.name.trimmed().isEmpty()) {
        platform::information(this, kIncompleteText);
        // The number is looked at first when both are empty. After load the boxes are disabled,
        // and then the focus stays where it is.
        QLineEdit* empty = v.number.trimmed().isEmpty() ? TB1(0) : TB1(1);
        if (empty->isEnabled()) empty->setFocus();
        return;
    }
    // Both parts are needed: a click on a line sets mode_ back to Add although it loads an id, and
    // the id test guards the *loadedId_ below.
    const bool changing = mode_ == EditMode::Change && loadedId_;
    OperatorWrite r = OperatorWrite::Done;
    try {
        // An untouched password box gives nullopt, one that was typed in and emptied again gives
        // an empty string, so ChangeOperator can tell the two apart.
        r = changing ? ChangeOperator(dbs_.CommonDatabase, *loadedId_, v,
                                      passwordEdited_ ? std::optional<QString>(TB1(2)->text()) : std::nullopt)
                     : AddOperator(dbs_.CommonDatabase, v, TB1(2)->text());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    switch (r) {
    case OperatorWrite::NumberTaken:
        platform::information(this, QStringLiteral("对不起，操作员编号 [%1] 已经存在，请重新输入！").arg(v.number));
        // Returning without load keeps the typed values, the mode and the loaded id, so the user
        // can correct the number and save again.
        return;
    case OperatorWrite::NameTaken:
        platform::information(this, QStringLiteral("对不起，操作员名称 [%1] 已经存在，请重新输入！").arg(v.name));
        return;
    // The list still shows an operator that no longer exists, so this goes on to load.
    case OperatorWrite::Gone: platform::information(this, kChooseToChangeText); break;
    case OperatorWrite::BuiltIn: platform::information(this, kBuiltInChangeText); return;
    case OperatorWrite::Done:
        // A new operator is not announced; the refilled list is the only answer.
        if (changing) platform::information(this, QStringLiteral("操作员权限修改完毕！"));
        break;
    }
    load();
}

}  // namespace vurn::admin
