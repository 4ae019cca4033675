/*
 * Keeps an ordered list of item widgets alongside the scroll pane's inner container and places
 * them in a column or a row. An insertion goes into the container first and then into items_; a
 * removal goes through the container, which reports back to contentRemoved, so the two stay in
 * step. Changes to the items, margin, gravity, direction or pane size end in refreshView, which
 * sizes the container and positions the items from scratch. Touches arrive through the pane's drag
 * hooks, are mapped to an item index and are then reported to the selection listener.
 */
#include "engine/ui/list_pane.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace eng::ui {

ListPane* ListPane::create() {
    return createAuto<ListPane>();
}

bool ListPane::init() {
    if (!ScrollPane::init()) return false;
    // Setting a size, even zero, marks the container as sized, so it no longer follows the view as
    // a plain scroll pane's does.
    setInnerContainerSize({0, 0});
    return true;
}

bool ListPane::vertical() const {
    return direction() != ScrollDirection::Horizontal;
}

void ListPane::setDirection(ScrollDirection direction) {
    ScrollPane::setDirection(direction == ScrollDirection::Both ? ScrollDirection::Vertical
                                                                : direction);
    refreshView();
}

bool ListPane::refuse(const Widget* item) const {
    if (!item) {
        ENG_LOGW("ui", "list '%s': null item refused", name().c_str());
        return true;
    }
    if (item->parent()) {
        ENG_LOGW("ui", "list '%s': item '%s' already has a parent", name().c_str(),
                 item->name().c_str());
        return true;
    }
    return false;
}

void ListPane::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<long>(items_.size()));
}

void ListPane::insertCustomItem(Widget* item, long index) {
    if (refuse(item)) return;
    const long at = std::clamp(index, 0L, static_cast<long>(items_.size()));
    // The base version must be called here: this class's own addChild leads back to
    // insertCustomItem and would recurse.
    ScrollPane::addChild(item, item->localZOrder(), item->name());
    // items_ holds plain pointers and relies on the container to own the items, so an item the
    // container did not take is not listed.
    if (item->parent() != innerContainer()) return;
    items_.insert(items_.begin() + at, item);
    refreshView();
}

void ListPane::removeItem(long index) {
    Widget* item = getItem(index);
    if (!item) {
        ENG_LOGW("ui", "list '%s': no item %ld to remove", name().c_str(), index);
        return;
    }
    // contentRemoved takes it off the list.
    innerContainer()->removeChild(item, true);
}

void ListPane::removeLastItem() {
    if (!items_.empty()) removeItem(static_cast<long>(items_.size()) - 1);
}

// Works from a copy, because each removal calls contentRemoved, which erases from items_ and would
// upset a loop over it. The references in keep hold the nodes alive until the end, and the parent
// test skips an item that has already left during an earlier removal.
void ListPane::removeAllItems() {
    std::vector<Node*> all = items_;
    RefVector<Node> keep;
    for (Node* n : all) keep.pushBack(n);
    for (Node* n : keep)
        if (n->parent() == innerContainer()) innerContainer()->removeChild(n, true);
    items_.clear();
    selected_ = -1;
    refreshView();
}

// Reached for each child that leaves the container; one that is not an item is ignored. The
// selection follows its item: with index 3 selected, removing item 1 makes it 2, while removing
// item 3 makes it -1.
void ListPane::contentRemoved(Node* child) {
    auto it = std::find(items_.begin(), items_.end(), child);
    if (it == items_.end()) return;
    const long at = it - items_.begin();
    items_.erase(it);
    if (selected_ == at) selected_ = -1;
    if (selected_ > at) --selected_;
    refreshView();
}

Widget* ListPane::getItem(long index) const {
    if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
    // The cast holds because insertCustomItem is the one place that fills items_, and it takes a
    // Widget.
    return static_cast<Widget*>(items_[static_cast<size_t>(index)]);
}

long ListPane::indexOf(const Node* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ListPane::setItemsMargin(float margin) {
    // A NaN or infinite margin would spread through the sums into the container size and every
    // later position.
    margin_ = std::isfinite(margin) ? margin : 0.0f;
    refreshView();
}

void ListPane::setGravity(ListGravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListPane::adaptRenderers() {
    ScrollPane::adaptRenderers();
    if (dirty_) refreshView();
}

void ListPane::onSizeChanged() {
    ScrollPane::onSizeChanged();
    // The size can change before the base init has made the container, and there is nothing to lay
    // out then.
    if (innerContainer()) refreshView();
}

// Sums the item lengths, sizes the container, then walks a cursor along it. Example for a vertical
// list with items 40 and 60 high, margin 10 and anchors at 0.5: the total is 110, the first item
// gets y = 110 - 40 + 20 = 90, the cursor drops to 60, and the second gets y = 60 - 60 + 30 = 30.
// A call made while a pass is running returns at once.
void ListPane::refreshView() {
    if (laying_) return;
    laying_ = true;
    dirty_ = false;
    const Size view = contentSize();
    const bool vert = vertical();
    const size_t n = items_.size();
    float total = 0;
    for (Node* it : items_) {
        total += vert ? it->contentSize().height * std::fabs(it->scaleY())
                      : it->contentSize().width * std::fabs(it->scaleX());
    }
    if (n > 1) total += margin_ * static_cast<float>(n - 1);
    const Size inner = vert ? Size{view.width, total} : Size{total, view.height};
    setInnerContainerSize(inner);
    // The y axis points up, so a column starts at the container's top edge and counts down, while
    // a row starts at 0 and counts up.
    float cursor = vert ? inner.height : 0.0f;
    for (Node* it : items_) {
        const float w = it->contentSize().width * std::fabs(it->scaleX());
        const float h = it->contentSize().height * std::fabs(it->scaleY());
        const Vec2 a = it->anchorPoint();
        Vec2 p;
        if (vert) {
            p.y = cursor - h + a.y * h;
            cursor -= h + margin_;
            switch (gravity_) {
                case ListGravity::Right:
                    p.x = inner.width - w + a.x * w;
                    break;
                case ListGravity::CenterHorizontal:
                    p.x = (inner.width - w) / 2 + a.x * w;
                    break;
                // Left, and also the gravities meant for a row, end up at the left edge.
                default:
                    p.x = a.x * w;
                    break;
            }
        } else {
            p.x = cursor + a.x * w;
            cursor += w + margin_;
            switch (gravity_) {
                case ListGravity::Top:
                    p.y = inner.height - h + a.y * h;
                    break;
                case ListGravity::CenterVertical:
                    p.y = (inner.height - h) / 2 + a.y * h;
                    break;
                // Bottom, and also the gravities meant for a column, end up at the bottom edge.
                // That includes the initial CenterHorizontal.
                default:
                    p.y = a.y * h;
                    break;
            }
        }
        it->setPosition(p);
    }
    laying_ = false;
}

// ---- Selection -------------------------------------------------------------

long ListPane::itemHolding(Node* node) const {
    for (Node* n = node; n; n = n->parent())
        if (n->parent() == innerContainer()) return indexOf(n);
    return -1;
}

long ListPane::itemAt(Vec2 worldPoint) const {
    const Vec2 p = innerContainer()->convertToNodeSpace(worldPoint);
    // Items are tested in list order, so where two overlap the lower index wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->boundingBox().containsPoint(p)) return static_cast<long>(i);
    return -1;
}

void ListPane::onDragBegan(Widget* sender, Touch* touch) {
    const long index = sender == this ? itemAt(touch->location()) : itemHolding(sender);
    if (index < 0) return;
    // Set before the listener runs, which reads it through currentSelectedIndex. It stays set if
    // the touch is later cancelled or taken for scrolling.
    selected_ = index;
    if (selection_) {
        // Calls a copy, so the listener may replace selection_ while it runs.
        SelectionCallback cb = selection_;
        cb(this, ListEvent::SelectStart);
    }
}

void ListPane::onDragEnded(Widget* sender, Touch* touch, bool tap) {
    if (!tap) return;
    // Uses the point where the touch began, so a small drift onto a neighbour still ends on the
    // item first pressed.
    const long index = sender == this ? itemAt(touch->startLocation()) : itemHolding(sender);
    if (index < 0) return;
    selected_ = index;
    if (selection_) {
        SelectionCallback cb = selection_;
        cb(this, ListEvent::SelectEnd);
    }
}

// ---- Content ---------------------------------------------------------------

void ListPane::addChild(Node* child, int localZ, int tag) {
    auto* w = dynamic_cast<Widget*>(child);
    if (!w) {
        ENG_LOGW("ui", "list '%s': only widgets can be items", name().c_str());
        return;
    }
    // The z order goes on the widget first, because insertCustomItem reads it back from there when
    // it adds the item to the container.
    w->setLocalZOrder(localZ);
    w->setTag(tag);
    pushBackCustomItem(w);
}

void ListPane::addChild(Node* child, int localZ, const std::string& name) {
    auto* w = dynamic_cast<Widget*>(child);
    if (!w) {
        ENG_LOGW("ui", "list '%s': only widgets can be items", this->name().c_str());
        return;
    }
    w->setLocalZOrder(localZ);
    w->setName(name);
    pushBackCustomItem(w);
}

void ListPane::removeChild(Node* child, bool cleanup) {
    if (child && indexOf(child) >= 0) {
        innerContainer()->removeChild(child, cleanup);
        return;
    }
    ScrollPane::removeChild(child, cleanup);
}

void ListPane::removeAllChildren(bool) {
    removeAllItems();
}

// ---- Clone -----------------------------------------------------------------

Widget* ListPane::createCloneInstance() const {
    return ListPane::create();
}

// Sets the fields without a layout pass; they take effect at the next refreshView. The selection
// and its listener are not copied.
void ListPane::copySpecialProperties(const Widget* model) {
    ScrollPane::copySpecialProperties(model);
    const auto* m = dynamic_cast<const ListPane*>(model);
    if (!m) return;
    margin_ = m->margin_;
    gravity_ = m->gravity_;
    ScrollPane::setDirection(m->direction());
}

}  // namespace eng::ui
