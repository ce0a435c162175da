/*
 * Keeps a tree of bands, child bands and tools and draws it as widgets. Most setters change the
 * tree and then call refresh(), which drops every widget and builds the view anew unless a Freeze
 * is held. The bar owns the tools and the child bands hold plain pointers to them. buttons_ and
 * area_ point into the present view only, and fitTools() uses them to choose the size and style of
 * the buttons for the height at hand.
 */
#include "platform/shortcut_bar.h"

#include <algorithm>

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vurn::platform {

void ShortcutChildBand::setCaption(const QString& caption) {
    caption_ = caption;
    bar_->refresh();
}

void ShortcutChildBand::insertTool(int position, ShortcutTool* tool) {
    // A position equal to the size is still valid for insert() and appends; only larger or
    // negative ones need the other branch.
    if (position < 0 || position > tools_.size())
        tools_.append(tool);
    else
        tools_.insert(position, tool);
    bar_->refresh();
}

void ShortcutBand::setCaption(const QString& caption) {
    caption_ = caption;
    bar_->refresh();
}

ShortcutChildBand& ShortcutBand::addChildBand(const QString& name) {
    // The vector holds pointers, so the returned reference stays valid when more child bands are
    // added. The new child band shows only its header until it is made current.
    children_.push_back(std::unique_ptr<ShortcutChildBand>(new ShortcutChildBand(bar_, name)));
    bar_->refresh();
    return *children_.back();
}

ShortcutChildBand* ShortcutBand::childBand(const QString& name) const {
    // With duplicate names the first one added is found.
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

void ShortcutBand::setCurrentChildBand(const QString& name) {
    // An unknown name leaves no current child band, so the band then shows headers without tools.
    current_ = childBand(name);
    bar_->refresh();
}

void ShortcutBand::setChildBandColors(const QColor& background, const QColor& text) {
    childBackground_ = background;
    childText_ = text;
    bar_->refresh();
}

void SetBandFlags(qint32 mask, ShortcutBand& band) {
    const qint32 w = band.flags();
    band.setFlags(w | mask);
}

void ClearBandFlags(qint32 mask, ShortcutBand& band) {
    const qint32 w = band.flags();
    // The other bits stay: flags 3 with mask 1 become 2. Unlike the setters above, changing flags
    // does not redraw.
    band.setFlags(w & ~mask);
}

ShortcutBar::ShortcutBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

ShortcutBar::~ShortcutBar() = default;

ShortcutTool& ShortcutBar::addTool(int id, const QString& name) {
    // No refresh here, since a tool is not shown until a child band takes it.
    auto t = std::make_unique<ShortcutTool>();
    t->id = id;
    t->name = name;
    tools_.push_back(std::move(t));
    return *tools_.back();
}

ShortcutBand& ShortcutBar::addBand(const QString& name) {
    bands_.push_back(std::unique_ptr<ShortcutBand>(new ShortcutBand(this, name)));
    refresh();
    return *bands_.back();
}

ShortcutBand* ShortcutBar::band(const QString& name) const {
    for (const auto& b : bands_)
        if (b->name() == name) return b.get();
    return nullptr;
}

void ShortcutBar::clear() {
    // The widgets go first because their click handlers hold pointers to the bands and tools freed
    // next. marked_ stays, so a later tool with the same caption comes up checked.
    clearView();
    bands_.clear();
    tools_.clear();
}

QList<QToolButton*> ShortcutBar::toolButtons() const { return buttons_; }

QToolButton* ShortcutBar::toolButton(const QString& caption) const {
    for (QToolButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void ShortcutBar::markTool(const QString& caption) {
    // Kept even when no button has this caption now, so that refresh() can check the tool once its
    // child band opens.
    marked_ = caption;
    QToolButton* mark = toolButton(caption);
    // A checkable button toggles itself on a click; setting every button again keeps the marked
    // one checked when it is clicked twice.
    for (QToolButton* b : buttons_) b->setChecked(b == mark);
}

void ShortcutBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTools();
}

void ShortcutBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitTools();
}

void ShortcutBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Both changes alter the size hints on which the fit rests.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) fitTools();
}

void ShortcutBar::fitTools() {
    // Without a current child band there is no area to fit.
    if (!area_ || !area_->widget() || buttons_.isEmpty() || height() <= 0) return;
    // The area gets what the captions, the layout's margins and spacing
    // and its own frame leave.
    int others = 0;
    int shown = 0;
    for (int i = 0; i < layout_->count(); ++i) {
        QLayoutItem* item = layout_->itemAt(i);
        // Items of hidden widgets count as empty and take neither height nor spacing.
        if (item->isEmpty()) continue;
        ++shown;
        if (item->widget() != area_) others += item->sizeHint().height();
    }
    const QMargins m = layout_->contentsMargins();
    others += m.top() + m.bottom() + std::max(0, shown - 1) * std::max(0, layout_->spacing()) + 2 * area_->frameWidth();
    // A bar 400 high with two captions of 22 and no margins or spacing leaves 356 for the tools.
    const int room = height() - others;
    auto fits = [this, room] {
        area_->widget()->adjustSize();
        // The size hint is compared, not the height, because the resizable scroll area may stretch
        // the column to fill its viewport.
        return area_->widget()->sizeHint().height() <= room;
    };
    // Every fit starts again from the full look, so a bar that has grown gets its large pictures
    // back.
    for (QToolButton* b : buttons_) b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Tries 32, 30 and so on down to 16 and stops at the first size that fits, which is the
    // largest.
    for (int size = 32; size >= 16; size -= 2) {
        for (QToolButton* b : buttons_) b->setIconSize(QSize(size, size));
        if (fits()) return;
    }
    // Too many tools for pictures above their captions: small pictures
    // beside them, and captions alone as the last resort.
    for (const Qt::ToolButtonStyle style : {Qt::ToolButtonTextBesideIcon, Qt::ToolButtonTextOnly}) {
        for (QToolButton* b : buttons_) b->setToolButtonStyle(style);
        // If captions alone are still too tall, that style stays and the area scrolls vertically.
        if (fits()) return;
    }
}

void ShortcutBar::clearView() {
    // Forgotten before the widgets are dropped, so that nothing reaches a button or area awaiting
    // its deletion.
    buttons_.clear();
    area_ = nullptr;
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later, not now: the click that led here may come from this widget.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item over; deleting it does not delete its widget.
        delete item;
    }
}

void ShortcutBar::refresh() {
    // The call can be dropped without a note of it, as the end of the last Freeze refreshes in any
    // case.
    if (frozen_ > 0) return;
    clearView();
    for (const auto& band : bands_) {
        auto* caption = new QLabel(band->caption(), this);
        caption->setObjectName(QStringLiteral("shortcutBandCaption"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
        caption->setMinimumHeight(22);
        layout_->addWidget(caption);

        for (const auto& child : band->children_) {
            auto* header = new QToolButton(this);
            header->setObjectName(QStringLiteral("shortcutChildCaption"));
            header->setText(child->caption());
            header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            header->setMinimumHeight(22);
            ShortcutBand* b = band.get();
            const QString name = child->name();
            // The click comes back into refresh(), which drops this very header; deleteLater()
            // keeps it alive until the click is handled. The name is captured by value and looked
            // up again in the band.
            connect(header, &QToolButton::clicked, this, [b, name] { b->setCurrentChildBand(name); });
            layout_->addWidget(header);
            // Only the current child band gets a tool area, placed between its own header and the
            // next one.
            if (child.get() != band->currentChildBand()) continue;

            auto* area = new QScrollArea(this);
            area->setFrameShape(QFrame::NoFrame);
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* column = new QWidget;
            column->setObjectName(QStringLiteral("shortcutTools"));
            if (band->childBackground().isValid()) {
                column->setAutoFillBackground(true);
                QPalette pal = column->palette();
                pal.setColor(QPalette::Window, band->childBackground());
                if (band->childText().isValid()) pal.setColor(QPalette::ButtonText, band->childText());
                column->setPalette(pal);
            }
            // Tight enough that the windows' bars show all their tools at the
            // windows' sizes without scrolling.
            auto* tools = new QVBoxLayout(column);
            tools->setContentsMargins(4, 4, 4, 4);
            tools->setSpacing(2);
            for (ShortcutTool* t : child->tools()) {
                auto* button = new QToolButton(column);
                button->setObjectName(QStringLiteral("shortcutTool"));
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                button->setAutoRaise(true);
                button->setCheckable(true);
                // The buttons are new on each refresh, so the check mark has to come from marked_.
                button->setChecked(!marked_.isEmpty() && t->caption == marked_);
                button->setIconSize(QSize(32, 32));
                button->setIcon(t->picture);
                button->setText(t->caption);
                button->setToolTip(t->caption);
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                connect(button, &QToolButton::clicked, this, [this, t] {
                    // Marked before the signal, so the bar already shows the choice when the
                    // window reacts. The emit comes last because the window may rebuild the bar in
                    // answer.
                    markTool(t->caption);
                    emit toolClicked(*t);
                });
                tools->addWidget(button);
                buttons_.append(button);
            }
            // Keeps the tools at the top when the column is taller than they need.
            tools->addStretch(1);
            area->setWidget(column);
            layout_->addWidget(area, 1);
            area_ = area;
        }
    }
    if (bands_.empty()) layout_->addStretch(1);
    // The new buttons start at 32 pixels and have to be fitted to the present height.
    fitTools();
}

}  // namespace vurn::platform
