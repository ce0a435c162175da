#include "platform/list_view.h"

#include "platform/geometry.h"

#include <QHeaderView>

namespace vurn::platform {

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::columnClicked);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { emit lineClicked(numberOf(it)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* it) { emit lineDoubleClicked(numberOf(it)); });
}

int ListView::addColumn(const QString& heading, int widthTwips, Qt::Alignment alignment, int headerPicture) {
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(column, heading);
    h->setTextAlignment(column, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    widths_.append(0);
    alignments_.append(alignment & Qt::AlignHorizontal_Mask);
    headerPictures_.append(headerPicture);
    if (headerPicture > 0) h->setIcon(column, headerIcons_.at(headerPicture));
    setColumnWidthTwips(column, widthTwips);
    return column;
}

void ListView::setColumnWidthTwips(int column, int value) {
    if (column < 0 || column >= widths_.size()) return;
    widths_[column] = qMax(0, value);
    if (widths_[column] == 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        setColumnWidth(column, twips(widths_[column]));
    }
}

int ListView::columnWidthTwips(int column) const { return widths_.value(column, 0); }

Qt::Alignment ListView::columnAlignment(int column) const { return alignments_.value(column, Qt::AlignLeft); }

void ListView::setHeaderIcons(const ImageList& icons) {
    headerIcons_ = icons;
    for (int c = 0; c < headerPictures_.size(); ++c)
        if (headerPictures_[c] > 0) headerItem()->setIcon(c, headerIcons_.at(headerPictures_[c]));
}

int ListView::addLine(const QString& text, int smallIcon) {
    auto* it = new QTreeWidgetItem;
    it->setText(0, text);
    for (int c = 0; c < columnCount(); ++c) it->setTextAlignment(c, columnAlignment(c) | Qt::AlignVCenter);
    if (smallIcon > 0) it->setIcon(0, smallIcons_.at(smallIcon));
    addTopLevelItem(it);
    return topLevelItemCount();
}

QString ListView::text(int number, int column) const {
    const QTreeWidgetItem* it = line(number);
    return it && column >= 0 && column < columnCount() ? it->text(column) : QString();
}

void ListView::setText(int number, int column, const QString& text) {
    QTreeWidgetItem* it = line(number);
    if (!it || column < 0 || column >= columnCount()) return;
    it->setText(column, text);
}

void ListView::setSmallIcon(int number, int smallIcon) {
    if (QTreeWidgetItem* it = line(number)) it->setIcon(0, smallIcon > 0 ? smallIcons_.at(smallIcon) : QIcon());
}

void ListView::setRecordId(int number, qint64 id) {
    if (QTreeWidgetItem* it = line(number)) it->setData(0, IdRole, id);
}

qint64 ListView::recordId(int number) const {
    const QTreeWidgetItem* it = line(number);
    return it ? it->data(0, IdRole).toLongLong() : 0;
}

int ListView::selectedLine() const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) return i + 1;
    return 0;
}

QList<int> ListView::selectedLines() const {
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) out.append(i + 1);
    return out;
}

bool ListView::isLineSelected(int number) const {
    const QTreeWidgetItem* it = line(number);
    return it && it->isSelected();
}

void ListView::selectLine(int number, bool selected) {
    QTreeWidgetItem* it = line(number);
    if (!it) return;
    if (selected && selectionMode() == QAbstractItemView::SingleSelection) {
        setCurrentItem(it);
    }
    it->setSelected(selected);
}

int ListView::lineAt(const QPoint& viewportPoint) const { return numberOf(itemAt(viewportPoint)); }

void ListView::sortByText(int column, Qt::SortOrder order) {
    if (column >= 0 && column < columnCount()) sortItems(column, order);
}

}  // namespace vurn::platform
