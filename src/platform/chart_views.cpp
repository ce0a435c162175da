#include "platform/chart_views.h"

#include "platform/text_fit.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vurn::platform {

namespace {

// A name shows on the lines the legend gives it, never on those it was
// typed with.
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

// A name broken into the lines of its legend row, and the height the row
// gives them.
struct WrappedName {
    QString text;
    int height = 0;
};

// The text broken into lines of at most `width` pixels, at a word boundary
// where there is one, otherwise between any two characters. Each line is as
// tall as the fonts its glyphs come from (a symbol the font lacks, or every
// Chinese character where it has none, is drawn in another), and a list
// draws a line only where one more as tall finds room under it, else it cuts
// the line with "…": the row gives every line the tallest line's height.
WrappedName wrapped(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qreal tallest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        QString piece = text.mid(line.textStart(), line.textLength());
        while (piece.endsWith(u' ')) piece.chop(1);
        lines << piece;
        tallest = std::max(tallest, line.height());
    }
    layout.endLayout();
    return {lines.join(u'\n'), int(std::ceil(tallest)) * int(lines.size())};
}

double toDouble(Money m) { return double(m.raw()) / double(Money::kScale); }

QChartView* newView(QWidget* parent) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}  // namespace

QColor chartColour(int index) {
    static const QColor colours[] = {QColor(0x3b, 0x6e, 0xc4), QColor(0xe0, 0x7b, 0x39), QColor(0x4c, 0xa8, 0x5a),
                                     QColor(0xc9, 0x3c, 0x3c), QColor(0x8a, 0x5c, 0xc2), QColor(0x2f, 0xa6, 0xa6),
                                     QColor(0xd4, 0xb1, 0x2a), QColor(0x7f, 0x7f, 0x7f), QColor(0xd9, 0x6c, 0xb4),
                                     QColor(0x6b, 0x8e, 0x23)};
    const int n = int(std::size(colours));
    return colours[((index % n) + n) % n];
}

PieChartView::PieChartView(QWidget* parent)
    : QWidget(parent), view_(newView(this)), legend_(new QTreeWidget(this)), notes_(new QLabel(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(view_, 1);
    row->addWidget(legend_);
    box->addLayout(row, 1);
    box->addWidget(notes_);
    notes_->setAlignment(Qt::AlignCenter);
    notes_->setWordWrap(true);
    // The chart's own legend and slice labels cut long names in the fixed
    // window; the list beside the pie shows them whole.
    view_->chart()->legend()->hide();
    legend_->setObjectName(QStringLiteral("Legend"));
    legend_->setColumnCount(2);
    legend_->setHeaderHidden(true);
    legend_->setRootIsDecorated(false);
    legend_->setSelectionMode(QAbstractItemView::NoSelection);
    legend_->setFocusPolicy(Qt::NoFocus);
    legend_->setTextElideMode(Qt::ElideNone);
    legend_->header()->setStretchLastSection(false);
    legend_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legend_->setUniformRowHeights(false);
    setData(ChartData{});
}

void PieChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLegend();
}

// The legend takes the width its lines need, up to about half the view; a
// longer name wraps onto more lines of its row, so every name and its share
// are in sight without scrolling sideways.
void PieChartView::fitLegend() {
    legend_->setVisible(!layout_.noData());
    if (layout_.noData()) return;
    legend_->ensurePolished();
    const QFontMetrics fm = legend_->fontMetrics();
    // The view's own margin on each side of a text, and a little more, so no
    // skin's padding cuts a name.
    const int margin = 2 * (legend_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend_) + 1) + 8;
    const int frame = 2 * legend_->frameWidth();
    const int scrollBar = legend_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, legend_);
    for (int i = 0; i < legend_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = legend_->topLevelItem(i);
        line->setText(1, line->data(1, Qt::UserRole).toString());
        line->setData(1, Qt::SizeHintRole, QVariant());
    }
    legend_->resizeColumnToContents(0);
    const int share = legend_->columnWidth(0) + 8;
    int widest = 0;
    for (const PieSlice& s : layout_.slices) widest = std::max(widest, textAdvance(fm, oneLine(s.label)));
    const int most = width() * 11 / 20 - frame - share;
    // Twice at the most: wrapped names may make the rows taller than the
    // view, and the scroll bar then takes its width from the names.
    for (int bar : {0, scrollBar}) {
        const int name = std::max(4 * fm.horizontalAdvance(QChar(0x6750)), std::min(widest + margin, most - bar));
        for (int i = 0; i < legend_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* line = legend_->topLevelItem(i);
            const WrappedName shown = wrapped(legend_->font(), oneLine(line->data(1, Qt::UserRole).toString()), name - margin);
            line->setText(1, shown.text);
            line->setData(1, Qt::SizeHintRole, QSize(name, shown.height));
        }
        legend_->setColumnWidth(0, share);
        legend_->setColumnWidth(1, name);
        int rowsHeight = 0;
        for (int i = 0; i < legend_->topLevelItemCount(); ++i)
            rowsHeight += legend_->sizeHintForIndex(legend_->model()->index(i, 1)).height();
        const bool scrolls = rowsHeight + frame > legend_->height();
        legend_->setFixedWidth(frame + share + name + (scrolls ? scrollBar : 0));
        if (!scrolls || bar) break;
    }
}

QString PieChartView::noteText() const { return notes_->text(); }

void PieChartView::setData(const ChartData& data) {
    data_ = data;
    layout_ = layOutPie(data_, 0);
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries;
    legend_->clear();
    for (const PieSlice& s : layout_.slices) {
        QPieSlice* slice = series->append(s.label + QStringLiteral(" ") + s.shareText, toDouble(s.value));
        slice->setColor(chartColour(s.column));
        QPixmap swatch(10, 10);
        swatch.fill(chartColour(s.column));
        // The share beside the colour first: a long name that scrolls never takes it out of sight.
        auto* line = new QTreeWidgetItem(legend_, {s.shareText, s.label});
        line->setData(1, Qt::UserRole, s.label);  // whole: the text shown is wrapped to the legend's width
        line->setIcon(0, QIcon(swatch));
        line->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    series->setPieSize(0.8);
    chart->addSeries(series);
    fitLegend();
    QStringList notes;
    if (layout_.noData()) notes << noDataText();
    for (const QString& n : layout_.negativeNotes) notes << n;
    notes_->setText(notes.join(QStringLiteral("    ")));
}

LineChartView::LineChartView(QWidget* parent) : QWidget(parent), view_(newView(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_);
    setData(ChartData{});
}

void LineChartView::setData(const ChartData& data) {
    data_ = data;
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QBarCategoryAxis;
    QStringList categories;
    for (int r = 0; r < data_.rowCount(); ++r) categories << data_.rowLabel(r);
    x->append(categories);
    auto* y = new QValueAxis;
    double low = 0, high = 0;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int c = 0; c < data_.columnCount(); ++c) {
        auto* line = new QLineSeries;
        line->setName(data_.columnLabel(c));
        line->setColor(chartColour(c));
        QPen pen = line->pen();
        pen.setWidth(2);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (int r = 0; r < data_.rowCount(); ++r) {
            const double v = toDouble(data_.value(r, c));
            low = std::min(low, v);
            high = std::max(high, v);
            line->append(r, v);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    if (high <= low) high = low + 1;
    y->setRange(low, high);
    y->applyNiceNumbers();
}

}  // namespace vurn::platform
