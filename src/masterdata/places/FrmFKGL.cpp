/*
 * Shows the payment kinds in a list and lets the mode decide what a choice means: the management
 * mode opens the editor on the selected rows, the other modes record a picked kind and close the
 * window. The editor and the disable command work by the record id a row carries, while the
 * disabled check asks the account set before it trusts the row. After a write the list is filled
 * again, either directly or through the saved callback handed to the editor, so line numbers must
 * not be kept across a write.
 */
#include "masterdata/places/FrmFKGL.h"

#include "common/list_fill.h"
#include "common/list_queries.h"
#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/places/FrmFKGLADD.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/dialogs.h"


namespace vurn::masterdata {

FrmFKGL::FrmFKGL(Session& session, db::Databases& databases, PaymentKindRequest mode, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), mode_(mode) {
    buildPlaceListWindow(this, PlaceList::PaymentKind, session_.SkinFile, LV1, Label1, ImageButton1,
                         {[this] { add(); }, [this] { choose(); }, [this] { disable(); }, [this] { refresh(); }});
}

bool FrmFKGL::refresh() {
    return showMasterList(this, *LV1, common::ListKind::PaymentKind, dbs_, common::paymentKindListQuery());
}

// The flag from the account set wins; when it gives no answer, small icon 2 on the row counts as
// disabled. The query can throw db::DbError, which choose() catches.
bool FrmFKGL::disabledKind(int line) const {
    const std::optional<bool> disabled = paymentKindDisabled(dbs_.AccountSetDatabase, LV1->text(line, 0));
    return disabled ? *disabled : LV1->smallIcon(line) == 2;
}

void FrmFKGL::choose() {
    const QList<int> selected = LV1->selectedLines();
    if (mode_ == PaymentKindRequest::Management) {
        // Codes and ids are copied out first because a save inside edit() refills the list, after
        // which the selected line numbers could point at other rows.
        QList<std::pair<QString, qint64>> rows;
        for (int line : selected) rows.append({LV1->text(line, 0), LV1->recordId(line)});
        for (const auto& [code, id] : rows) edit(code, id);
        return;
    }
    // Each pass overwrites chosen_, so of several selected lines the last one is kept. With no
    // line selected the window is still accepted, so a caller has to test chosen() before using
    // it.
    for (int line : selected) {
        if (refusesDisabled(mode_)) {
            bool disabled = false;
            try {
                disabled = disabledKind(line);
            } catch (const db::DbError& e) {
                platform::warning(this, e.userText());
                return;
            }
            if (disabled) {
                platform::information(this, QStringLiteral("对不起，请选择没有停用的付款形式！"));
                return;
            }
        }
        chosen_ = PickedPlace{LV1->text(line, 0), LV1->text(line, 1)};
    }
    accept();
}

void FrmFKGL::edit(const QString& code, qint64 id) {
    FrmFKGLADD editor(session_, dbs_, this);
    try {
        // Reads the kind again by its id, so the editor starts from the stored name and remark and
        // not from list text that may be older.
        const std::optional<StoredPaymentKind> kind = loadPaymentKind(dbs_.CommonDatabase, id);
        if (!kind) {
            // Another workstation deleted it since the list was filled.
            platform::information(this, QStringLiteral("对不起，编码为 [") + code + QStringLiteral("] 的付款形式已经不存在！"));
            return;
        }
        editor.showKind(code, kind->name, kind->remark);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return;
    }
    editor.saved = [this] { refresh(); };
    platform::showModal(&editor);
}

void FrmFKGL::add() {
    FrmFKGLADD editor(session_, dbs_, this);
    editor.PaymentKindEditMode = 0;
    editor.TB1(0)->setEnabled(true);
    editor.saved = [this] { refresh(); };
    platform::showModal(&editor);
}

void FrmFKGL::disable() {
    struct Row {
        QString code;
        QString name;
        qint64 id;
    };
    // Copied for the same reason as in choose(): refresh() runs inside the loop below and replaces
    // the lines.
    QList<Row> rows;
    for (int line : LV1->selectedLines()) rows.append({LV1->text(line, 0), LV1->text(line, 1), LV1->recordId(line)});
    for (const Row& row : rows) {
        if (!platform::askYesNo(this, QStringLiteral("您确认要停用编码为 [") + row.code + QStringLiteral("]，付款形式为 [") +
                                          row.name + QStringLiteral("] 的资料吗？")))
            continue;
        const PlaceWrite w = writePlace(this, [&] { disablePaymentKind(dbs_, row.id, row.code); });
        // Any outcome but Done ends the whole run, so the remaining rows are not tried. Answering
        // no to the question above skips just that one row.
        if (w != PlaceWrite::Done) {
            if (written(w)) refresh();
            return;
        }
        platform::information(this, QStringLiteral("付款形式为 [") + row.name + QStringLiteral("] 停用成功！\r") +
                                        placeRestoreHint());
        refresh();
    }
}

}  // namespace vurn::masterdata
