/*
 * Lets the user mark materials in a list and hands the marked ones back on confirmation. A click
 * in the tree, a move by key and a keyword search all end in the base class's refill, which calls
 * readLines here, so the list has one line format whichever way it was filled. Each refill
 * replaces the lines, so marks belong to the listing at hand and do not add up across categories.
 */
#include "masterdata/pickers/FrmCLXZ.h"

#include "masterdata/category_tree.h"
#include "masterdata/pickers/picker_tree.h"
#include "masterdata/pickers/material_placement.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"


namespace vurn::masterdata {

using platform::placeTwips;

FrmCLXZ::FrmCLXZ(Session& session, db::Databases& databases, MaterialRequest request, QWidget* parent)
    : KeywordPicker(session, databases, parent, 8025, 4110,
                    QStringLiteral("    [关键字可对物资的编码、名称、规格、品牌、产地五项进行检索，请在各项用；进行间隔。]")),
      request_(request) {
    setWindowTitle(QStringLiteral("选择物资信息"));
    const platform::ImageList images{platform::markIcon(platform::Mark::Folder),
                                     platform::markIcon(platform::Mark::OpenFolder),
                                     platform::markIcon(platform::Mark::Item)};
    TV1 = new platform::TreeView(this);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setImages(images);
    placeTwips(TV1, 120, 870, 2235, 3105);
    placeTwips(LV1, 2400, 870, 5505, 3105);
    LV1->setSmallIcons(images);
    LV1->setCheckBoxes(true);
    // Columns 0 to 6 follow the order of the texts in readMaterialLines, and choose reads them
    // back by number: a column moved here must move in both.
    LV1->addColumn(QStringLiteral("   物资编码"), 1440);
    LV1->addColumn(QStringLiteral("   物资名称"), 1440);
    LV1->addColumn(QStringLiteral("   物资规格"), 1440);
    LV1->addColumn(QStringLiteral("常用单位"), 1200, Qt::AlignHCenter);
    LV1->addColumn(QStringLiteral("    品牌"), 1200);
    LV1->addColumn(QStringLiteral("    产地"), 1200);
    LV1->addColumn(QStringLiteral("ID"), 0);
    connect(TV1, &platform::TreeView::nodeClicked, this, &FrmCLXZ::listCategory);
    connect(TV1, &platform::TreeView::nodeMovedByKey, this, &FrmCLXZ::listCategory);

    loadPickerTree(this, *TV1, dbs_);
}

void FrmCLXZ::listCategory(const QString& key) {
    if (key.isEmpty()) return;
    refill(categoryItemsQuery(dbs_.CommonDatabase.engine(), categoryCodeOfKey(key)));
}

common::BoundQuery FrmCLXZ::searchQuery(const std::optional<SearchKeys>& keys) const {
    return materialSearchQuery(dbs_.CommonDatabase.engine(), keys);
}

std::vector<platform::ListLine> FrmCLXZ::readLines(const common::BoundQuery& query) const {
    return readMaterialLines(dbs_.CommonDatabase, query);
}

void FrmCLXZ::choose() {
    if (!platform::askYesNo(this, materialQuestion(request_))) return;  // stays open, marks kept
    picked_.clear();
    // Lines count from 1, columns from 0. With nothing marked the loop adds nothing, and the
    // window still closes as accepted with picked_ empty.
    for (int l = 1; l <= LV1->lineCount(); ++l) {
        if (!LV1->isLineChecked(l)) continue;
        picked_.push_back(common::CatalogueMaterial{LV1->text(l, 0), LV1->text(l, 1), LV1->text(l, 2),
                                                    LV1->text(l, 3), LV1->text(l, 4), LV1->text(l, 5)});
    }
    accept();
}

}  // namespace vurn::masterdata
