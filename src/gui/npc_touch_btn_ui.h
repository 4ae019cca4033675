#pragma once
// The small button panel a non-player character's behaviour puts beside the
// character: a layout with "Btn1", "Btn2" and, when it has one, "Btn3", each
// bound to one of the behaviour's actions. A behaviour makes a new panel for
// every use. Main thread only.
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng::ui {
class Widget;
}

namespace zib {

class NpcTouchBtnUI : public eng::Node {
public:
    using Action = std::function<void()>;

    // Autoreleased; null when init fails.
    static NpcTouchBtnUI* create() { return eng::createAuto<NpcTouchBtnUI>(); }
    bool init() override;

    // Loads name + ".ExportJson" and binds its buttons to the actions (each
    // on touch ended); a layout without "Btn3" never runs the third. False,
    // with a log line, when the layout cannot be built.
    bool setData(const std::string& name, Action first, Action second, Action third);

    eng::ui::Widget* layout() const { return layout_.get(); }

private:
    void bind(const std::string& layoutName, const char* button, Action action, bool optional);

    eng::RefPtr<eng::ui::Widget> layout_;
};

}  // namespace zib
