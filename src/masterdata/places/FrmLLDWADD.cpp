/*
 * Edits a unit on two overlapping pages, of which showPage() shows one at a time. To add, the
 * caller first sets Text1, Text2 and Text3, from which saveAddition() takes the parent's key, the
 * level and the front part of the new code; to change, it calls showUnit(), which fills the boxes
 * and switches UnitEditMode. save() asks for confirmation and then takes one of the two paths, and
 * both gather the boxes through entry() and write through writePlace(). The saved callback runs
 * once something is written, before the dialog closes or is emptied for the next unit.
 */
#include "masterdata/places/FrmLLDWADD.h"

#include "common/text.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

namespace {
// These captions are also the keys of the pages: the side bar reports a click by its caption and
// showPage() compares it with them, so the bar, the group boxes and the comparison must share the
// same text.
const QString kBasicPage = QStringLiteral("基本信息");
const QString kMorePage = QStringLiteral("辅助信息");
}  // namespace

FrmLLDWADD::FrmLLDWADD(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("领料单位信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5115, 2640);

    ActiveBar = new platform::ShortcutBar(this);
    placeTwips(ActiveBar, 60, 60, 1200, 2520);
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("领料单位"),
                               {{0, kBasicPage, QStringLiteral("BM.GIF")}, {1, kMorePage, QStringLiteral("BWB.GIF")}});
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& t) { showPage(t.caption); });

    JB = new QGroupBox(kBasicPage, this);
    FZ = new QGroupBox(kMorePage, this);
    // Both pages take the same rectangle, so exactly one of them may be visible at a time.
    placeTwips(JB, 1320, 60, 3675, 1920);
    placeTwips(FZ, 1320, 60, 3675, 1920);
    const char* const labels[] = {"*编号(&N)：", "*名称(&M)：", "简称(&J)：", "联系人(&L)：", "电话(&H)："};
    const char* const columns[] = {"TBH", "MC", "JC", "LXR", "DH"};
    // The index ties together the label, the column that limits the length, the box and, further
    // down, the shortcut letter; showUnit() and entry() rely on the same order. The last box
    // starts at 240 + 4 * 330 = 1560 and ends at 1845, inside the frame height of 1920.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), JB);
        placeTwips(l, 120, 270 + i * 330, 1000, 255);
        auto* e = TB1.add(i, new QLineEdit(JB));
        placeTwips(e, 1140, 240 + i * 330, 2400, 285);
        platform::limitToColumn(e, db::DatabaseKind::Common, QStringLiteral("LLDW"), QLatin1String(columns[i]));
        l->setBuddy(e);
    }
    auto* region = new QLabel(QStringLiteral("地区(&W)："), FZ);
    placeTwips(region, 120, 270, 1000, 255);
    CB1 = new QComboBox(FZ);
    CB1->setEditable(true);
    // The list holds the regions already stored; a typed one joins it only
    // once a unit is saved with it.
    CB1->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(CB1, 1140, 240, 2400, 300);
    platform::limitToColumn(CB1, db::DatabaseKind::Common, QStringLiteral("LLDW"), QStringLiteral("DQ"));
    auto* address = new QLabel(QStringLiteral("地址(&E)："), FZ);
    placeTwips(address, 120, 660, 1000, 255);
    TB2 = new QPlainTextEdit(FZ);
    platform::limitToColumn(TB2, db::DatabaseKind::Common, QStringLiteral("LLDW"), QStringLiteral("DZ"));
    TB2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(TB2, 1140, 630, 2400, 1140);
    region->setBuddy(CB1);
    address->setBuddy(TB2);

    ImageButton1.add(1, new QPushButton(QStringLiteral("&S 保 存"), this));
    ImageButton1.add(0, new QPushButton(QStringLiteral("&Q 退 出"), this));
    placeTwips(ImageButton1(1), 2520, 2070, 1155, 465);
    placeTwips(ImageButton1(0), 3780, 2070, 1155, 465);
    for (int i : {0, 1}) ImageButton1(i)->setAutoDefault(false);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) save();
        else reject();
    });
    // The field keys act only on the page that shows.
    const char letters[] = {'N', 'M', 'J', 'L', 'H'};
    for (int i = 0; i < 5; ++i) keys().bindFocus(QChar(letters[i]), TB1(i));
    keys().bindFocus(u'W', CB1);
    keys().bindFocus(u'E', TB2);

    applySkin(session_.SkinFile);
    // Hides the second page, which would otherwise lie over the first.
    showPage(kBasicPage);
    // Has to run before showUnit(), because it blanks the region text that showUnit() puts in.
    fillRegions();
}

// Other captions are ignored; without this test they would hide both pages.
void FrmLLDWADD::showPage(const QString& caption) {
    if (caption != kBasicPage && caption != kMorePage) return;
    JB->setVisible(caption == kBasicPage);
    FZ->setVisible(caption == kMorePage);
    ActiveBar->markTool(caption);
}

void FrmLLDWADD::fillRegions() {
    CB1->clear();
    try {
        // A failed query leaves the list empty after its message, but a region can still be typed.
        CB1->addItems(unitRegions(dbs_.CommonDatabase));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
    // Qt makes the first item current when items are added to an empty combo box, so without this
    // line a new unit would start with the first stored region.
    CB1->setEditText(QString());
}

// Nothing is changed until the row is found, so a false result leaves the dialog in its add state.
// Text1 then holds the unit's own id and not a parent key; the change path does not read it.
bool FrmLLDWADD::showUnit(qint64 id) {
    const std::optional<StoredUnit> u = loadUnit(dbs_.CommonDatabase, id);
    if (!u) return false;
    UnitEditMode = 1;
    Text1 = QString::number(u->id);
    // The whole code shows in the first box: a change finds the unit by it.
    const UnitEntry& e = u->entry;
    const QString texts[] = {e.code, e.name, e.shortName, e.contact, e.phone};
    for (int i = 0; i < 5; ++i) TB1(i)->setText(texts[i]);
    TB2->setPlainText(e.address);
    CB1->setEditText(e.region);
    TB1(0)->setEnabled(false);
    return true;
}

void FrmLLDWADD::save() {
    if (!platform::askYesNo(this, QStringLiteral("您确认要进行数据保存吗？"))) return;
    // Any mode other than 0 takes the change path, unlike the payment-kind editor, which tests for
    // 1.
    if (UnitEditMode == 0) saveAddition();
    else saveChange();
}

UnitEntry FrmLLDWADD::entry(const QString& typedCode, const QString& code) const {
    // The values are matched by position, with the address before the region. All of them are
    // strings, so two swapped entries would still compile and end up in the wrong fields.
    return {typedCode,        code,           platform::boxText(TB1(1)),      platform::boxText(TB1(2)), platform::boxText(TB1(3)),
            platform::boxText(TB1(4)), platform::boxText(TB2), platform::boxText(CB1)};
}

void FrmLLDWADD::saveChange() {
    if (common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        // The message can appear while the second page shows, so the page with the name box is
        // brought forward.
        platform::information(this, QStringLiteral("对不起，请将领料单位名称输入完整！"));
        showPage(kBasicPage);
        return;
    }
    const QString code = platform::boxText(TB1(0));
    const PlaceWrite w = writePlace(
        this, [&] { changeUnit(dbs_, entry(QString(), code)); },
        QStringLiteral("对不起，编号为 [") + code + QStringLiteral("] 的领料单位不存在，没有修改！"));
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return;
    platform::information(this, QStringLiteral("保存成功！"));
    accept();
}

void FrmLLDWADD::saveAddition() {
    // Only the unit window knows where a unit goes.
    bool levelOk = false;
    // An empty or non-numeric Text2 sets levelOk to false, so a forgotten level is told apart from
    // a real level 0.
    const int level = Text2.toInt(&levelOk);
    if (Text1.isEmpty() || !levelOk) {
        platform::information(this, QStringLiteral("对不起，请在领料单位窗口中选择上级单位后再增加！"));
        return;
    }
    if (common::trimBlanks(platform::boxText(TB1(0))).isEmpty() || common::trimBlanks(platform::boxText(TB1(1))).isEmpty()) {
        platform::information(this, QStringLiteral("对不起，请将带*号项目输入完整！"));
        showPage(kBasicPage);
        return;
    }
    // The whole code is the parent's code followed by the typed part: parent 01 and typed 02 give
    // 0102. The duplicate check uses the whole code, so 02 may occur again under another parent,
    // while the message names just the part the user typed.
    const QString code = common::trimBlanks(Text3) + common::trimBlanks(platform::boxText(TB1(0)));
    const QString exists = QStringLiteral("对不起，编号 [") + platform::boxText(TB1(0)) + QStringLiteral("] 已经存在，请重新输入！");
    const QString name = platform::boxText(TB1(1));
    const std::optional<bool> taken = placeCodeTaken(this, dbs_.CommonDatabase, PlaceTable::Unit, code);
    // An unanswered check stops the save; only a definite "not taken" goes on to the write.
    if (!taken) return;
    if (*taken) {
        platform::information(this, exists);
        return;
    }
    const PlaceWrite w =
        writePlace(this, [&] { addUnit(dbs_, entry(platform::boxText(TB1(0)), code), {Text1, level}); }, {}, exists);
    // Comes before the Done test, so the unit window also refills when something was written but
    // the outcome is not Done.
    if (written(w) && saved) saved();
    if (w != PlaceWrite::Done) return;
    if (platform::askYesNo(this, QStringLiteral("领料单位 [") + name + QStringLiteral("] 保存成功！您需要继续增加领料单位吗？"))) {
        // Text1, Text2 and Text3 are kept, so the next unit goes under the same parent at the same
        // level.
        showPage(kBasicPage);
        for (int i = 0; i < 5; ++i) TB1(i)->clear();
        TB2->clear();
        // Brings a newly saved region into the list and also blanks the region box, which the
        // lines above do not clear.
        fillRegions();
        return;
    }
    accept();
}

}  // namespace vurn::masterdata
