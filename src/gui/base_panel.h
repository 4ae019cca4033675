#pragma once
// The base of every full-screen panel. Panels are opened only through the
// panel registry (GameContext::openPanel), which creates them with their
// class's create(param), adds them with their id as tag and picks a page.
//
// not built yet: the common frame, the money texts, the closing road, the
// back key and the touch mask; this holds what the registry relies on.
#include <new>
#include <string>

#include "engine/core/node.h"

namespace zib {

class BasePanel : public eng::Node {
public:
    // The create convention of every panel class: construct, keep the open
    // parameter, init. Autoreleased; null when init fails.
    template <class T>
    static T* createPanel(const std::string& param) {
        T* panel = new (std::nothrow) T();
        if (!panel) return nullptr;
        panel->openParam_ = param;
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }

    bool init() override;

    // Shows a page of a multi-page panel; -1 keeps the default one.
    virtual void switchPage(int page);

    // The text argument of openPanel; each panel reads it its own way.
    const std::string& openParam() const { return openParam_; }
    // The id the panel gives itself (its registry id).
    int panelId() const { return panelId_; }
    // The page last asked for through switchPage (-1 before any).
    int currentPage() const { return page_; }

protected:
    BasePanel() = default;
    int panelId_ = 0;

private:
    std::string openParam_;
    int page_ = -1;
};

}  // namespace zib
