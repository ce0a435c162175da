#pragma once
// A common database and an account set on one engine, opened the way the
// program opens them (the common connection with its private print tables),
// with the shipped templates and helpers to read a written PDF.

#include "base/session.h"
#include "db/databases.h"
#include "support/set_builder.h"
#include "support/shared_databases.h"
#include "support/test_support.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vurn::test {

class PrintFixture : public SharedDatabasesTest {
protected:
    // The suite's databases, emptied of what the tests write before each test.
    void SetUp() override;
    void TearDown() override;

    // Another common connection to the same database, as a second workstation.
    db::Connection secondCommonConnection() const;

    // A material in the account set's catalogue and, for its names, in the common one.
    void addMaterial(const QString& code, const QString& name, const QString& factor, const QString& spec = QString(),
                     const QString& unit = QStringLiteral("吨"), bool inCommon = true);
    void addCompany(const QString& name);
    // Master rows in the account set and the common database.
    SetBuilder builder() const;

    const ScratchDatabase* commonDb_ = nullptr;
    const ScratchDatabase* setDb_ = nullptr;
    db::Databases dbs_;
    Session session_;
};

// Page count and page size in points of a PDF, read with pdfinfo.
struct PdfInfo {
    int pages = 0;
    double widthPt = 0, heightPt = 0;
};
// Nothing when pdfinfo is not installed (the caller skips).
std::optional<PdfInfo> readPdfInfo(const QString& path);
bool havePdfInfo();

// The paper a report prints on, as its PDF's page size shows it.
enum class Sheet { A4Portrait, A4Landscape, A3Landscape };
// Checks that the PDF's pages are of that sheet (within 2 points) and gives
// their number; nothing when pdfinfo is not installed.
std::optional<int> pdfPages(const QString& path, Sheet sheet);

}  // namespace vurn::test
