#pragma once
// A black layer of alpha 140 over the whole window that remembers its kind:
// 0 the prologue, 1 a cut-scene dialog, 2 the revive offer after a defeat, 3
// the result of a won battle, 4 the menu guide (holding a guide step), 5 the
// sales overlay (with its purchase type), 8 the continue offer after a time
// out, 9 the account, 10 the purchase mask.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace zib {

struct CutSceneData;

// not built yet: the shadow layer's contents per kind (prologue and dialog
// texts, revive and result flows, guide step, offer card, purchase mask) and
// the UI flow it dispatches when it closes; it keeps what it is given.
class ShadowLayer : public eng::ColorLayer {
public:
    // Autoreleased; null when init fails.
    static ShadowLayer* create(int kind) { return eng::createAuto<ShadowLayer>(kind); }
    bool init(int kind) {
        const eng::Size& size = eng::Engine::get().view().visibleSize();
        if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, 140), size.width, size.height))
            return false;
        kind_ = kind;
        setName("ShadowLayer");
        return true;
    }

    int kind() const { return kind_; }
    // The sales overlay's purchase type (kind 5).
    int purchaseType = 0;
    // The guide step the menu guide shows (kind 4).
    int guideId = 0;

    // The prologue's title and text (kind 0).
    void paramSetPrelog(const std::string& title, const std::string& text) {
        prelogTitle = title;
        prelogText = text;
    }
    // The cut-scene record of a dialog (kind 1), and a later line of it.
    void paramSetDialog(const CutSceneData* record) { dialog = record; }
    void updateDailog(const CutSceneData* record) {
        dialog = record;
        ++dialogUpdates;
    }
    std::string prelogTitle;
    std::string prelogText;
    const CutSceneData* dialog = nullptr;
    int dialogUpdates = 0;

private:
    using eng::ColorLayer::init;
    int kind_ = 0;
};

}  // namespace zib
