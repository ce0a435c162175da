#pragma once
// A stored text's UTF-8 bytes, passed from a reader to a writer as they came:
// a report whose text columns come straight from a read writes them on
// without making a QString of each (RowReader::utf8, RowInserter::add).

#include <QtGlobal>

namespace vurn::db {

// Not owned: the bytes need only last through the add() that takes them. No
// data is no value (NULL); bytes that are not UTF-8 are stored as the text
// QString::fromUtf8 reads from them.
struct Utf8Text {
    const char* data = nullptr;
    qsizetype size = 0;
    bool isNull() const { return data == nullptr; }
};

}  // namespace vurn::db
