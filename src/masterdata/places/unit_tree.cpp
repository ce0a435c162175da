/*
 * Turns unit rows into tree nodes and turns a selected node back into a code, a list of units or
 * the place for a new unit. Node keys are the link: fillUnitTree writes them and unitCodeOfKey
 * strips them for the other two functions.
 */
#include "masterdata/places/unit_tree.h"

#include "common/list_fill.h"
#include "masterdata/category_tree.h"
#include "masterdata/places/place_records.h"

#include <QSet>

namespace vurn::masterdata {

// A key is one letter followed by the code, so "J12" gives "12".
QString unitCodeOfKey(const QString& key) { return key == UnitRootKey || key.isEmpty() ? QString() : key.mid(1); }

void fillUnitTree(platform::TreeView& tree, db::Databases& dbs) {
    tree.clearNodes();
    const QString company = companyName(dbs.AccountSetDatabase);
    tree.addNode(QString(), UnitRootKey, QStringLiteral("领料单位-") + company, 1, 2);
    // Sorting by level first adds a parent before its children, whose SJL must name a node already
    // in the tree.
    db::Statement s(dbs.CommonDatabase, QStringLiteral("SELECT FLM, TBH, MC, SJL FROM LLDW WHERE MJ=0 ORDER BY JB, FLM"));
    s.exec({});
    while (s.next())
        tree.addNode(s.text(3), QStringLiteral("J") + s.text(0), s.text(1) + QStringLiteral(" ") + s.text(2), 1, 2);
    tree.expandNode(UnitRootKey);
}

std::vector<platform::ListLine> unitLines(db::Databases& dbs, const QString& nodeKey) {
    std::vector<platform::ListLine> lines = common::readListLines(
        common::ListKind::Unit, dbs, {QStringLiteral("SELECT * FROM LLDW WHERE MJ<>0 ORDER BY BH ASC"), {}});
    const QString code = unitCodeOfKey(nodeKey);
    if (code.isEmpty()) return lines;
    const QStringList subtree = unitSubtreeCodes(dbs.CommonDatabase, code);
    // Rows are matched by whole code against this set, not by prefix, and keep the order of the
    // query.
    const QSet<QString> inside(subtree.begin(), subtree.end());
    std::vector<platform::ListLine> out;
    for (platform::ListLine& l : lines)
        if (inside.contains(l.texts.value(0))) out.push_back(std::move(l));
    return out;
}

std::optional<UnitParent> unitParentOf(const db::Connection& common, const QString& nodeKey) {
    const QString code = unitCodeOfKey(nodeKey);
    if (code.isEmpty()) return UnitParent{UnitRootKey, 1, QString()};
    const QVariant level = common.scalar(QStringLiteral("SELECT JB FROM LLDW WHERE BH = ?"), {code});
    // Level 7 still gives a child at level 8; a node at level 8 gives none.
    if (level.toInt() >= 8) return std::nullopt;
    return UnitParent{nodeKey, level.toInt() + 1, code};
}

}  // namespace vurn::masterdata
