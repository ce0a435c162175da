#include "masterdata/places/FrmSFWZ.h"

#include "common/text.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/shortcut_build.h"
#include "platform/text_fit.h"

#include <QHeaderView>

namespace vurn::masterdata {

using platform::placeTwips;

namespace {

struct SfwzColumn {
    const char* heading;
    int width;
    const char* field;
    bool centred = false;
};

struct SfwzKind {
    DisabledKind kind;
    const char* caption;
    const char* picture;
    const char* frameName;
    const char* listName;
    const char* table;
    const char* code;
    std::vector<SfwzColumn> columns;  // the code first, the hidden ID last
    const char* what;                 // the kind in the questions
    bool sorts;
};

const std::array<SfwzKind, 5>& sfwzKinds() {
    static const std::array<SfwzKind, 5> kinds = {{
        {DisabledKind::Material, "物资信息", "BM.GIF", "LB", "LVWZ", "WZLB", "WZBM",
         {{"   物资编码", 1500, "WZBM"}, {"   物资名称", 1500, "WZMC"}, {" 物资规格", 1000, "WZGG"},
          {"常用单位", 1000, "DW", true}, {"   产地", 1000, "CD"}, {"   品牌", 1000, "PP"}, {"ID", 0, "ID"}},
         "明细物资", true},
        {DisabledKind::PaymentKind, "付款形式", "BWB.GIF", "FK", "LVFK", "FKLB", "BH",
         {{"  编码", 1000, "BH"}, {"  付款形式", 1440, "MC"}, {"       备    注", 2200, "BEI"}, {"ID", 0, "ID"}},
         "付款形式", false},
        {DisabledKind::Unit, "领料单位", "KC.GIF", "LL", "LVL", "LLDW", "BH",
         {{"  编号", 900, "BH"}, {"  单位名称", 1440, "MC"}, {" 简称", 800, "JC"}, {"所在地区", 1000, "DQ"},
          {"   单位地址", 1440, "DZ"}, {" 联系人", 900, "LXR"}, {"  联系电话", 1440, "DH"}, {"ID", 0, "ID"}},
         "领料单位", true},
        {DisabledKind::Warehouse, "仓库信息", "MC.GIF", "CK", "LVC", "CK", "BH",
         {{"  编号", 900, "BH"}, {"  仓库名称", 1440, "MC"}, {" 人员", 800, "RY"}, {"备    注", 1000, "BEI"},
          {"ID", 0, "ID"}},
         "仓库信息", false},
        {DisabledKind::Supplier, "供方信息", "133.GIF", "GF", "LVGF", "GYS", "BH",
         {{"  编号", 900, "BH"}, {"  供方名称", 1440, "MC"}, {"联系人", 800, "LXR"}, {"   联系电话", 1400, "DH"},
          {"ID", 0, "ID"}},
         "供方信息", false},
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

    for (const SfwzKind& k : sfwzKinds()) {
        auto* f = new QGroupBox(QString::fromUtf8(k.caption), this);
        f->setObjectName(QLatin1String(k.frameName));
        placeTwips(f, 1830, 180, 5085, 3375);
        auto* l = new QTreeWidget(f);
        l->setObjectName(QLatin1String(k.listName));
        l->setRootIsDecorated(false);
        l->setSelectionMode(QAbstractItemView::NoSelection);
        l->setColumnCount(int(k.columns.size()));
        QStringList headings;
        for (const SfwzColumn& c : k.columns) headings << QString::fromUtf8(c.heading);
        l->setHeaderLabels(headings);
        for (int c = 0; c < int(k.columns.size()); ++c) {
            l->setColumnWidth(c, platform::twips(k.columns[size_t(c)].width));
            if (k.columns[size_t(c)].width == 0) l->setColumnHidden(c, true);
        }
        placeTwips(l, 60, 210, 4935, 3075);
        if (k.sorts) {
            l->header()->setSectionsClickable(true);
            connect(l->header(), &QHeaderView::sectionClicked, l, [l](int column) {
                l->sortItems(column, platform::SortToggle::next());
            });
        }
        frames_[size_t(k.kind)] = f;
        lists_[size_t(k.kind)] = l;
    }

    Check1 = new QCheckBox(QStringLiteral("全选"), this);
    placeTwips(Check1, 2070, 3720, 1000, 255);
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
    showKind(QStringLiteral("物资信息"));
}

void FrmSFWZ::showKind(const QString& caption) {
    for (const SfwzKind& k : sfwzKinds()) {
        if (caption != QString::fromUtf8(k.caption)) continue;
        for (QGroupBox* f : frames_) f->setVisible(f == frame(k.kind));
        ActiveBar->markTool(caption);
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
    const SfwzKind& k = sfwzKind(kind);
    QStringList fields;
    for (const SfwzColumn& c : k.columns) fields << QLatin1String(c.field);
    // Table and column names come from the fixed table above.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE SF<>0 ORDER BY %3 ASC")
                            .arg(fields.join(QStringLiteral(", ")), QLatin1String(k.table), QLatin1String(k.code));
    QList<QTreeWidgetItem*> items;
    try {
        db::Statement s(dbs_.CommonDatabase, sql);
        s.exec({});
        const QIcon picture = platform::markIcon(platform::Mark::Disabled);
        while (s.next()) {
            auto* item = new QTreeWidgetItem;
            const int n = int(k.columns.size());
            for (int c = 0; c < n; ++c) {
                const QString text = c == n - 1 ? QString::number(s.integer(c))
                                                : c == 0 ? s.text(c) : common::trimBlanks(s.text(c));
                item->setText(c, text);
                if (k.columns[size_t(c)].centred) item->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
            }
            item->setData(0, platform::IdRole, s.integer(n - 1));
            item->setIcon(0, picture);
            item->setCheckState(0, Qt::Unchecked);
            items << item;
        }
    } catch (const db::DbError& e) {
        qDeleteAll(items);
        platform::warning(this, e.userText());
        return false;
    }
    QTreeWidget* l = list(kind);
    l->clear();
    l->addTopLevelItems(items);
    platform::widenColumnsToTexts(l);
    return true;
}

void FrmSFWZ::selectAll() {
    QTreeWidget* l = list(visibleKind());
    const Qt::CheckState state = Check1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < l->topLevelItemCount(); ++i) l->topLevelItem(i)->setCheckState(0, state);
}

std::vector<DisabledRecord> FrmSFWZ::checkedRecords(DisabledKind kind, QStringList* labels) const {
    std::vector<DisabledRecord> out;
    QTreeWidget* l = list(kind);
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = l->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        out.push_back({item->data(0, platform::IdRole).toLongLong(), item->text(0)});
        if (labels) *labels << item->text(0) + QStringLiteral(" ") + item->text(1);
    }
    return out;
}

void FrmSFWZ::finish(DisabledKind kind, PlaceWrite w) {
    if (!written(w)) return;
    Check1->setChecked(false);
    fill(kind);
}

void FrmSFWZ::restore() {
    const DisabledKind kind = visibleKind();
    const SfwzKind& k = sfwzKind(kind);
    if (!platform::askYesNo(this, QStringLiteral("您确认要将选中的") + QString::fromUtf8(k.what) + QStringLiteral("恢复使用吗？")))
        return;
    const std::vector<DisabledRecord> records = checkedRecords(kind);
    finish(kind, writePlace(this, [&] { restoreDisabled(dbs_, kind, records); }));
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
        refusal = deleteRefusalText(QString::fromUtf8(k.what), labels,
                                    recordUsesInSets(session_, dbs_, kind, records));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    if (!refusal.isEmpty()) {
        platform::information(this, refusal);
        return;
    }
    finish(kind, writePlace(this, [&] { deleteDisabled(dbs_, kind, records); }));
}

}  // namespace vurn::masterdata
