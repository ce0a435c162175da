/*
 * Lists disabled records one kind at a time and restores or deletes those checked. A single table
 * of kinds drives the tool bar, the frames and the lists, and the kind's number also indexes the
 * table and both arrays. showKind() shows one frame and refills its list; restore() and remove()
 * take their kind from that frame, collect the checked rows, write, refill and then report records
 * changed elsewhere. remove() first looks for uses in the account sets and stops if that yields a
 * refusal.
 */
#include "masterdata/places/FrmSFWZ.h"

#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_store.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"

namespace vurn::masterdata {

using platform::placeTwips;

namespace {

// The caption doubles as the key showKind() searches by, so it must be unique. Captions and
// question words are UTF-8, while the picture and object names are read as Latin-1.
struct SfwzKind {
    DisabledKind kind;
    const char* caption;
    const char* picture;
    const char* frameName;
    const char* listName;
    const char* what;  // the kind in the questions
    bool sorts;        // a click on a heading sorts the list
};

// The rows must stand in the numeric order of DisabledKind, because sfwzKind() indexes by the enum
// value. A row out of place would give a kind another's words.
const std::array<SfwzKind, 5>& sfwzKinds() {
    static const std::array<SfwzKind, 5> kinds = {{
        {DisabledKind::Material, "物资信息", "BM.GIF", "LB", "LVWZ", "明细物资", true},
        {DisabledKind::PaymentKind, "付款形式", "BWB.GIF", "FK", "LVFK", "付款形式", false},
        {DisabledKind::Unit, "领料单位", "KC.GIF", "LL", "LVL", "领料单位", true},
        {DisabledKind::Warehouse, "仓库信息", "MC.GIF", "CK", "LVC", "仓库信息", false},
        {DisabledKind::Supplier, "供方信息", "133.GIF", "GF", "LVGF", "供方信息", false},
    }};
    return kinds;
}

const SfwzKind& sfwzKind(DisabledKind kind) { return sfwzKinds()[size_t(kind)]; }

}  // namespace

FrmSFWZ::FrmSFWZ(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("停用资料一览"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(7080, 4110);

    ActiveBar = new platform::ShortcutBar(this);
    placeTwips(ActiveBar, 90, 180, 1635, 3855);
    QList<platform::ShortcutToolSpec> tools;
    for (const SfwzKind& k : sfwzKinds())
        tools.append({int(k.kind), QString::fromUtf8(k.caption), QLatin1String(k.picture)});
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("停用类别"), tools);
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this,
            [this](const platform::ShortcutTool& t) { showKind(t.caption); });

    // Frames and lists are made once for all kinds but stay empty here; showKind() fills a list
    // when its frame comes up.
    for (const SfwzKind& k : sfwzKinds()) {
        auto* f = new QGroupBox(QString::fromUtf8(k.caption), this);
        f->setObjectName(QLatin1String(k.frameName));
        placeTwips(f, 1830, 180, 5085, 3375);
        platform::ListView* l = addMasterCheckList(f, disabledListKind(k.kind), placeListIcons());
        l->setObjectName(QLatin1String(k.listName));
        l->setSortOnColumnClick(k.sorts);
        placeTwips(l, 60, 210, 4935, 3075);
        // The kind's number is the index, so it must stay below 5, the size of both arrays.
        frames_[size_t(k.kind)] = f;
        lists_[size_t(k.kind)] = l;
    }

    Check1 = new QCheckBox(QStringLiteral("全选"), this);
    placeTwips(Check1, 2070, 3720, 1000, 255);
    // clicked fires only for the user's own click, so the setChecked(false) in finish() does not
    // run selectAll().
    connect(Check1, &QCheckBox::clicked, this, [this] { selectAll(); });
    const char* const captions[] = {"&Q 退 出", "&D 删 除", "&R 还 原"};
    const int lefts[] = {5760, 4590, 3420};
    for (int i = 0; i < 3; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, lefts[i], 3600, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: restore(); break;
        case 1: remove(); break;
        case 0: reject(); break;
        default: break;
        }
    });

    applySkin(session_.SkinFile);
    // This comes last because it needs the finished frames, lists and bar: it hides the other four
    // frames and fills the first list.
    showKind(QStringLiteral("物资信息"));
}

void FrmSFWZ::showKind(const QString& caption) {
    for (const SfwzKind& k : sfwzKinds()) {
        if (caption != QString::fromUtf8(k.caption)) continue;
        for (QGroupBox* f : frames_) f->setVisible(f == frame(k.kind));
        ActiveBar->markTool(caption);
        // The list is read again on each switch, so it shows the records as they are now.
        fill(k.kind);
        return;
    }
}

DisabledKind FrmSFWZ::visibleKind() const {
    for (const SfwzKind& k : sfwzKinds())
        if (!frame(k.kind)->isHidden()) return k.kind;
    return DisabledKind::Material;
}

bool FrmSFWZ::fill(DisabledKind kind) {
    return showMasterLines(this, *list(kind), [&] { return disabledRecordLines(dbs_, kind); });
}

void FrmSFWZ::selectAll() {
    platform::ListView* l = list(visibleKind());
    // Lines count from 1 up to and including lineCount(). Each takes the box's state, so clearing
    // the box clears them all.
    for (int i = 1; i <= l->lineCount(); ++i) l->setLineChecked(i, Check1->isChecked());
}

std::vector<DisabledRecord> FrmSFWZ::checkedRecords(DisabledKind kind, QStringList* labels) const {
    std::vector<DisabledRecord> out;
    const platform::ListView* l = list(kind);
    for (int i = 1; i <= l->lineCount(); ++i) {
        if (!l->isLineChecked(i)) continue;
        out.push_back({l->recordId(i), l->text(i, 0)});
        if (labels) *labels << l->text(i, 0) + QStringLiteral(" ") + l->text(i, 1);
    }
    return out;
}

void FrmSFWZ::finish(DisabledKind kind, PlaceWrite w) {
    // When nothing was written, the list and its check marks stay, so the user can try again
    // without choosing anew.
    if (!written(w)) return;
    Check1->setChecked(false);
    fill(kind);
}

void FrmSFWZ::restore() {
    const DisabledKind kind = visibleKind();
    const SfwzKind& k = sfwzKind(kind);
    if (!platform::askYesNo(this, QStringLiteral("您确认要将选中的") + QString::fromUtf8(k.what) + QStringLiteral("恢复使用吗？")))
        return;
    QStringList labels;
    // The labels must be taken before finish(), because the refill replaces the lines and their
    // check marks.
    const std::vector<DisabledRecord> records = checkedRecords(kind, &labels);
    std::vector<size_t> changed;
    const PlaceWrite w = writePlace(this, [&] { restoreDisabled(dbs_, kind, records, &changed); });
    finish(kind, w);
    if (written(w)) tellChangedElsewhere(kind, QStringLiteral("恢复使用"), labels, changed);
}

void FrmSFWZ::remove() {
    const DisabledKind kind = visibleKind();
    const SfwzKind& k = sfwzKind(kind);
    if (!platform::askYesNo(this, QStringLiteral("您确认要将选中的") + QString::fromUtf8(k.what) + QStringLiteral("删除吗？")))
        return;
    QStringList labels;
    const std::vector<DisabledRecord> records = checkedRecords(kind, &labels);
    // What any account set still uses stays: its vouchers, stock, plans and
    // payables would lose their warehouse, supplier, unit, kind or material.
    QString refusal;
    try {
        // The uses are looked up before any write. If the lookup fails, nothing is deleted.
        refusal = deleteRefusalText(QString::fromUtf8(k.what), labels,
                                    recordUsesInSets(session_, dbs_, kind, records));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    // The refusal covers the whole batch: with one of five checked records in use, none of the
    // five is deleted.
    if (!refusal.isEmpty()) {
        platform::information(this, refusal);
        return;
    }
    std::vector<size_t> changed;
    const PlaceWrite w = writePlace(this, [&] { deleteDisabled(dbs_, kind, records, &changed); });
    finish(kind, w);
    if (written(w)) tellChangedElsewhere(kind, QStringLiteral("删除"), labels, changed);
}

// After the refill, so the list behind the message shows how the records stand.
void FrmSFWZ::tellChangedElsewhere(DisabledKind kind, const QString& done, const QStringList& labels,
                                   const std::vector<size_t>& changed) {
    const QString text = changedElsewhereText(QString::fromUtf8(sfwzKind(kind).what), done, labels, changed);
    // An empty text means there is nothing to report, and no message appears.
    if (!text.isEmpty()) platform::information(this, text);
}

}  // namespace vurn::masterdata
