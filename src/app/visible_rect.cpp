/*
 * Computes the placement values once from the engine's view and answers later queries from those
 * statics. Only the frame ratio is read afresh on each call.
 */
#include "app/visible_rect.h"

#include "engine/core/engine.h"
#include "engine/core/view.h"

bool VisibleRect::wide_ = false;
eng::Rect VisibleRect::visibleRect_;
eng::Vec2 VisibleRect::layerOrigin_;
eng::Size VisibleRect::layerSize_;
eng::Vec2 VisibleRect::contentOrigin_;

void VisibleRect::init(bool wide) {
    const eng::View& view = eng::Engine::get().view();
    const eng::Vec2 origin = view.visibleOrigin();
    const eng::Size size = view.visibleSize();
    // Half the difference between view and design, used for one origin while the other stays zero.
    // A wide view of 960 x 480 gives content origin (80, 0); a non-wide one of 800 x 600 gives
    // layer origin (0, 60).
    const eng::Vec2 centred((size.width - kDesignWidth) / 2, (size.height - kDesignHeight) / 2);
    wide_ = wide;
    if (wide) {
        layerOrigin_ = eng::Vec2(0, 0);
        contentOrigin_ = centred;
    } else {
        contentOrigin_ = eng::Vec2(0, 0);
        layerOrigin_ = centred;
    }
    layerSize_ = eng::Size(size.width, kDesignHeight);
    visibleRect_ = eng::Rect(origin.x, origin.y, kDesignWidth, kDesignHeight);
}

eng::Vec2 VisibleRect::getLayerRightBottom() {
    return layerOrigin_ + eng::Vec2(layerSize_.width, 0);
}

eng::Vec2 VisibleRect::center() {
    return visibleRect_.origin +
           eng::Vec2(visibleRect_.size.width / 2, visibleRect_.size.height / 2);
}

eng::Vec2 VisibleRect::leftTop() {
    return visibleRect_.origin + eng::Vec2(0, visibleRect_.size.height);
}

eng::Vec2 VisibleRect::getLogicRatio() {
    if (!wide_) return eng::Vec2(1, 1);
    const eng::Size frame = eng::Engine::get().view().frameSize();
    if (frame.height <= 0) return eng::Vec2(1, 1);
    // A 1920 x 960 frame has ratio 2, so x is about 1.2. The height test above prevents a division
    // by zero.
    return eng::Vec2(frame.width / frame.height / 1.6666666f, 1);
}
