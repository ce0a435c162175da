#pragma once
// "按物资名称进行查询": voucher lines by material code, name,
// size, brand and origin, one kind and one of three date
// restrictions, shown in the result window.

#include "queries/material_query_window.h"

namespace vurn::queries {

class FrmWZCXMC : public MaterialQueryWindow {
    Q_OBJECT
public:
    FrmWZCXMC(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    platform::ResultFill dispatch(const db::Connection& c, platform::ResultRows& rows, const QString& kindText,
                                  const QueryConditions& conditions) override;
};

}  // namespace vurn::queries
