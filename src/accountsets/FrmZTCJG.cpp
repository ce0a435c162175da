/*
 * Runs the creation of an account set as the work of a progress window. The constructor only hands
 * the work over; once run, it reports each step to the bar and answers whether the set was
 * created.
 */
#include "accountsets/FrmZTCJG.h"

#include "platform/busy_cursor.h"
#include "platform/dialogs.h"

namespace vurn::accountsets {

FrmZTCJG::FrmZTCJG(const Session& session, db::Databases& databases, const AccountSetParams& params,
                   QWidget* parent)
    : platform::ProgressWindow(parent, 500), session_(session), dbs_(databases), params_(params) {
    setStayOpenOnFailure(true);
    setMaximum(kCreationSteps);
    setWork([this](ProgressWindow&) { return create(); });
}

bool FrmZTCJG::create() {
    {
        // The busy cursor ends with this block, so the message below appears under the normal
        // pointer.
        platform::BusyCursor busy;
        result_ = CreateAccountSet(session_, dbs_, params_, [this](int position, int total) {
            if (maximum() != total) setMaximum(total);
            setValue(position);
        });
    }
    if (result_.outcome == CreationOutcome::Created) return true;
    // The window stays open, stopped, behind the reason.
    if (!result_.message.isEmpty()) platform::information(this, result_.message);
    return false;
}

}  // namespace vurn::accountsets
