#pragma once
// A list view: a scroll pane whose content is a list of item widgets laid
// out one after another (top down for a vertical list, left to right for a
// horizontal one) with a margin between them and a gravity across. The
// inner container is sized to the items (no minimum: an empty list has
// height 0) with the geometry rules of ScrollPane. Main thread only.
//
// Items: pushBackCustomItem, insertCustomItem(i), removeItem(i),
// removeLastItem, removeAllItems. Removed items are released by the list
// (one that the game retains survives and can be added again). On this pane
// addChild appends an item, removeChild removes one, and children(),
// getChildByTag / ByName list the items in order. An item removed by any
// other path (removeFromParent) leaves the list too.
//
// Selection (addSelectionListener): SelectStart (0) when a touch begins on
// an item (held by a widget inside it, or on the item itself when the list
// takes the touch), SelectEnd (1) when that touch ends untaken; none when it
// is cancelled or taken for scrolling. currentSelectedIndex() is the item's
// index, read in the listener.
#include <functional>
#include <vector>

#include "engine/ui/scroll_pane.h"

namespace eng::ui {

enum class ListGravity {
    Left = 0,
    Right = 1,
    CenterHorizontal = 2,
    Top = 3,
    Bottom = 4,
    CenterVertical = 5,
};

enum class ListEvent { SelectStart = 0, SelectEnd = 1 };

class ListPane : public ScrollPane {
public:
    using SelectionCallback = std::function<void(Ref* sender, ListEvent event)>;

    static ListPane* create();
    bool init() override;

    // A null item, or one placed elsewhere, is refused with a log line.
    void pushBackCustomItem(Widget* item);
    // The index is clamped to 0..itemCount().
    void insertCustomItem(Widget* item, long index);
    // A bad index does nothing (one log line).
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();

    // Null when out of range.
    Widget* getItem(long index) const;
    // -1 when absent.
    long indexOf(const Node* item) const;
    size_t itemCount() const { return items_.size(); }
    const std::vector<Node*>& items() const { return items_; }

    void setItemsMargin(float margin);
    float itemsMargin() const { return margin_; }
    void setGravity(ListGravity gravity);
    ListGravity gravity() const { return gravity_; }
    // Vertical, or Horizontal; Both counts as Vertical and None keeps the
    // list still (laid out vertically).
    void setDirection(ScrollDirection direction) override;

    // Lays the items out now (also done after every change and before the
    // list is drawn when something changed). Call it after resizing items.
    void refreshView();

    void addSelectionListener(SelectionCallback callback) { selection_ = std::move(callback); }
    long currentSelectedIndex() const { return selected_; }

    // ---- Content --------------------------------------------------------
    using Node::addChild;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Node*>& children() const override { return items_; }

    void adaptRenderers() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onDragBegan(Widget* sender, Touch* touch) override;
    void onDragEnded(Widget* sender, Touch* touch, bool tap) override;
    void contentRemoved(Node* child) override;

private:
    bool refuse(const Widget* item) const;
    bool vertical() const;
    long itemHolding(Node* node) const;
    long itemAt(Vec2 worldPoint) const;

    std::vector<Node*> items_;  // in list order; the inner container owns them
    float margin_ = 0;
    ListGravity gravity_ = ListGravity::CenterHorizontal;
    long selected_ = -1;
    bool dirty_ = false;
    bool laying_ = false;
    SelectionCallback selection_;
};
using ListView = ListPane;

}  // namespace eng::ui
