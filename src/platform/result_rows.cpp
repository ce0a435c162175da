#include "platform/result_rows.h"

#include "base/money.h"
#include "db/streamed_read.h"
#include "platform/skins.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_map>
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

// Rows are fixed-size records in blocks, the texts as UTF-8 bytes in pool
// chunks (as the engines hand them over: a text is decoded only when its cell
// is shown); neither ever moves once written, so growing never copies what
// is there.
//
// A record: the pool chunk and the offset its texts start at (4 + 4 bytes),
// one NULL bit per column and one bit for a long row, then one slot per
// column: a text column the end of its text's bytes relative to the row's
// start (2 bytes), a figure its ten-thousandths (8 bytes), a date its day
// number (4 bytes). A row's texts rarely pass 64 kB (every stored text is
// bounded); the ends of a row whose texts do are kept beside the records.
// Every byte a record saves is a byte of memory the kernel need not hand
// over for each of a million rows.
class ResultRows::Store {
public:
    explicit Store(const std::vector<ResultColumn>& columns) {
        longBit_ = int(columns.size());
        nullBytes_ = (longBit_ + 1 + 7) / 8;
        int at = 8 + nullBytes_;
        int lastText = -1;
        int textColumns = 0;
        for (const ResultColumn& c : columns) {
            Slot s;
            s.format = c.format;
            s.offset = at;
            if (c.format == CellFormat::Text) {
                s.previousText = lastText;
                s.textIndex = textColumns++;
                lastText = at;
            }
            at += slotSize(c.format);
            slots_.push_back(s);
        }
        stride_ = at;
        rowsPerBlock_ = std::max(1, int(kSlabBytes / std::size_t(stride_)));
    }

    int rows() const { return rows_; }

    // Appends a row from the cells a source gives: a text column's UTF-8
    // bytes (which need last only through the call), a figure's or date's number.
    struct Cell {
        bool null = true;
        const char* text = nullptr;
        qsizetype size = 0;
        std::int64_t number = 0;  // figure or day number
    };
    void add(const std::vector<Cell>& cells) {
        qsizetype total = 0;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].format == CellFormat::Text && !cells[i].null) total += cells[i].size;
        std::uint32_t chunk = 0, start = 0;
        char* out = reserveText(total, &chunk, &start);

        if (rows_ == 0) blocks_.push_back(newSlab(size_t(stride_) * kFirstBlockRows));
        else if (rows_ >= kFirstBlockRows && (rows_ - kFirstBlockRows) % rowsPerBlock_ == 0)
            blocks_.push_back(newSlab(size_t(stride_) * size_t(rowsPerBlock_)));
        unsigned char* r = record(rows_);
        // Fresh slab memory is zero: only the NULL bits need setting.
        std::memcpy(r, &chunk, 4);
        std::memcpy(r + 4, &start, 4);
        std::vector<std::uint32_t>* longEnds = nullptr;
        if (total > kShortRowBytes) {
            r[8 + longBit_ / 8] |= static_cast<unsigned char>(1u << (longBit_ % 8));
            longEnds = &longRows_[rows_];
        }
        std::uint32_t end = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            const Cell& c = cells[i];
            if (c.null) r[8 + i / 8] |= static_cast<unsigned char>(1u << (i % 8));
            switch (s.format) {
            case CellFormat::Text:
                if (!c.null && c.size > 0) {
                    std::memcpy(out + end, c.text, size_t(c.size));
                    end += std::uint32_t(c.size);
                }
                if (longEnds) {
                    longEnds->push_back(end);
                } else {
                    const std::uint16_t shortEnd = std::uint16_t(end);
                    std::memcpy(r + s.offset, &shortEnd, 2);
                }
                break;
            case CellFormat::Date: {
                const std::int32_t day = c.null ? 0 : std::int32_t(c.number);
                std::memcpy(r + s.offset, &day, 4);
                break;
            }
            default: {
                const std::int64_t n = c.null ? 0 : c.number;
                std::memcpy(r + s.offset, &n, 8);
                break;
            }
            }
        }
        ++rows_;
    }

    bool isNull(int row, int col) const { return (record(row)[8 + col / 8] >> (col % 8)) & 1u; }

    QString text(int row, int col) const {
        const unsigned char* r = record(row);
        const Slot& s = slots_[size_t(col)];
        std::uint32_t begin = 0, end = 0;
        if ((r[8 + longBit_ / 8] >> (longBit_ % 8)) & 1u) {
            const std::vector<std::uint32_t>& ends = longRows_.at(row);
            if (s.textIndex > 0) begin = ends[size_t(s.textIndex - 1)];
            end = ends[size_t(s.textIndex)];
        } else {
            std::uint16_t b = 0, e = 0;
            if (s.previousText >= 0) std::memcpy(&b, r + s.previousText, 2);
            std::memcpy(&e, r + s.offset, 2);
            begin = b;
            end = e;
        }
        std::uint32_t chunk = 0, start = 0;
        std::memcpy(&chunk, r, 4);
        std::memcpy(&start, r + 4, 4);
        if (end == begin) return QString();
        return QString::fromUtf8(chunks_[chunk].data() + start + begin, qsizetype(end - begin));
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
            poolBytes += std::int64_t(c.capacity);
            used += std::int64_t(c.used);
        }
        m.textBytes = used;
        const std::int64_t blockRows =
            blocks_.empty() ? 0 : kFirstBlockRows + std::int64_t(blocks_.size() - 1) * rowsPerBlock_;
        std::int64_t longBytes = 0;
        for (const auto& [row, ends] : longRows_) longBytes += std::int64_t(ends.capacity() * sizeof(std::uint32_t));
        m.recordBytes = blockRows * stride_ + (poolBytes - used) + longBytes +
                        std::int64_t(blocks_.capacity() * sizeof(void*)) +
                        std::int64_t(chunks_.capacity() * sizeof(Chunk));
        return m;
    }

private:
    static constexpr std::uint32_t kChunkBytes = std::uint32_t(kSlabBytes);  // a slab of texts
    static constexpr std::uint32_t kFirstChunkBytes = 32768;
    static constexpr int kFirstBlockRows = 256;

    struct Slot {
        CellFormat format = CellFormat::Text;
        int offset = 0;
        int previousText = -1;  // the slot of the text column before, -1 for the first
        int textIndex = -1;     // among the text columns, from 0
    };
    struct Chunk {
        Slab slab;
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;
        char* data() const { return reinterpret_cast<char*>(slab.get()); }
    };

    static int slotSize(CellFormat f) {
        switch (f) {
        case CellFormat::Text: return 2;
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
    char* reserveText(qsizetype bytes, std::uint32_t* chunk, std::uint32_t* start) {
        if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < std::uint64_t(bytes)) {
            Chunk c;
            c.capacity = std::max<std::uint32_t>(chunks_.empty() ? kFirstChunkBytes : kChunkBytes, std::uint32_t(bytes));
            c.slab = newSlab(size_t(c.capacity));
            chunks_.push_back(std::move(c));
        }
        Chunk& c = chunks_.back();
        *chunk = std::uint32_t(chunks_.size() - 1);
        *start = c.used;
        c.used += std::uint32_t(bytes);
        return c.data() + *start;
    }

    static constexpr qsizetype kShortRowBytes = 0xffff;

    std::vector<Slot> slots_;
    int longBit_ = 0;
    // The ends of each long row's texts, by row.
    std::unordered_map<int, std::vector<std::uint32_t>> longRows_;
    int nullBytes_ = 0;
    int stride_ = 0;
    int rowsPerBlock_ = 1;
    int rows_ = 0;
    std::vector<Slab> blocks_;
    std::vector<Chunk> chunks_;
};

namespace result_read {

// Rows become visible to views in batches, not one by one.
constexpr int kPublishRows = 16384;

}  // namespace result_read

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
    // The cells of a row, and the bytes of the fixed texts they point into.
    std::vector<Store::Cell> cells(columns_.size());
    std::vector<QByteArray> fixed(columns_.size());
    for (size_t i = 0; i < columns_.size() && i < source.cells.size(); ++i) {
        const ResultCell& cell = source.cells[i];
        if (cell.kind != ResultCell::Kind::Fixed) continue;
        // A fixed text in a figure or date column reads like a stored one.
        Store::Cell& f = cells[i];
        const CellFormat format = columns_[i].format;
        if (format == CellFormat::Text) {
            fixed[i] = cell.text.toUtf8();
            f.null = false;
            f.text = fixed[i].constData();
            f.size = fixed[i].size();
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
    // Every row's fields straight from where the engine's client library
    // holds them: a text's bytes copied once, a number or date read in place.
    std::vector<db::StreamedRead::Column> read;
    std::vector<size_t> readInto;  // the layout's column of each field read
    for (size_t i = 0; i < columns_.size() && i < source.cells.size(); ++i) {
        if (source.cells[i].kind != ResultCell::Kind::Field) continue;
        const CellFormat format = columns_[i].format;
        using As = db::StreamedRead::As;
        read.push_back({source.cells[i].text, format == CellFormat::Text   ? As::Text
                                              : format == CellFormat::Date ? As::Date
                                                                           : As::Figure});
        readInto.push_back(i);
    }
    try {
        db::StreamedRead s(c, source.sql, std::move(read));
        s.exec(source.values);
        while (s.next()) {
            for (size_t k = 0; k < readInto.size(); ++k) {
                const db::StreamedRead::Field& f = s.field(int(k));
                Store::Cell& cell = cells[readInto[k]];
                cell.null = f.null;
                cell.text = f.text;
                cell.size = f.size;
                cell.number = f.number;
            }
            store_->add(cells);
            if (store_->rows() - published_ >= result_read::kPublishRows) publish();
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
    std::vector<QByteArray> texts(columns_.size());
    for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
        Store::Cell& cell = cells[i];
        const RowValue& v = values[i];
        switch (columns_[i].format) {
        case CellFormat::Text:
            if (const auto* t = std::get_if<QString>(&v)) {
                texts[i] = t->toUtf8();
                cell.null = false;
                cell.text = texts[i].constData();
                cell.size = texts[i].size();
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
    if (store_->rows() - published_ >= result_read::kPublishRows) publish();
}

void ResultRows::stopped(ResultFill& f, int source, int rowsKept, const QString& reason) {
    f.rowsAdded += rowsKept;
    f.complete = false;
    f.failedSource = source;
    f.reason = reason;
    markIncomplete(f.reason);
}

ResultFill ResultRows::append(const db::Connection& c, const std::vector<ResultSource>& sources) {
    ResultFill f;
    for (size_t i = 0; i < sources.size(); ++i) {
        const int before = store_->rows();
        try {
            f.rowsAdded += appendSource(c, sources[i]);
        } catch (const db::DbError& e) {
            stopped(f, int(i), store_->rows() - before, e.userText());
            break;
        } catch (const MoneyOverflow&) {
            // A figure the result cannot hold ends the fill as a failure does:
            // never a row with 0 or another figure in its place.
            stopped(f, int(i), store_->rows() - before, moneyOutOfRangeText());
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
