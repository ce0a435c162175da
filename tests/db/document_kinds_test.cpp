// The kind catalogue against the schema catalogue: every table and column a
// kind names exists in the account-set database with the type its role
// needs, and each table belongs to one kind.

#include "db/document_kinds.h"
#include "db/schema.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vurn::db;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Ignores case in the name and gives null for a missing table as well as for a missing column. The
// pointer leads into the table's own column list, so it is valid only as long as that definition.
const ColumnDef* columnOf(const TableDef* t, const QString& name) {
    if (!t) return nullptr;
    for (const ColumnDef& c : t->columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Checks a column of the table, when named, and its type.
void expectColumn(const TableDef* t, const QString& column, ColumnType type, const char* role, const DocumentKindDef& k) {
    // An empty name means that the kind has no column for the role, so the test can go through the
    // roles without asking first which ones a kind has.
    if (column.isEmpty()) return;
    ASSERT_NE(t, nullptr);
    const ColumnDef* c = columnOf(t, column);
    // ASSERT ends this helper, not the test that called it, so a missing column is reported and
    // the remaining roles are still checked.
    ASSERT_NE(c, nullptr) << "kind " << int(k.kind) << ": " << role << " " << str(column) << " is not a column of "
                          << str(t->name);
    EXPECT_EQ(c->type, type) << "kind " << int(k.kind) << ": " << role << " " << str(t->name) << "." << str(column);
}

}  // namespace

TEST(DocumentKinds, EveryTableAndColumnIsInTheSchema) {
    // ASSERT and not EXPECT, because the loop indexes the catalogue up to this count.
    ASSERT_EQ(int(documentKinds().size()), kDocumentKindCount);
    QSet<QString> tables;
    for (int i = 0; i < kDocumentKindCount; ++i) {
        const DocumentKindDef& k = documentKinds()[size_t(i)];
        SCOPED_TRACE(str(k.headTable));
        EXPECT_EQ(int(k.kind), i) << "the catalogue keeps the order of DocumentKind";
        // Addresses are compared, so documentKind must hand out the catalogue's own entry; a copy
        // with equal fields would fail.
        EXPECT_EQ(&documentKind(k.kind), &k);

        const TableDef* head = findTable(DatabaseKind::AccountSet, k.headTable);
        ASSERT_NE(head, nullptr) << str(k.headTable);
        // Head and line tables go into the same set, so a table used as head by one kind and for
        // lines by another is caught as well.
        EXPECT_FALSE(tables.contains(k.headTable)) << "a table belongs to one kind";
        tables.insert(k.headTable);
        // For a kind without lines, the line columns below are looked up in the head table; for
        // one with lines, the pointer moves to the line table.
        const TableDef* lines = head;  // the row is its own line
        if (k.hasLines()) {
            lines = findTable(DatabaseKind::AccountSet, k.lineTable);
            ASSERT_NE(lines, nullptr) << str(k.lineTable);
            EXPECT_FALSE(tables.contains(k.lineTable));
            tables.insert(k.lineTable);
            EXPECT_TRUE(k.isNumbered()) << "lines join their head on the number";
            // The number has one column name for both tables: it is checked here in the lines and
            // just below in the head.
            expectColumn(lines, k.numberColumn, ColumnType::Text, "line number", k);
        }

        expectColumn(head, k.numberColumn, ColumnType::Text, "number", k);
        expectColumn(head, k.kindColumn, ColumnType::Text, "kind", k);
        expectColumn(head, k.postedColumn, ColumnType::Flag, "posted", k);
        expectColumn(head, k.reversedColumn, ColumnType::Flag, "reversed", k);
        expectColumn(head, k.auditedColumn, ColumnType::Flag, "audited", k);
        expectColumn(head, k.yearColumn, ColumnType::Int, "year", k);
        expectColumn(head, k.monthColumn, ColumnType::Int, "month", k);
        EXPECT_EQ(k.yearColumn.isEmpty(), k.monthColumn.isEmpty());
        expectColumn(head, k.dateColumn, ColumnType::Date, "date", k);
        expectColumn(head, k.partnerColumn, ColumnType::Text, "partner", k);
        // Both sides are true or both false: a partner needs a column to name it, and a column
        // without a partner side fails too.
        EXPECT_EQ(k.partner == PartnerSide::None, k.partnerColumn.isEmpty());
        if (k.partner != PartnerSide::None) {
            EXPECT_NE(findTable(DatabaseKind::AccountSet, partnerTable(k.partner)), nullptr);
        }
        expectColumn(head, k.paymentKindColumn, ColumnType::Text, "payment kind", k);
        expectColumn(head, k.paidColumn, ColumnType::Money, "paid", k);
        expectColumn(head, k.remarkColumn, ColumnType::Text, "remark", k);
        expectColumn(head, k.manualNumberColumn, ColumnType::Text, "manual number", k);
        expectColumn(head, k.contractColumn, ColumnType::Text, "contract", k);
        expectColumn(head, k.invoiceColumn, ColumnType::Text, "invoice", k);
        expectColumn(head, k.buildingColumn, ColumnType::Text, "building", k);
        expectColumn(head, k.blockColumn, ColumnType::Text, "block", k);
        // A supplier's purchase papers, a unit's building site.
        if (!k.contractColumn.isEmpty()) {
            EXPECT_EQ(k.partner, PartnerSide::Supplier);
        }
        if (!k.buildingColumn.isEmpty()) {
            EXPECT_EQ(k.partner, PartnerSide::Unit);
        }
        expectColumn(lines, k.lineRemarkColumn, ColumnType::Text, "line remark", k);
        for (const QString& w : k.warehouseColumns) expectColumn(head, w, ColumnType::Text, "warehouse", k);
        expectColumn(lines, k.lineCodeColumn, ColumnType::Text, "material", k);
        expectColumn(lines, k.pairedLineCodeColumn, ColumnType::Text, "paired material", k);

        // Letters: a numbered kind has one, or one per choice.
        if (k.isNumbered() && k.subKinds.empty()) {
            EXPECT_FALSE(k.letter.isEmpty());
        }
        for (const SubKind& sk : k.subKinds) {
            EXPECT_FALSE(sk.text.isEmpty());
            if (k.isNumbered()) {
                // A choice may go without a letter only if the kind itself has one.
                EXPECT_FALSE(sk.letter.isEmpty() && k.letter.isEmpty());
            }
        }
        // A kind column is named exactly when the kind has choices to tell apart.
        EXPECT_EQ(k.subKinds.empty(), k.kindColumn.isEmpty());

        // A kind that moves stock is posted, and each movement's warehouse
        // is one of the head's warehouse columns.
        if (k.movesStock()) {
            EXPECT_FALSE(k.postedColumn.isEmpty());
        }
        for (const StockMovement& m : k.movements) {
            EXPECT_TRUE(k.warehouseColumns.contains(m.warehouseColumn)) << str(m.warehouseColumn);
            expectColumn(head, m.warehouseColumn, ColumnType::Text, "movement warehouse", k);
            // expectColumn passes an empty name, so a movement may leave out its material,
            // quantity, amount or price column.
            expectColumn(lines, m.materialColumn, ColumnType::Text, "movement material", k);
            expectColumn(lines, m.quantityColumn, ColumnType::Money, "movement quantity", k);
            expectColumn(lines, m.amountColumn, ColumnType::Money, "movement amount", k);
            expectColumn(lines, m.priceColumn, ColumnType::Money, "movement price", k);
        }
        // The gain and the loss texts are two of the kind's choices.
        EXPECT_EQ(k.gainText.isEmpty(), k.lossText.isEmpty());
        if (!k.gainText.isEmpty()) {
            EXPECT_NE(k.gainText, k.lossText);
        }
        for (const QString& text : {k.gainText, k.lossText}) {
            // Empty texts come only in pairs, so both are skipped or both searched for. The match
            // is exact, unlike that of column names.
            if (text.isEmpty()) continue;
            bool listed = false;
            for (const SubKind& sk : k.subKinds) listed = listed || sk.text == text;
            EXPECT_TRUE(listed) << str(text);
        }
    }
}

// Each numbered head table keeps its numbers unique, so two workstations
// never store one number twice.
TEST(DocumentKinds, NumberedHeadsHaveAUniqueNumberIndex) {
    for (const DocumentKindDef& k : documentKinds()) {
        if (!k.isNumbered()) continue;
        bool found = false;
        // The index must hold the number column alone: a unique index on number and year, say,
        // would let a number return in another year. Table and column names are compared exactly
        // here, case included.
        for (const IndexDef& i : accountSetIndexes())
            found = found || (i.unique && i.table == k.headTable && i.columns == QStringList{k.numberColumn});
        // EXPECT lets the loop go on, so one run names each numbered head that has no such index.
        EXPECT_TRUE(found) << str(k.headTable) << "." << str(k.numberColumn);
    }
}
