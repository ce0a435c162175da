#include "masterdata/category_tree.h"

#include "common/text.h"
#include "db/connection.h"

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
    return key == CategoryRootKey || key.isEmpty() ? QString() : key.mid(1);
}

QString companyName(const db::Connection& accountSet) {
    db::Statement s(accountSet, QStringLiteral("SELECT MC FROM GSZL ORDER BY ID ASC"));
    s.exec({});
    return s.next() ? trimBlanks(s.text(0)) : QString();
}

QString fillCategoryTree(platform::TreeView& tree, db::Databases& dbs) {
    tree.clearNodes();
    const QString company = companyName(dbs.AccountSetDatabase);
    tree.addNode(QString(), CategoryRootKey, QStringLiteral("物资分类-") + company, 1, 2);
    db::Statement s(dbs.CommonDatabase,
                    QStringLiteral("SELECT FLM, BH, WZMC, SJL FROM WZLB WHERE MJ=0 ORDER BY JB, FLM"));
    s.exec({});
    while (s.next())
        tree.addNode(s.text(3), categoryKey(s.text(0)), s.text(1) + QStringLiteral(" ") + s.text(2), 1, 2);
    tree.expandNode(CategoryRootKey);
    return company;
}

}  // namespace vurn::masterdata
