#pragma once
// An image list: pictures numbered from 1, as the windows number them
// ("small icon 1 when posted, 2 otherwise"). Index 0 or an unknown index
// gives no picture.

#include <QIcon>
#include <QList>

namespace vurn::platform {

class ImageList {
public:
    ImageList() = default;
    ImageList(std::initializer_list<QIcon> icons) : icons_(icons) {}

    // Appends a picture; returns its number (from 1).
    int add(const QIcon& icon) {
        icons_.append(icon);
        return int(icons_.size());
    }
    QIcon at(int number) const { return number >= 1 && number <= icons_.size() ? icons_[number - 1] : QIcon(); }
    int count() const { return int(icons_.size()); }
    bool isEmpty() const { return icons_.isEmpty(); }

private:
    QList<QIcon> icons_;
};

// Small drawn pictures for lists and trees, for windows whose image lists
// hold state marks (posted / not posted, audited, disabled) or tree nodes.
enum class Mark { Done, Pending, Disabled, Folder, OpenFolder, Item, Star };
QIcon markIcon(Mark mark);

}  // namespace vurn::platform
