/*
 * Forwards every call to one of two readers, a RowReader or a streaming Statement, picked once at
 * construction.
 */
#include "db/rows.h"

namespace vurn::db {

// Fills exactly one of the two optionals. The methods below test only whole_ and otherwise
// dereference streamed_ unchecked, so a new Breadth value needs its own case here.
Rows::Rows(const Connection& c, const QString& sql, Breadth breadth) {
    switch (breadth) {
    case Breadth::Few: whole_.emplace(c, sql, RowReader::Plan::Serial); break;
    case Breadth::Many: whole_.emplace(c, sql, RowReader::Plan::AsPlanned); break;
    case Breadth::Unbounded: streamed_.emplace(c, sql, Statement::Mode::Streaming); break;
    }
}

// On the whole_ path a second call drops the rows held and starts again before the first.
Rows& Rows::exec(const std::vector<Value>& values) {
    if (whole_) whole_->exec(values);
    else streamed_->exec(values);
    return *this;
}

bool Rows::next() { return whole_ ? whole_->next() : streamed_->next(); }
int Rows::indexOf(const QString& column) const {
    return whole_ ? whole_->indexOf(column) : streamed_->indexOf(column);
}
// On the whole_ path this and the readers below throw DbError unless the last next() returned
// true.
bool Rows::isNull(int i) const { return whole_ ? whole_->isNull(i) : streamed_->isNull(i); }
QString Rows::text(int i) const { return whole_ ? whole_->text(i) : streamed_->text(i); }
Money Rows::money(int i) const { return whole_ ? whole_->money(i) : streamed_->money(i); }
qint64 Rows::integer(int i) const { return whole_ ? whole_->integer(i) : streamed_->integer(i); }
QDate Rows::date(int i) const { return whole_ ? whole_->date(i) : streamed_->date(i); }

}  // namespace vurn::db
