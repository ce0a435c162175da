#include "platform/report/report_layout.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <optional>

namespace vurn::platform::report {
namespace {

constexpr double kMmPerPt = 25.4 / 72.0;
constexpr double kCellPadding = 1.0;   // mm each side of a cell's text
constexpr double kHeaderGap = 2.0;     // mm between the page header and the table
constexpr double kPageNumberBand = 7.0;

bool isNameChar(QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_'; }

std::optional<Format> formatByName(const QString& n) {
    if (n == QLatin1String("amount")) return Format::Amount;
    if (n == QLatin1String("quantity")) return Format::Quantity;
    if (n == QLatin1String("price")) return Format::Price;
    if (n == QLatin1String("date")) return Format::Date;
    if (n == QLatin1String("integer")) return Format::Integer;
    if (n == QLatin1String("text")) return Format::Text;
    return std::nullopt;
}

// A rough width for centring rules under a title: a CJK character is one em,
// anything else about half.
double estimateWidth(const QString& text, double pt) {
    double ems = 0;
    for (QChar c : text) ems += c.unicode() >= 0x2E80 ? 1.0 : 0.55;
    return ems * pt * kMmPerPt;
}

QString columnText(const Column& c, const FieldValue& v) { return v.format(c.format, c.blankZero); }

// The renderer sets a text that is too wide smaller, down to this share of
// its size; beyond that it would have to cut it.
constexpr double kSmallestScale = 0.7;
// A text broken into lines is set at this share of its size, its lines this
// far apart (of that size).
constexpr double kWrappedScale = 0.8;
constexpr double kLineSpacing = 1.35;

// A text placed in a cell: its lines and its size.
struct FittedText {
    QString text;
    double pt = 0;
    int lines() const { return int(text.count(u'\n')) + 1; }
    // The height it needs, or the band's own when that is more.
    double height(double bandHeight) const {
        if (lines() == 1) return bandHeight;
        return std::max(bandHeight, lines() * pt * kMmPerPt * kLineSpacing + 2 * kCellPadding);
    }
};

// A text the renderer could not fit even at its smallest size is set smaller
// and broken into lines (by the estimated widths), so that a long remark or
// name prints whole and its row grows instead; any other text stays as it is.
FittedText fitText(const QString& text, double width, double pt) {
    if (width <= 0 || text.contains(u'\n') || estimateWidth(text, pt) * kSmallestScale <= width) return {text, pt};
    const double small = pt * kWrappedScale;
    QStringList lines;
    QString line;
    double used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ch += text.at(++i);
        const double w = estimateWidth(ch, small);
        if (!line.isEmpty() && used + w > width) {
            lines << line;
            line.clear();
            used = 0;
        }
        line += ch;
        used += w;
    }
    lines << line;
    return {lines.join(u'\n'), small};
}

// A text in a cell of a fixed height: broken into lines and set smaller
// until its lines fit the height, so it never spills out of its row.
FittedText fitTextInto(const QString& text, double width, double height, double pt) {
    constexpr double kSmallest = 1.0;  // pt; a text this small has lines of about 0.3 mm
    FittedText f = fitText(text, width, pt);
    while (f.lines() > 1 && f.height(0) > height + 1e-9 && pt > kSmallest) {
        pt *= 0.9;
        f = fitText(text, width, pt);
    }
    return f;
}

// The fields a template's totals print: summed columns and the two sides
// of a ratio. Other columns (a ledger's running balance) are never summed.
QStringList totalledFields(const std::vector<Column>& cols) {
    QStringList fields;
    for (const Column& c : cols) {
        if (c.total == TotalKind::Sum) fields << c.field;
        if (c.total == TotalKind::Ratio) fields << c.numerator << c.denominator;
    }
    fields.removeDuplicates();
    return fields;
}

// Sums of the totalled fields, for one group or the whole report. A sum may
// pass beyond the money range on its way; only a total that prints must fit.
struct Sums {
    QHash<QString, MoneySum> byField;
    void add(const QStringList& fields, const Record& r) {
        for (const QString& f : fields) byField[f] += r.value(f).figure();
    }
    QString text(const Column& c) const {
        switch (c.total) {
        case TotalKind::None: return QString();
        case TotalKind::Sum: return FieldValue::ofNumber(byField.value(c.field).total()).format(c.format);
        case TotalKind::Ratio: {
            const auto q = byField.value(c.numerator).total().dividedBy(byField.value(c.denominator).total());
            return FieldValue::ofNumber(q.value_or(Money())).format(c.format);
        }
        }
        return QString();
    }
};

class Layouter {
public:
    Layouter(const ReportTemplate& t, const ReportData& d, int pages) : t_(t), d_(d), pages_(pages) {
        const double W = t.pageWidth();
        const double contentLeft = t.margins.left;
        const double contentWidth = std::max(10.0, W - t.margins.left - t.margins.right);
        double sum = 0;
        for (const Column& c : t.columns) sum += c.width;
        const double scale = sum > contentWidth ? contentWidth / sum : 1.0;
        tableWidth_ = t.columns.empty() ? contentWidth : sum * scale;
        x0_ = contentLeft + (contentWidth - tableWidth_) / 2;
        double x = x0_;
        for (const Column& c : t.columns) {
            colX_.push_back(x);
            colW_.push_back(c.width * scale);
            x += c.width * scale;
        }
        bodyBottom_ = t.pageHeight() - t.margins.bottom - (t.pageNumber.isEmpty() ? 0 : kPageNumberBand);
    }

    Document run() {
        doc_.title = expand(t_.title);
        doc_.paper = t_.paper;
        doc_.orientation = t_.orientation;
        doc_.pageSize = QSizeF(t_.pageWidth(), t_.pageHeight());
        newPage(true);

        const int n = int(d_.rows.size());
        std::vector<Sums> groupSums(t_.groups.size());
        std::vector<QString> groupKeys(t_.groups.size());
        std::vector<int> groupFirst(t_.groups.size(), 0);
        Sums total;
        const QStringList totalled = totalledFields(t_.columns);
        for (int i = 0; i < n; ++i) {
            const Record& r = d_.rows[size_t(i)];
            // The outermost level whose value changed closes every inner group.
            int changed = -1;
            for (size_t g = 0; g < t_.groups.size(); ++g) {
                const QString key = r.value(t_.groups[g].field).format(Format::Text);
                if (i == 0 || key != groupKeys[g]) {
                    changed = int(g);
                    break;
                }
            }
            if (changed >= 0) {
                if (i > 0)
                    for (int g = int(t_.groups.size()) - 1; g >= changed; --g)
                        groupFooter(size_t(g), groupSums[size_t(g)], groupFirst[size_t(g)]);
                for (size_t g = size_t(changed); g < t_.groups.size(); ++g) {
                    groupKeys[g] = r.value(t_.groups[g].field).format(Format::Text);
                    groupSums[g] = Sums();
                    groupFirst[g] = i;
                    groupHeader(g, r);
                }
            }
            dataRow(i, &r);
            for (Sums& s : groupSums) s.add(totalled, r);
            total.add(totalled, r);
        }
        if (n > 0)
            for (int g = int(t_.groups.size()) - 1; g >= 0; --g)
                groupFooter(size_t(g), groupSums[size_t(g)], groupFirst[size_t(g)]);
        for (int i = n; i < t_.minRows; ++i) dataRow(-1, nullptr);
        if (t_.totals) totalRow(Role::Total, expand(t_.totalCaption), total);
        footer();
        pageNumbers();
        return std::move(doc_);
    }

private:
    QString expand(const QString& text, const Record* row = nullptr) const {
        return expandText(text, t_, d_, row, int(doc_.pages.size()), pages_);
    }

    Page& page() { return doc_.pages.back(); }

    void text(Role role, const QRectF& r, const QString& s, double size, bool bold, Align a,
              const QString& field = QString(), int row = -1) {
        PageItem i;
        i.kind = PageItem::Kind::Text;
        i.role = role;
        i.rect = r;
        i.text = s;
        i.fontSize = size;
        i.bold = bold;
        i.align = a;
        i.field = field;
        i.row = row;
        page().items.push_back(i);
    }
    void box(const QRectF& r, double pen = 0.2) {
        PageItem i;
        i.kind = PageItem::Kind::Box;
        i.role = Role::Rule;
        i.rect = r;
        i.penWidth = pen;
        page().items.push_back(i);
    }
    void line(Role role, QPointF a, QPointF b, double pen) {
        PageItem i;
        i.kind = PageItem::Kind::Line;
        i.role = role;
        i.rect = QRectF(a, b);
        i.penWidth = pen;
        page().items.push_back(i);
    }

    void newPage(bool withHeading) {
        doc_.pages.emplace_back();
        y_ = t_.margins.top;
        fresh_ = true;
        pageHeader();
        if (withHeading) tableHeading();
        // A page of a fixed number of lines shares what the heading leaves.
        rowsOnPage_ = 0;
        if (t_.rowsPerPage > 0) fixedRowHeight_ = std::max(1.0, (bodyBottom_ - y_) / t_.rowsPerPage);
    }

    void pageHeader() {
        if (!t_.title.isEmpty()) {
            const QString s = expand(t_.title);
            const double h = t_.titleSize * kMmPerPt * 1.6;
            text(Role::Title, QRectF(x0_, y_, tableWidth_, h), s, t_.titleSize, true, Align::Center);
            y_ += h;
            if (t_.titleDoubleUnderline) {
                const double w = std::min(tableWidth_, estimateWidth(s, t_.titleSize) + 8);
                const double left = x0_ + (tableWidth_ - w) / 2;
                line(Role::TitleRule, QPointF(left, y_ - 1.2), QPointF(left + w, y_ - 1.2), 0.3);
                line(Role::TitleRule, QPointF(left, y_ - 0.4), QPointF(left + w, y_ - 0.4), 0.3);
            }
            y_ += 1;
        }
        for (const auto& [s, size] : t_.subtitles) {
            const double h = size * kMmPerPt * 1.6;
            text(Role::Subtitle, QRectF(x0_, y_, tableWidth_, h), expand(s), size, false, Align::Center);
            y_ += h;
        }
        for (const HeadRow& row : t_.head) fieldRow(Role::Head, row);
        y_ += kHeaderGap;
    }

    // A row of labelled fields: their widths, their texts (broken into lines
    // where they would not fit) and the row's height.
    struct FieldRowLayout {
        std::vector<double> widths;
        std::vector<FittedText> texts;
        double height = 0;
    };
    FieldRowLayout layoutFieldRow(const HeadRow& row) const {
        double fixed = 0;
        int shared = 0;
        for (const HeadField& f : row) {
            if (f.width > 0) fixed += f.width;
            else ++shared;
        }
        const double share = shared ? std::max(0.0, tableWidth_ - fixed) / shared : 0;
        const double pt = t_.fontSize + 0.5;
        FieldRowLayout l;
        l.height = t_.headRowHeight;
        for (const HeadField& f : row) {
            QString s = expand(f.text);
            if (!f.label.isEmpty()) s = expand(f.label) + u'：' + s;
            l.widths.push_back(f.width > 0 ? f.width : share);
            l.texts.push_back(fitText(s, l.widths.back(), pt));
            l.height = std::max(l.height, l.texts.back().height(t_.headRowHeight));
        }
        return l;
    }

    void fieldRow(Role role, const HeadRow& row) {
        const FieldRowLayout l = layoutFieldRow(row);
        double x = x0_;
        for (size_t i = 0; i < row.size(); ++i) {
            text(role, QRectF(x, y_, l.widths[i], l.height), l.texts[i].text, l.texts[i].pt, row[i].bold, row[i].align);
            x += l.widths[i];
        }
        y_ += l.height;
    }

    void headingCell(double x, double y, double w, double h, const FittedText& caption) {
        const QRectF r(x, y, w, h);
        box(r, 0.3);
        text(Role::Heading, r.adjusted(kCellPadding, 0, -kCellPadding, 0), caption.text, caption.pt, true, Align::Center);
    }

    // A heading's caption, its {NAME}s filled, and broken into lines when it
    // would not fit its width, so that a long caption prints whole.
    struct HeadingText {
        FittedText fitted;
        bool wrapped = false;  // broken here: its cell grows to hold it
        // The height its cell needs, or the given one when that is more.
        double height(double given) const { return wrapped ? fitted.height(given) : given; }
    };
    HeadingText heading(const QString& caption, double width) const {
        const QString s = expand(caption);
        HeadingText t{fitText(s, width - 2 * kCellPadding, t_.fontSize), false};
        t.wrapped = t.fitted.text != s;
        return t;
    }

    void tableHeading() {
        if (t_.columns.empty()) return;
        const double h = t_.headingHeight;
        std::vector<HeadingText> captions;
        for (size_t c = 0; c < t_.columns.size(); ++c) captions.push_back(heading(t_.columns[c].caption, colW_[c]));
        if (t_.bands.empty()) {
            double height = h;
            for (const HeadingText& f : captions) height = std::max(height, f.height(h));
            for (size_t c = 0; c < t_.columns.size(); ++c) headingCell(colX_[c], y_, colW_[c], height, captions[c].fitted);
            y_ += height;
            return;
        }
        // Two rows: a band over its columns' captions; other captions take
        // both rows. Each row grows to its tallest wrapped caption.
        struct Span {
            size_t first, last;
            HeadingText caption;
        };
        std::vector<Span> spans;
        std::vector<bool> inBand(t_.columns.size(), false);
        size_t c = 0;
        for (const HeadingBand& b : t_.bands) {
            while (c < t_.columns.size() && t_.columns[c].field != b.firstField) ++c;
            if (c >= t_.columns.size()) break;
            const size_t first = c;
            while (c < t_.columns.size() && t_.columns[c].field != b.lastField) ++c;
            const size_t last = std::min(c, t_.columns.size() - 1);
            spans.push_back({first, last, heading(b.caption, colX_[last] + colW_[last] - colX_[first])});
            for (size_t i = first; i <= last; ++i) inBand[i] = true;
            c = last + 1;
        }
        double top = h, bottom = h, whole = 2 * h;
        for (const Span& s : spans) top = std::max(top, s.caption.height(h));
        for (size_t i = 0; i < t_.columns.size(); ++i) {
            if (inBand[i]) bottom = std::max(bottom, captions[i].height(h));
            else whole = std::max(whole, captions[i].height(2 * h));
        }
        bottom = std::max(bottom, whole - top);
        // Left to right: the columns before a band, the band over its columns.
        c = 0;
        auto outside = [&](size_t until) {
            for (; c < until; ++c)
                if (!inBand[c]) headingCell(colX_[c], y_, colW_[c], top + bottom, captions[c].fitted);
        };
        for (const Span& s : spans) {
            outside(s.first);
            headingCell(colX_[s.first], y_, colX_[s.last] + colW_[s.last] - colX_[s.first], top, s.caption.fitted);
            for (size_t i = s.first; i <= s.last; ++i)
                headingCell(colX_[i], y_ + top, colW_[i], bottom, captions[i].fitted);
            c = s.last + 1;
        }
        outside(t_.columns.size());
        y_ += top + bottom;
    }

    // Makes room for a band of the given height, starting a page when needed.
    // A band on a fresh page is placed whatever its height, so nothing loops.
    void room(double h, bool withHeading = true) {
        if (!fresh_ && y_ + h > bodyBottom_ + 1e-6) newPage(withHeading);
        fresh_ = false;
    }

    void dataRow(int index, const Record* r) {
        const bool fixedRows = t_.rowsPerPage > 0;
        if (fixedRows) {
            if (rowsOnPage_ >= t_.rowsPerPage) newPage(true);
            fresh_ = false;
            ++rowsOnPage_;
        }
        std::vector<FittedText> values(t_.columns.size(), FittedText{QString(), t_.fontSize});
        double height = fixedRows ? fixedRowHeight_ : t_.rowHeight;
        for (size_t c = 0; c < t_.columns.size() && r; ++c) {
            const Column& col = t_.columns[c];
            const QString value =
                col.field == QLatin1String("_ROW") ? QString::number(index + 1) : columnText(col, r->value(col.field));
            const double width = colW_[c] - 2 * kCellPadding;
            if (fixedRows) {
                values[c] = fitTextInto(value, width, height, t_.fontSize);
            } else {
                values[c] = fitText(value, width, t_.fontSize);
                height = std::max(height, values[c].height(t_.rowHeight));
            }
        }
        if (!fixedRows) room(height);
        for (size_t c = 0; c < t_.columns.size(); ++c) {
            const Column& col = t_.columns[c];
            const QRectF cell(colX_[c], y_, colW_[c], height);
            box(cell);
            text(Role::Cell, cell.adjusted(kCellPadding, 0, -kCellPadding, 0), values[c].text, values[c].pt, false,
                 col.align, col.field, index);
        }
        y_ += height;
    }

    void groupHeader(size_t g, const Record& first) {
        if (t_.groups[g].header.isEmpty()) return;
        // Kept with the group's first row: never alone at the foot of a page.
        room(2 * t_.rowHeight);
        const QRectF r(x0_, y_, tableWidth_, t_.rowHeight);
        box(r);
        text(Role::GroupHeader, r.adjusted(kCellPadding, 0, -kCellPadding, 0), expand(t_.groups[g].header, &first),
             t_.fontSize, true, Align::Left);
        y_ += t_.rowHeight;
    }

    // The caption may name the group's fields ("{MC} 小计"), read from its first row.
    void groupFooter(size_t g, const Sums& s, int firstRow) {
        if (t_.groups[g].footer.isEmpty()) return;
        totalRow(Role::GroupTotal, expand(t_.groups[g].footer, &d_.rows[size_t(firstRow)]), s);
    }

    // The caption spans the columns before the first total; the totals stand
    // under their columns.
    void totalRow(Role role, const QString& caption, const Sums& s) {
        room(t_.rowHeight);
        size_t first = 0;
        while (first < t_.columns.size() && t_.columns[first].total == TotalKind::None) ++first;
        if (first == 0 && !caption.isEmpty()) first = std::min<size_t>(1, t_.columns.size());
        if (first > 0) {
            const QRectF r(colX_[0], y_, colX_[first - 1] + colW_[first - 1] - colX_[0], t_.rowHeight);
            box(r);
            text(role, r.adjusted(kCellPadding, 0, -kCellPadding, 0), caption, t_.fontSize, true, Align::Center);
        }
        for (size_t c = first; c < t_.columns.size(); ++c) {
            const Column& col = t_.columns[c];
            const QRectF r(colX_[c], y_, colW_[c], t_.rowHeight);
            box(r);
            if (col.total != TotalKind::None)
                text(role, r.adjusted(kCellPadding, 0, -kCellPadding, 0), s.text(col), t_.fontSize, true, col.align,
                     col.field);
        }
        y_ += t_.rowHeight;
    }

    void footer() {
        if (t_.footer.empty()) return;
        double h = kHeaderGap;
        for (const HeadRow& row : t_.footer) h += layoutFieldRow(row).height;
        room(h, false);
        y_ += kHeaderGap;
        for (const HeadRow& row : t_.footer) fieldRow(Role::Footer, row);
    }

    void pageNumbers() {
        if (t_.pageNumber.isEmpty()) return;
        const double y = t_.pageHeight() - t_.margins.bottom - kPageNumberBand + 1;
        for (size_t p = 0; p < doc_.pages.size(); ++p) {
            PageItem i;
            i.kind = PageItem::Kind::Text;
            i.role = Role::PageNumber;
            i.rect = QRectF(x0_, y, tableWidth_, kPageNumberBand - 1);
            i.text = expandText(t_.pageNumber, t_, d_, nullptr, int(p) + 1, pages_);
            i.fontSize = t_.fontSize;
            i.align = Align::Center;
            doc_.pages[p].items.push_back(i);
        }
    }

    const ReportTemplate& t_;
    const ReportData& d_;
    int pages_;
    Document doc_;
    double x0_ = 0, tableWidth_ = 0, bodyBottom_ = 0, y_ = 0;
    bool fresh_ = true;
    int rowsOnPage_ = 0;          // data rows on a page of a fixed number of lines
    double fixedRowHeight_ = 0;   // their height
    std::vector<double> colX_, colW_;
};

}  // namespace

QString expandText(const QString& text, const ReportTemplate& t, const ReportData& data, const Record* row, int page,
                   int pages) {
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        const int close = text.indexOf(u'}', i + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        const QString inner = text.mid(i + 1, close - i - 1);
        QString name = inner.section(u':', 0, 0).trimmed().toUpper();
        const QString fmtName = inner.contains(u':') ? inner.section(u':', 1).trimmed().toLower() : QString();
        const std::optional<Format> fmt = fmtName.isEmpty() ? std::optional<Format>() : formatByName(fmtName);
        bool valid = !name.isEmpty() && (fmtName.isEmpty() || fmt.has_value());
        for (QChar n : name) valid = valid && isNameChar(n);
        if (!valid) {
            out += u'{';
            ++i;
            continue;
        }
        const Format f = fmt.value_or(Format::Text);
        QString value;
        if (name == QLatin1String("PAGE")) {
            value = QString::number(page);
        } else if (name == QLatin1String("PAGES")) {
            value = QString::number(pages);
        } else if (name == QLatin1String("ROWS")) {
            value = QString::number(data.rows.size());
        } else if (name == QLatin1String("TODAY")) {
            value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        } else if (row && row->has(name)) {
            value = row->value(name).format(f);
        } else {
            bool found = false;
            for (auto it = data.formulas.begin(); it != data.formulas.end(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                    value = it.value();
                    found = true;
                    break;
                }
            if (!found) {
                const auto def = t.formulas.find(name);
                if (def != t.formulas.end()) {
                    value = def->second;
                    found = true;
                }
            }
            if (!found && data.head.has(name)) value = data.head.value(name).format(f);
        }
        out += value;
        i = close + 1;
    }
    return out;
}

Document layoutReport(const ReportTemplate& t, const ReportData& data) {
    // The first pass counts the pages, so "共 m 页" is known on page 1.
    const int pages = Layouter(t, data, 0).run().pageCount();
    return Layouter(t, data, pages).run();
}

}  // namespace vurn::platform::report
