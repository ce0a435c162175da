#pragma once
// The unit editor: adds an extended unit under the parent the unit window
// names, or changes the descriptive fields of one; two pages switched by a
// side bar.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/places/place_store.h"
#include "platform/control_array.h"
#include "platform/shortcut_bar.h"
#include "platform/working_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace vurn::masterdata {

class FrmLLDWADD : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmLLDWADD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The edit state for a stored unit (by its ID in the common database);
    // false when the row is gone. Throws db::DbError.
    bool showUnit(qint64 id);
    // Shows the page of that caption ("基本信息" or "辅助信息").
    void showPage(const QString& caption);

    int UnitEditMode = 0;  // 0 add, otherwise edit
    // Adding: the parent's node key, the new unit's level, the parent's code.
    QString Text1;
    QString Text2;
    QString Text3;

    platform::ShortcutBar* ActiveBar = nullptr;
    QGroupBox* JB = nullptr;
    QGroupBox* FZ = nullptr;
    platform::ControlArray<QLineEdit> TB1;  // 0 code, 1 name, 2 short name, 3 contact, 4 telephone
    QComboBox* CB1 = nullptr;               // region
    QPlainTextEdit* TB2 = nullptr;          // address
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 保存

    // After every save: the unit window refills its list.
    std::function<void()> saved;

private:
    // The boxes as a unit of those codes.
    UnitEntry entry(const QString& typedCode, const QString& code) const;
    void save();
    void saveAddition();
    void saveChange();
    void fillRegions();

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
