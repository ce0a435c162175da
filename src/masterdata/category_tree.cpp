/*
 * Fills a tree view with the catalogue's categories and maps between node keys and full codes.
 * fillCategoryTree clears the tree, adds the root with the company name from the account set, then
 * hangs the category rows of the common database beneath it. Commands later get a row's ID back
 * from the node's data.
 */
#include "masterdata/category_tree.h"

#include "common/text.h"
#include "db/connection.h"
#include "platform/list_line.h"

namespace vurn::masterdata {

namespace {
// Ordinary blanks only: codes and names keep other white space.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}
}  // namespace

QString categoryKey(const QString& fullCode) { return QStringLiteral("J") + fullCode; }

QString categoryCodeOfKey(const QString& key) {
    // Cuts off the leading "J": "J0102" gives "0102".
    return key == CategoryRootKey || key.isEmpty() ? QString() : key.mid(1);
}

QString companyName(const db::Connection& accountSet) {
    db::Statement s(accountSet, QStringLiteral("SELECT MC FROM GSZL ORDER BY ID ASC"));
    s.exec({});
    return s.next() ? trimBlanks(s.text(0)) : QString();
}

void addCategoryNodes(platform::TreeView& tree, const db::Connection& common) {
    // Ordering by JB first puts parents in the tree before their children, which addNode needs to
    // find them by SJL.
    db::Statement s(common, QStringLiteral("SELECT FLM, BH, WZMC, SJL, ID FROM WZLB WHERE MJ=0 ORDER BY JB, FLM"));
    s.exec({});
    while (s.next()) {
        const QString key = categoryKey(s.text(0));
        // A row with FLM 0102, BH 02 and SJL J01 becomes node J0102 under J01, its text starting
        // with "02 ". The ID is set only when addNode returns a node.
        if (QTreeWidgetItem* node = tree.addNode(s.text(3), key, s.text(1) + QStringLiteral(" ") + s.text(2), 1, 2))
            node->setData(0, platform::IdRole, s.integer(4));
    }
}

qint64 categoryIdOfNode(const platform::TreeView& tree, const QString& key) {
    const QTreeWidgetItem* node = key == CategoryRootKey ? nullptr : tree.node(key);
    return node ? node->data(0, platform::IdRole).toLongLong() : 0;
}

QString fillCategoryTree(platform::TreeView& tree, db::Databases& dbs) {
    tree.clearNodes();
    const QString company = companyName(dbs.AccountSetDatabase);
    tree.addNode(QString(), CategoryRootKey, QStringLiteral("物资分类-") + company, 1, 2);
    addCategoryNodes(tree, dbs.CommonDatabase);
    tree.expandNode(CategoryRootKey);
    return company;
}

}  // namespace vurn::masterdata
