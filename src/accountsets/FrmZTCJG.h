#pragma once
// The creation window of a server account set: a small progress window that
// creates the set's database with its tables and registers the set, all in
// the first tick of its timer. On success it closes (and the wizard with it);
// when a step fails it shows why and stays open, stopped, until closed.

#include "accountsets/creation.h"
#include "accountsets/wizard.h"
#include "base/session.h"
#include "db/databases.h"
#include "platform/progress_window.h"

namespace vurn::accountsets {

class FrmZTCJG : public platform::ProgressWindow {
    Q_OBJECT
public:
    // `params` are the wizard's fields, already checked by the wizard.
    FrmZTCJG(const Session& session, db::Databases& databases, const AccountSetParams& params,
             QWidget* parent = nullptr);

    bool created() const { return hasRun() && result_.outcome == CreationOutcome::Created; }
    CreationOutcome outcome() const { return result_.outcome; }
    const CreationResult& result() const { return result_; }

private:
    bool create();

    const Session& session_;
    db::Databases& dbs_;
    AccountSetParams params_;
    CreationResult result_;
};

}  // namespace vurn::accountsets
