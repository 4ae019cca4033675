#pragma once
// Where full-screen layers and designed panels go, for every screen ratio.
// The game is designed at 800 x 480; on a screen wider than 5:3 the view keeps
// the height (the "wide" case) and a designed panel is centred across the
// extra width, otherwise the view shows all of the design and layers are
// centred instead. Process-wide values, all zero until init. Main thread only.
#include "engine/base/geometry.h"

class VisibleRect {
public:
    static constexpr float kDesignWidth = 800;
    static constexpr float kDesignHeight = 480;

    // Computed once at launch, after the design resolution is set, from the
    // engine view's visible origin and size.
    static void init(bool wide);

    static bool isWide() { return wide_; }
    // The view's visible origin with the design size 800 x 480.
    static const eng::Rect& getVisibleRect() { return visibleRect_; }
    // Where a full-screen layer goes, and how big it is.
    static const eng::Vec2& getLayerOrigin() { return layerOrigin_; }
    static const eng::Size& getLayerSize() { return layerSize_; }
    // The offset that centres an 800 x 480 designed panel.
    static const eng::Vec2& getContentOrigin() { return contentOrigin_; }
    // Layer origin + (layer width, 0).
    static eng::Vec2 getLayerRightBottom();
    // Points of the visible rect: its centre and its left-top corner.
    static eng::Vec2 center();
    static eng::Vec2 leftTop();
    // The horizontal stretch of a wide screen against the 5:3 design:
    // (frame width / frame height / 1.6666666, 1) when wide, else (1, 1).
    static eng::Vec2 getLogicRatio();

private:
    static bool wide_;
    static eng::Rect visibleRect_;
    static eng::Vec2 layerOrigin_;
    static eng::Size layerSize_;
    static eng::Vec2 contentOrigin_;
};
