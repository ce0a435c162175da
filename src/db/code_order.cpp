/*
 * Appends the byte-order collation on PostgreSQL alone, so a term such as KMBM becomes KMBM
 * COLLATE "C".
 */
#include "db/code_order.h"

namespace vurn::db::dialect {

QString inCodeOrder(Engine e, const QString& expression) {
    if (e == Engine::Postgres) return expression + QStringLiteral(" COLLATE \"C\"");
    return expression;
}

}  // namespace vurn::db::dialect
