#include "platform/result_rows.h"

#include "base/iso_date.h"
#include "base/money.h"
#include "platform/skins.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include <sys/mman.h>

namespace vurn::platform {

namespace slabs {

// A large result's storage comes in 2 MB slabs, each asked to be one huge
// page: a million rows hold a few hundred megabytes, and touching them page
// by page costs the kernel a fault per 4 kB, more than reading the rows. A
// small result's first block and chunk are small (a few rows hold no 2 MB
// page). Mapped storage is zero-filled; a kernel without huge pages maps a
// slab as usual.
constexpr std::size_t kSlabBytes = std::size_t(2) << 20;
constexpr std::size_t kPageBytes = 4096;

struct SlabRelease {
    std::size_t bytes = 0;
    void operator()(unsigned char* p) const noexcept { munmap(p, bytes); }
};
using Slab = std::unique_ptr<unsigned char, SlabRelease>;

// At least `bytes`: below a slab in whole pages, else in whole slabs aligned
// to a slab so the kernel can map them with huge pages.
Slab newSlab(std::size_t bytes) {
    if (bytes < kSlabBytes) {
        const std::size_t size = (std::max<std::size_t>(bytes, 1) + kPageBytes - 1) / kPageBytes * kPageBytes;
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        return Slab(static_cast<unsigned char*>(mapped), SlabRelease{size});
    }
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + kSlabBytes - 1) / kSlabBytes * kSlabBytes;
    void* mapped = mmap(nullptr, size + kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* raw = static_cast<unsigned char*>(mapped);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
    auto* aligned = reinterpret_cast<unsigned char*>((at + kSlabBytes - 1) & ~std::uintptr_t(kSlabBytes - 1));
    // The slack on either side goes back at once.
    if (const std::size_t head = std::size_t(aligned - raw); head > 0) munmap(raw, head);
    if (const std::size_t tail = kSlabBytes - std::size_t(aligned - raw); tail > 0) munmap(aligned + size, tail);
#ifdef MADV_HUGEPAGE
    madvise(aligned, size, MADV_HUGEPAGE);
#endif
    return Slab(aligned, SlabRelease{size});
}

}  // namespace slabs

using slabs::kSlabBytes;
using slabs::newSlab;
using slabs::Slab;

// Rows are fixed-size records in blocks, the texts UTF-16 in pool chunks;
// neither ever moves once written, so growing never copies what is there.
//
// A record: the pool chunk and the offset its texts start at (4 + 4 bytes),
// one NULL bit per column, then one slot per column: a text column the end
// of its text relative to the row's start (4 bytes), a figure its
// ten-thousandths (8 bytes), a date its day number (4 bytes).
class ResultRows::Store {
public:
    explicit Store(const std::vector<ResultColumn>& columns) {
        nullBytes_ = (int(columns.size()) + 7) / 8;
        int at = 8 + nullBytes_;
        int lastText = -1;
        for (const ResultColumn& c : columns) {
            Slot s;
            s.format = c.format;
            s.offset = at;
            if (c.format == CellFormat::Text) {
                s.previousText = lastText;
                lastText = at;
            }
            at += slotSize(c.format);
            slots_.push_back(s);
        }
        stride_ = at;
        rowsPerBlock_ = std::max(1, int(kSlabBytes / std::size_t(stride_)));
    }

    int rows() const { return rows_; }

    // Appends a row from the cells a source gives; texts are those of the
    // text columns in order, figures and dates those of the other columns.
    struct Cell {
        bool null = true;
        QString text;
        std::int64_t number = 0;  // figure or day number
    };
    void add(const std::vector<Cell>& cells) {
        qsizetype total = 0;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].format == CellFormat::Text && !cells[i].null) total += cells[i].text.size();
        std::uint32_t chunk = 0, start = 0;
        char16_t* out = reserveText(total, &chunk, &start);

        if (rows_ == 0) blocks_.push_back(newSlab(size_t(stride_) * kFirstBlockRows));
        else if (rows_ >= kFirstBlockRows && (rows_ - kFirstBlockRows) % rowsPerBlock_ == 0)
            blocks_.push_back(newSlab(size_t(stride_) * size_t(rowsPerBlock_)));
        unsigned char* r = record(rows_);
        std::memset(r, 0, size_t(stride_));
        std::memcpy(r, &chunk, 4);
        std::memcpy(r + 4, &start, 4);
        std::uint32_t end = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            const Cell& c = cells[i];
            if (c.null) r[8 + i / 8] |= static_cast<unsigned char>(1u << (i % 8));
            switch (s.format) {
            case CellFormat::Text:
                if (!c.null && !c.text.isEmpty()) {
                    std::memcpy(out + end, c.text.utf16(), size_t(c.text.size()) * 2);
                    end += std::uint32_t(c.text.size());
                }
                std::memcpy(r + s.offset, &end, 4);
                break;
            case CellFormat::Date: {
                const std::int32_t day = c.null ? 0 : std::int32_t(c.number);
                std::memcpy(r + s.offset, &day, 4);
                break;
            }
            default: std::memcpy(r + s.offset, &c.number, 8); break;
            }
        }
        ++rows_;
    }

    bool isNull(int row, int col) const { return (record(row)[8 + col / 8] >> (col % 8)) & 1u; }

    QString text(int row, int col) const {
        const unsigned char* r = record(row);
        const Slot& s = slots_[size_t(col)];
        std::uint32_t begin = 0, end = 0;
        if (s.previousText >= 0) std::memcpy(&begin, r + s.previousText, 4);
        std::memcpy(&end, r + s.offset, 4);
        std::uint32_t chunk = 0, start = 0;
        std::memcpy(&chunk, r, 4);
        std::memcpy(&start, r + 4, 4);
        if (end == begin) return QString();
        const char16_t* p = chunks_[chunk].data() + start + begin;
        return QString(reinterpret_cast<const QChar*>(p), qsizetype(end - begin));
    }

    std::int64_t number(int row, int col) const {
        const unsigned char* r = record(row);
        const Slot& s = slots_[size_t(col)];
        if (s.format == CellFormat::Date) {
            std::int32_t day = 0;
            std::memcpy(&day, r + s.offset, 4);
            return day;
        }
        std::int64_t v = 0;
        std::memcpy(&v, r + s.offset, 8);
        return v;
    }

    MemoryUse memoryUse() const {
        MemoryUse m;
        std::int64_t poolBytes = 0, used = 0;
        for (const Chunk& c : chunks_) {
            poolBytes += std::int64_t(c.capacity) * 2;
            used += std::int64_t(c.used) * 2;
        }
        m.textBytes = used;
        const std::int64_t blockRows =
            blocks_.empty() ? 0 : kFirstBlockRows + std::int64_t(blocks_.size() - 1) * rowsPerBlock_;
        m.recordBytes = blockRows * stride_ + (poolBytes - used) +
                        std::int64_t(blocks_.capacity() * sizeof(void*)) +
                        std::int64_t(chunks_.capacity() * sizeof(Chunk));
        return m;
    }

private:
    static constexpr std::uint32_t kChunkChars = std::uint32_t(kSlabBytes / sizeof(char16_t));  // a slab of texts
    static constexpr std::uint32_t kFirstChunkChars = 16384;
    static constexpr int kFirstBlockRows = 256;

    struct Slot {
        CellFormat format = CellFormat::Text;
        int offset = 0;
        int previousText = -1;  // the slot of the text column before, -1 for the first
    };
    struct Chunk {
        Slab slab;
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;
        char16_t* data() const { return reinterpret_cast<char16_t*>(slab.get()); }
    };

    static int slotSize(CellFormat f) {
        switch (f) {
        case CellFormat::Text:
        case CellFormat::Date: return 4;
        default: return 8;
        }
    }

    unsigned char* record(int row) {
        return const_cast<unsigned char*>(std::as_const(*this).record(row));
    }
    const unsigned char* record(int row) const {
        if (row < kFirstBlockRows) return blocks_.front().get() + size_t(row) * size_t(stride_);
        const int later = row - kFirstBlockRows;
        return blocks_[size_t(1 + later / rowsPerBlock_)].get() + size_t(later % rowsPerBlock_) * size_t(stride_);
    }

    // Room for a row's texts in one chunk; a row longer than a chunk gets
    // one of its own.
    char16_t* reserveText(qsizetype chars, std::uint32_t* chunk, std::uint32_t* start) {
        if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < std::uint64_t(chars)) {
            Chunk c;
            c.capacity = std::max<std::uint32_t>(chunks_.empty() ? kFirstChunkChars : kChunkChars, std::uint32_t(chars));
            c.slab = newSlab(size_t(c.capacity) * sizeof(char16_t));
            chunks_.push_back(std::move(c));
        }
        Chunk& c = chunks_.back();
        *chunk = std::uint32_t(chunks_.size() - 1);
        *start = c.used;
        c.used += std::uint32_t(chars);
        return c.data() + *start;
    }

    std::vector<Slot> slots_;
    int nullBytes_ = 0;
    int stride_ = 0;
    int rowsPerBlock_ = 1;
    int rows_ = 0;
    std::vector<Slab> blocks_;
    std::vector<Chunk> chunks_;
};

namespace {

// Rows become visible to views in batches, not one by one.
constexpr int kPublishRows = 16384;

std::int64_t figureOf(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QString) {
        // A figure summed on the server can come back as NUMERIC text.
        QString s = v.toString();
        const qsizetype dot = s.indexOf(u'.');
        if (dot >= 0) s.truncate(dot);
        return s.toLongLong();
    }
    return v.toLongLong();
}

QDate dateOf(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    // SQLite keeps a date as text; the general parser would cost more than
    // the rest of a row's cells.
    default: return isoDateOf(v.toString());
    }
}

// A whole number's digits into the cell's own text, whose buffer the next
// row's number reuses (a year or month column would otherwise allocate a
// text for every row).
template <class N>
void setDigits(QString& out, N n) {
    char digits[24];
    const qsizetype length = std::to_chars(digits, digits + sizeof digits, n).ptr - digits;
    out.resize(length);
    QChar* d = out.data();
    for (qsizetype i = 0; i < length; ++i) d[i] = QLatin1Char(digits[i]);
}

// A text column's value as the view shows it, into the cell's text.
void setText(const QVariant& v, QString& out) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: setDigits(out, v.toLongLong()); break;
    case QMetaType::UInt:
    case QMetaType::ULongLong: setDigits(out, v.toULongLong()); break;
    case QMetaType::QDate: out = v.toDate().toString(Qt::ISODate); break;
    default: out = v.toString(); break;
    }
}

}  // namespace

ResultRows::ResultRows(QObject* parent) : QAbstractTableModel(parent), store_(std::make_unique<Store>(columns_)) {}

ResultRows::~ResultRows() = default;

void ResultRows::setColumns(std::vector<ResultColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    store_ = std::make_unique<Store>(columns_);
    published_ = 0;
    incompleteReason_ = QString();
    endResetModel();
}

void ResultRows::clear() {
    beginResetModel();
    store_ = std::make_unique<Store>(columns_);
    published_ = 0;
    incompleteReason_ = QString();
    endResetModel();
}

void ResultRows::setRowColours(const std::array<std::optional<QColor>, 3>& colours) {
    colours_ = colours;
    if (published_ > 0) emit dataChanged(index(0, 0), index(published_ - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void ResultRows::markIncomplete(const QString& reason) {
    incompleteReason_ = reason.isNull() ? QStringLiteral("") : reason;
}

void ResultRows::publish() {
    const int stored = store_->rows();
    if (stored == published_) return;
    beginInsertRows({}, published_, stored - 1);
    published_ = stored;
    endInsertRows();
}

int ResultRows::appendSource(const db::Connection& c, const ResultSource& source) {
    const int before = store_->rows();
    struct Plan {
        ResultCell::Kind kind = ResultCell::Kind::Empty;
        int field = -1;
    };
    std::vector<Store::Cell> cells(columns_.size());
    std::vector<Plan> plan(columns_.size());
    try {
        db::Statement s(c, source.sql, db::Statement::Mode::Streaming);
        s.exec(source.values);
        for (size_t i = 0; i < columns_.size() && i < source.cells.size(); ++i) {
            const ResultCell& cell = source.cells[i];
            plan[i].kind = cell.kind;
            if (cell.kind == ResultCell::Kind::Field) plan[i].field = s.indexOf(cell.text);
            if (cell.kind == ResultCell::Kind::Fixed) {
                // A fixed text in a figure or date column reads like a stored one.
                Store::Cell& f = cells[i];
                const CellFormat format = columns_[i].format;
                if (format == CellFormat::Text) {
                    f.null = false;
                    f.text = cell.text;
                } else if (format == CellFormat::Date) {
                    const QDate d = QDate::fromString(cell.text, Qt::ISODate);
                    f.null = !d.isValid();
                    f.number = d.isValid() ? std::int64_t(d.toJulianDay()) : 0;
                } else {
                    const std::optional<Money> m = Money::parse(cell.text);
                    f.null = !m.has_value();
                    f.number = m ? m->raw() : 0;
                }
            }
        }
        while (s.next()) {
            for (size_t i = 0; i < plan.size(); ++i) {
                if (plan[i].kind != ResultCell::Kind::Field) continue;
                Store::Cell& cell = cells[i];
                const QVariant v = s.value(plan[i].field);
                cell.null = v.isNull();
                if (cell.null) continue;
                switch (columns_[i].format) {
                case CellFormat::Text: setText(v, cell.text); break;
                case CellFormat::Date: {
                    const QDate d = dateOf(v);
                    cell.null = !d.isValid();
                    cell.number = d.isValid() ? std::int64_t(d.toJulianDay()) : 0;
                    break;
                }
                default: cell.number = figureOf(v); break;
                }
            }
            store_->add(cells);
            if (store_->rows() - published_ >= kPublishRows) publish();
        }
    } catch (...) {
        publish();
        throw;
    }
    publish();
    return store_->rows() - before;
}

void ResultRows::appendRow(const std::vector<RowValue>& values) {
    std::vector<Store::Cell> cells(columns_.size());
    for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
        Store::Cell& cell = cells[i];
        const RowValue& v = values[i];
        switch (columns_[i].format) {
        case CellFormat::Text:
            if (const auto* t = std::get_if<QString>(&v)) {
                cell.null = false;
                cell.text = *t;
            }
            break;
        case CellFormat::Date:
            if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                cell.null = false;
                cell.number = d->toJulianDay();
            }
            break;
        default:
            if (const auto* m = std::get_if<Money>(&v)) {
                cell.null = false;
                cell.number = m->raw();
            }
            break;
        }
    }
    store_->add(cells);
    if (store_->rows() - published_ >= kPublishRows) publish();
}

ResultFill ResultRows::append(const db::Connection& c, const std::vector<ResultSource>& sources) {
    ResultFill f;
    for (size_t i = 0; i < sources.size(); ++i) {
        const int before = store_->rows();
        try {
            f.rowsAdded += appendSource(c, sources[i]);
        } catch (const db::DbError& e) {
            f.rowsAdded += store_->rows() - before;
            f.complete = false;
            f.failedSource = int(i);
            f.reason = e.userText();
            markIncomplete(f.reason);
            break;
        }
    }
    return f;
}

QString ResultRows::text(int row, int column) const {
    if (row < 0 || row >= published_ || column < 0 || column >= int(columns_.size())) return QString();
    if (store_->isNull(row, column)) return QString();
    switch (columns_[size_t(column)].format) {
    case CellFormat::Text: return store_->text(row, column);
    case CellFormat::Date: return QDate::fromJulianDay(store_->number(row, column)).toString(QStringLiteral("yyyy-MM-dd"));
    case CellFormat::Quantity: return formatQuantity(Money::fromRaw(store_->number(row, column)));
    case CellFormat::Price: return formatPrice(Money::fromRaw(store_->number(row, column)));
    case CellFormat::Amount: return formatAmount(Money::fromRaw(store_->number(row, column)));
    }
    return QString();
}

bool ResultRows::isNull(int row, int column) const {
    if (row < 0 || row >= published_ || column < 0 || column >= int(columns_.size())) return true;
    return store_->isNull(row, column);
}

ResultRows::MemoryUse ResultRows::memoryUse() const { return store_->memoryUse(); }

int ResultRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : published_; }

int ResultRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant ResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= published_ || index.column() >= int(columns_.size())) return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int((columns_[size_t(index.column())].alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const std::optional<QColor>& c = rowColour(index);
        return c ? QVariant(*c) : QVariant();
    }
    case Qt::ForegroundRole: {
        // The colour sets the text with it, so a dark skin's light text stays readable.
        const std::optional<QColor>& c = rowColour(index);
        return c ? QVariant(textColourOn(*c)) : QVariant();
    }
    default: return {};
    }
}

const std::optional<QColor>& ResultRows::rowColour(const QModelIndex& index) const {
    static const std::optional<QColor> none;
    if (index.column() < kFirstColouredColumn) return none;
    // Data row n (from 1): remainder 1 the first colour, 2 the second, 0 the third.
    const int n = index.row() + 1;
    return colours_[size_t(n % 3 == 0 ? 2 : n % 3 - 1)];
}

QVariant ResultRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
    if (role == Qt::DisplayRole) return columns_[size_t(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return int((columns_[size_t(section)].alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    return {};
}

}  // namespace vurn::platform
