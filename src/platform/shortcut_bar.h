#pragma once
// The shortcut bar on the left side of a window: bands, each with child
// bands, whose tools are large picture buttons with their captions under
// them. Tools live in one bar-wide collection and are placed on child bands;
// a click on a tool reports the tool to the window.
//
// The standard build of the windows' bars is in shortcut_build.h.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vurn::platform {

class ShortcutBar;

struct ShortcutTool {
    int id = 0;  // not unique; nothing looks a tool up by it
    QString name;
    QString caption;
    QString category;
    QString tag;
    QString pictureFile;  // as given, under PICS/
    QIcon picture;        // null when the file is missing
};

class ShortcutChildBand {
public:
    const QString& name() const { return name_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Inserts a tool of the bar at `position` (-1: at the end).
    void insertTool(int position, ShortcutTool* tool);
    const QList<ShortcutTool*>& tools() const { return tools_; }

private:
    friend class ShortcutBand;
    ShortcutChildBand(ShortcutBar* bar, const QString& name) : bar_(bar), name_(name) {}
    ShortcutBar* bar_;
    QString name_;
    QString caption_;
    QList<ShortcutTool*> tools_;
};

class ShortcutBand {
public:
    const QString& name() const { return name_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The 32-bit flag word, read and written whole (SetBandFlags and
    // ClearBandFlags work on it).
    qint32 flags() const { return flags_; }
    void setFlags(qint32 flags) { flags_ = flags; }

    ShortcutChildBand& addChildBand(const QString& name);
    ShortcutChildBand* childBand(const QString& name) const;
    int childBandCount() const { return int(children_.size()); }
    void setCurrentChildBand(const QString& name);
    ShortcutChildBand* currentChildBand() const { return current_; }

    // Colours of the child bands' area.
    void setChildBandColors(const QColor& background, const QColor& text);
    const QColor& childBackground() const { return childBackground_; }
    const QColor& childText() const { return childText_; }

private:
    friend class ShortcutBar;
    ShortcutBand(ShortcutBar* bar, const QString& name) : bar_(bar), name_(name) {}
    ShortcutBar* bar_;
    QString name_;
    QString caption_;
    qint32 flags_ = 0;
    std::vector<std::unique_ptr<ShortcutChildBand>> children_;
    ShortcutChildBand* current_ = nullptr;
    QColor childBackground_;
    QColor childText_;
};

// Sets the bits of mask in the band's flag word.
void SetBandFlags(qint32 mask, ShortcutBand& band);
// Clears the bits of mask in the band's flag word.
void ClearBandFlags(qint32 mask, ShortcutBand& band);

class ShortcutBar : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutBar(QWidget* parent = nullptr);
    ~ShortcutBar() override;

    // The bar-wide tool collection.
    ShortcutTool& addTool(int id, const QString& name);
    int toolCount() const { return int(tools_.size()); }
    ShortcutTool& tool(int index) const { return *tools_.at(std::size_t(index)); }  // zero-based

    ShortcutBand& addBand(const QString& name);
    ShortcutBand* band(const QString& name) const;
    int bandCount() const { return int(bands_.size()); }

    // Removes every band and tool.
    void clear();

    // The buttons of the current child bands' tools, top to bottom.
    QList<QToolButton*> toolButtons() const;
    // The button of the first shown tool with that caption, or nullptr.
    QToolButton* toolButton(const QString& caption) const;

    // Marks the tool of that caption as the one whose page shows (a click
    // on a tool marks it too); an unknown caption marks none.
    void markTool(const QString& caption);
    const QString& markedTool() const { return marked_; }

    // Redraws the bar from its bands and tools (the bands call it when they
    // change; call it after changing a tool's caption or picture).
    void refresh();

    // Holds the redrawing while a bar is built; the bar redraws once when the
    // last Freeze ends.
    class Freeze {
    public:
        explicit Freeze(ShortcutBar& bar) : bar_(bar) { ++bar_.frozen_; }
        ~Freeze() {
            if (--bar_.frozen_ == 0) bar_.refresh();
        }
        Freeze(const Freeze&) = delete;
        Freeze& operator=(const Freeze&) = delete;

    private:
        ShortcutBar& bar_;
    };

signals:
    void toolClicked(const vurn::platform::ShortcutTool& tool);

protected:
    // The pictures are fitted again whenever the room or a skin changes.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void clearView();
    // Sets the pictures as large as they can be (32 pixels at most) with
    // every tool of the current child band in sight.
    void fitTools();

    std::vector<std::unique_ptr<ShortcutTool>> tools_;
    std::vector<std::unique_ptr<ShortcutBand>> bands_;
    QVBoxLayout* layout_;
    QList<QToolButton*> buttons_;
    QScrollArea* area_ = nullptr;
    QString marked_;
    int frozen_ = 0;
};

}  // namespace vurn::platform
