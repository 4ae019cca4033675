/*
 * Binds a list widget to one table row: both init forms store the row and run initView, whose
 * updateData call takes the id and shows the widget, or hides it for null, and can be repeated to
 * reuse the widget.
 */
#include "gui/custom_list_item_ui.h"

#include "items/item.h"

namespace zib {

bool CustomListItemUI::init(const eng::ValueMap* row) {
    if (!eng::ui::Widget::init()) return false;
    row_ = row;
    return initView();
}

bool CustomListItemUI::init(eng::ui::Widget* widget, const eng::ValueMap* row) {
    if (!widget || !eng::ui::Widget::init()) return false;
    row_ = row;
    template_ = widget;
    addChild(widget);
    setContentSize(widget->contentSize());
    return initView();
}

bool CustomListItemUI::initView() {
    setTouchEnabled(true);
    updateData(row_);
    return true;
}

void CustomListItemUI::updateData(const eng::ValueMap* row) {
    row_ = row;
    if (row) {
        rowId_ = item_row::intOf(*row, "id");
        updateView();
    } else {
        rowId_ = 0;
        resetView();
    }
}

void CustomListItemUI::updateView() {
    updateMark();
    setVisible(true);
}

void CustomListItemUI::resetView() {
    setVisible(false);
}

// setMarkNode only stores its pointer, so a mark given later keeps its own visibility until this
// runs.
void CustomListItemUI::updateMark() {
    if (mark_) mark_->setVisible(selected_);
}

void CustomListItemUI::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateMark();
}

}  // namespace zib
