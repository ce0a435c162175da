#pragma once
// Answers the next modal window, which must be the report preview opened
// maximised, and keeps the document it shows.

#include "platform/report/report_preview.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace vurn::test {

inline void capturePreview(ScriptedDialogs& dialogs, platform::report::Document& shown) {
    dialogs.onModal([&shown](QDialog* d) {
        auto* p = qobject_cast<platform::report::ReportPreview*>(d);
        EXPECT_NE(p, nullptr);
        if (p) {
            EXPECT_TRUE(p->windowState() & Qt::WindowMaximized);
            shown = p->document();
        }
        return int(QDialog::Accepted);
    });
}

}  // namespace vurn::test
