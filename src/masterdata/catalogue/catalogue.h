#pragma once
// The materials catalogue without its windows: the item list's rows, the code
// lengths by level, the checks and writes of categories and items, the flags
// of an item, disabling a category's branch and the material search. Every
// write goes to the common database first and then to the account-set copy
// (master_write.h); every value is a bound parameter.

#include "base/money.h"
#include "common/list_fill.h"
#include "db/databases.h"
#include "platform/list_line.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vurn::platform {
class ListView;
class TreeView;
}  // namespace vurn::platform

namespace vurn::masterdata {

// The deepest level of the category tree.
inline constexpr int kMaxCatalogueLevel = 8;

// --- The item list of the catalogue window.

// Column positions of an item line: 0 the disabled mark ("@"), 1 qualified
// ("√"), 2 important ("*"), 3 code, 4 name, 5 size and model, 6 common unit,
// 7 origin, 8 brand, 9 the common row's ID.
enum ItemColumn : int {
    ItemDisabledMark = 0,
    ItemQualifiedMark = 1,
    ItemImportantMark = 2,
    ItemCode = 3,
    ItemName = 4,
    ItemSpec = 5,
    ItemUnit = 6,
    ItemOrigin = 7,
    ItemBrand = 8,
    ItemIdColumn = 9,
};

// The ten columns, their heading pictures and the row icon.
void layOutItemList(platform::ListView& list);

// The items of a category and of every category below it (empty code: the
// whole catalogue), in code order, from the common database. Throws
// db::DbError.
std::vector<platform::ListLine> readCategoryItems(const db::Connection& common, const QString& categoryCode);
// The lines of any statement over WZLB. Throws db::DbError.
std::vector<platform::ListLine> readItemLines(const db::Connection& common, const common::BoundQuery& query);

// --- Code lengths and levels.

// The length of a level's local code part in the current account set
// (BM1..BM8 of its ZT row); nothing without a row or for a level out of range.
std::optional<int> levelCodeLength(const db::Connection& common, const QString& setCode, int level);
// JB of the catalogue row with this code; nothing when there is none.
std::optional<int> catalogueLevel(const db::Connection& common, const QString& code);
bool catalogueCodeExists(const db::Connection& common, const QString& code);

// --- Categories.

struct CatalogueRefusal {
    QString message;
    int box = 0;  // the code box (0) or the name box (1) gets the cursor
};

// The checks of a new category, in their order. `lengthText` is the level's
// code length as the editor holds it.
std::optional<CatalogueRefusal> checkNewCategory(const db::Connection& common, const QString& code,
                                                 const QString& name, const QString& parentCode,
                                                 const QString& lengthText);
std::optional<CatalogueRefusal> checkCategoryRename(const QString& name);

// "对不起，该编码已经存在，请重新输入！"
QString categoryExistsText();

struct NewCategory {
    QString code;        // the local part, trimmed
    QString parentKey;   // "root" or "J" + the parent's code
    QString parentCode;  // empty under the root
    QString name;        // as typed
    int level = 1;
    QString fullCode() const { return parentCode + code; }
};
void insertCategory(db::Databases& dbs, const NewCategory& c);
// Renames the category of that common row; NoRowError when another
// workstation deleted it.
void renameCategory(db::Databases& dbs, qint64 id, const QString& name);

// Disables a category, the categories below it and their items in both
// databases; the branch is followed by the parent keys, so another branch
// whose code merely starts with the same characters stays as it is.
void disableCategoryBranch(db::Databases& dbs, const QString& code);

// Adds to the tree the categories it does not show yet, each as the last
// child of its parent; what is shown stays. Throws db::DbError.
void addMissingCategories(platform::TreeView& tree, const db::Connection& common);

// --- Items.

struct CatalogueItem {
    qint64 id = 0;       // the common row's ID
    QString code;        // the full code
    QString localCode;   // BH
    QString parentKey;   // SJL
    int level = 1;       // JB
    QString name, spec, unit, accountingUnit, origin, brand;
    Money factor, price, maxQuantity, minQuantity;
    bool qualified = false;
    bool important = false;
};

// The catalogue row of that ID (a list line's or a tree node's): the code
// the list shows may find no row (see changedCodes). Nothing when another
// workstation deleted it.
std::optional<CatalogueItem> readCatalogueItem(const db::Connection& common, qint64 id);

// A typed figure: empty after trimming blanks reads 0, otherwise the number
// at the start of the text; a text without a number is 0. Nothing when the
// figure, or the figure kept to three decimals, is beyond the money range.
std::optional<Money> typedFigure(const QString& text);

// A new item: price and factor are kept to three decimals.
void insertItem(db::Databases& dbs, const CatalogueItem& item);
// An edit: the texts, flags and figures of the item of that common row
// (item.id), in full; its code, category and disabled flag stay. NoRowError
// when another workstation deleted it.
void updateItem(db::Databases& dbs, const CatalogueItem& item);

enum class ItemFlag { Qualified, Important, Disabled };  // HG, ZD, SF
// Sets or clears a flag (setMasterFlag): the common row by its ID, the copy
// by the code that row holds, or by the listed code when the row is gone.
void setItemFlag(db::Databases& dbs, ItemFlag flag, qint64 commonId, const QString& code, bool on);

// --- The material search.

struct MaterialSearch {
    // Code, name, size and model, accounting unit, common unit, origin, brand.
    std::array<QString, 7> boxes;
    bool disabled = false;
};
common::BoundQuery materialSearchQuery(db::Engine engine, const MaterialSearch& search);

}  // namespace vurn::masterdata
