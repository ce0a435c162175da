#pragma once
// The suppliers and the materials each one supplies and produces: reading a
// supplier for the editor, checking and saving it to both databases, the
// mark commands of the list, the region list and the search statement. No
// widgets: the windows gather their controls into a SupplierEntry and show
// what comes back.
//
// The supplier row (GYS) is a master record: the common database is written
// first, then the account set's copy. The supplier's material rows (GYS_WZ)
// live in the account set only and are written in the copy's transaction.

#include "common/entry_grid.h"
#include "common/list_kind.h"
#include "db/databases.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vurn::masterdata {

// One row of a material grid, the cells the save reads, as the grid holds them.
struct SupplierMaterialLine {
    QString code;       // column 2
    QString price;      // column 8
    QString quantity;   // column 9
    QString transport;  // column 10
    QString remark;     // column 11
};

// The entry window's fields as typed.
struct SupplierEntry {
    QString code, name, shortName, region, capital, address, postcode, phone, contact, web, email, mobile, remark;
    QString creditLevel = QStringLiteral("1");
    bool qualified = false;
    bool important = false;
    std::vector<SupplierMaterialLine> supplied, produced;
    // Editing: the ID of the common row the edit replaces (the row loaded,
    // or the one the last save wrote).
    qint64 storedId = 0;
};

// The first item of the region box; choosing it stores no region.
QString regionPrompt();  // "请选择/录入"

// The distinct regions of the common database's suppliers, in the order the
// database gives them (an empty one for suppliers without a region).
QStringList supplierRegions(const db::Connection& common);

// Checks an entry before anything is written, in the order the user meets
// the messages: the code (adding only), the name, texts longer than their
// columns, figures beyond the money range, and (adding only) a code the
// common database already holds. Empty when the entry may be saved.
// Throws db::DbError when the existence query fails.
QString checkSupplier(const db::Connection& common, const SupplierEntry& e, bool editing);

// "您确认要将编号为 [..]，名称为 [..] 的供应商信息进行保存吗？"
QString supplierSaveQuestion(const SupplierEntry& e);

// "对不起，该供应商编号已经存在，请重新输入！"
QString supplierExistsText();

// Said after a failed copy: the supplier's material rows, which only the
// account set holds, were not saved and no login brings them.
QString supplierMaterialsNotSavedText();

// Whether the entry holds a material line that a save stores (one that
// names a material), in either grid.
bool storesMaterialLines(const SupplierEntry& e);

// Saves a checked entry. Adding inserts the supplier; editing deletes the
// common row of e.storedId and inserts the entry (the code stays, disabled
// suppliers become active again), each database in one transaction, so a
// failure leaves that database's supplier as it was. The account set's
// material rows of the supplier are replaced by the entry's lines that carry
// a material code (none when another workstation deleted the supplier
// between the common database's write and the copy's). Throws NoRowError
// when the row to edit is gone (another workstation deleted it: nothing is
// written, in either database), db::DbError when nothing was written,
// CopyWriteError when only the common database holds the change. The ID of
// the common row saved goes to *savedId (when given) once the common
// database holds it, also when the copy then fails.
void saveSupplier(db::Databases& dbs, const SupplierEntry& e, bool editing, qint64* savedId = nullptr);

// A stored supplier for the editor: its code as the common database holds
// it, the other fields trimmed, the capital as "0.00", its common ID as
// storedId, and its material rows as grid lines (12 cells, values as stored,
// price "0.000", minimum quantity "0.0000"), ordered by material code. A row
// whose material left the catalogue keeps its place with empty catalogue
// fields. Nothing when the common database has no supplier row of that ID
// (a list line's: the code the list shows may find no row).
struct LoadedSupplier {
    SupplierEntry entry;
    std::vector<QStringList> suppliedLines, producedLines;
};
std::optional<LoadedSupplier> loadSupplier(const db::Databases& dbs, qint64 id);

// The account set's material rows of a supplier as grid lines.
std::vector<QStringList> supplierMaterialLines(const db::Connection& accountSet, const QString& code, bool produced);

// "全部清除": deletes the supplier's stored rows of one kind at once.
void clearSupplierMaterials(const db::Connection& accountSet, const QString& code, bool produced);

// The marks the list's commands set and clear, on both databases
// (setMasterFlag): the common row by its ID, the copy by the code that row
// holds, or by the listed code when the row is gone.
enum class SupplierMark { Qualified, Important, Disabled };
void setSupplierMark(db::Databases& dbs, qint64 commonId, const QString& code, SupplierMark mark, bool on);

// The stored web (UIL) or mail (EMAIL) address of the supplier row of that
// ID in the common database, as stored; empty when none.
QString supplierAddress(const db::Connection& common, qint64 id, bool web);

// The material a typed code names in the common catalogue when it is an
// active item (not a category, not disabled); fields trimmed.
std::optional<common::CatalogueMaterial> lookUpActiveMaterial(const db::Connection& common, const QString& code);

// The search dialog's seven boxes, in its order.
struct SupplierSearch {
    QString code, name, shortName, contact, phone, mobile, region;
};
// Suppliers whose columns contain each box's text as typed (the pattern
// characters match themselves); a box that is empty after trimming adds no
// condition. Ordered by code; disabled suppliers too.
common::BoundQuery supplierSearchQuery(db::Engine engine, const SupplierSearch& s);

// Every supplier by code: the list's statement at load, refresh and after a
// change.
common::BoundQuery allSuppliersQuery();

}  // namespace vurn::masterdata
