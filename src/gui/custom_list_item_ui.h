#pragma once
// The base of list rows bound to one content-table row (the reward, shop
// and event lists): the row's "id", a selected flag with an optional mark,
// and, when the row is built from a template widget, that widget as a
// child. A row bound to nothing hides. Main thread only.
#include "engine/base/value.h"
#include "engine/ui/widget.h"

namespace zib {

class CustomListItemUI : public eng::ui::Widget {
public:
    // Binds the row (not owned: the content store's) and runs initView.
    virtual bool init(const eng::ValueMap* row);
    // The same with a template widget, added as a child and giving its
    // size; false for no widget.
    virtual bool init(eng::ui::Widget* widget, const eng::ValueMap* row);

    // Touch on, then updateData with the bound row.
    virtual bool initView();
    // Binds another row (its "id"), or none (id 0).
    virtual void updateData(const eng::ValueMap* row);
    // Shows the row (updateMark first); resetView hides it.
    virtual void updateView();
    virtual void resetView();
    // The mark, when there is one, shows exactly while selected.
    virtual void updateMark();

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setMarkNode(eng::Node* mark) { mark_ = mark; }
    int rowId() const { return rowId_; }
    const eng::ValueMap* row() const { return row_; }
    eng::ui::Widget* templateWidget() const { return template_; }

protected:
    CustomListItemUI() = default;
    using eng::ui::Widget::init;

    int rowId_ = 0;
    bool selected_ = false;
    eng::Node* mark_ = nullptr;  // a child, may be null
    const eng::ValueMap* row_ = nullptr;
    eng::ui::Widget* template_ = nullptr;  // a child, may be null
};

}  // namespace zib
