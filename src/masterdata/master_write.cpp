#include "masterdata/master_write.h"

namespace vurn::masterdata {

QString copyFailureText(const db::DbError& e) {
    return QStringLiteral("公共资料已保存，但账套中的资料未能同步，重新登录账套后将自动同步。\r原因：") + e.userText();
}

void writeMaster(db::Databases& dbs, const MasterWrite& write) {
    {
        db::Transaction tx(dbs.CommonDatabase);
        write(dbs.CommonDatabase, db::DatabaseKind::Common);
        tx.commit();
    }
    try {
        db::Transaction tx(dbs.AccountSetDatabase);
        write(dbs.AccountSetDatabase, db::DatabaseKind::AccountSet);
        tx.commit();
    } catch (const db::DbError& e) {
        throw CopyWriteError(e);
    }
}

}  // namespace vurn::masterdata
