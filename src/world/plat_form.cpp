#include "world/plat_form.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace zib {

namespace {

double frameInterval() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->animationInterval() : 1.0 / 60.0;
}

}  // namespace

PlatForm::PlatForm(float x, float y, float width, float height, int type, int isThrough,
                   int moveType, int speed, int distance, std::vector<Point> points,
                   std::string name)
    : baseX_(x),
      baseY_(y),
      width_(std::max(width, 1.0f)),
      height_(std::max(height, 1.0f)),
      type_(type),
      name_(std::move(name)),
      moveType_(moveType),
      // The step is per frame: at 1/45 s a frame covers more of a second.
      speed_(static_cast<int>(speed * frameInterval() * 60.0)),
      distance_(distance),
      moving_(moveType != STILL) {
    if (type_ == 0 && !points.empty()) type_ = POLYLINE;
    if (!isPolyline()) {
        passFromBelow_ = isThrough % 10 == 1;
        passFromRight_ = isThrough % 100 > 9;
        passFromLeft_ = isThrough % 1000 > 99;
        passFromAbove_ = isThrough >= 1000 && isThrough < 2000;
    } else {
        passFromBelow_ = passFromLeft_ = passFromRight_ = true;
        if (points.empty()) {
            if (type_ == 7) points = {{0, 0}, {width, -height}};
            if (type_ == 8) points = {{0, -height}, {width, 0}};
        }
        float lowest = 0.0f;
        for (const Point& p : points) {
            Point q{p.x, -p.y};
            width_ = std::max(width_, q.x);
            height_ = std::max(height_, q.y);
            lowest = std::min(lowest, q.y);
            points_.push_back(q);
        }
        if (lowest < 0.0f) {
            baseY_ += lowest;
            for (Point& p : points_) p.y -= lowest;
            height_ -= lowest;
        }
    }
    placeBox();
}

float PlatForm::x() const {
    return baseX_ + (moveType_ == MOVE_X ? travel_ : 0);
}

float PlatForm::y() const {
    return baseY_ + (moveType_ == MOVE_Y ? travel_ : 0);
}

PlatForm::Point PlatForm::getMovePos() {
    moveVector_ = moveType_ == MOVE_X ? Point{static_cast<float>(speed_), 0.0f}
                                      : Point{0.0f, static_cast<float>(speed_)};
    return moveVector_;
}

float PlatForm::getYPos(float worldX) const {
    if (!isPolyline()) return y() + height_;
    if (height_ == 1.0f || points_.size() < 2) return y();
    const float d = worldX - x();
    size_t i = std::min(cachedSegment_, points_.size() - 2);
    // Walk from the segment found last time toward d.
    if (d < points_[i].x) {
        while (i > 0 && d < points_[i].x) --i;
    } else {
        while (i + 2 < points_.size() && d > points_[i + 1].x) ++i;
    }
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    if (a.x <= d && d <= b.x) {
        float t = b.x > a.x ? (d - a.x) / (b.x - a.x) : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        if (a.y > b.y) t = 1.0f - t;
        cachedSegment_ = i;
        return y() + std::min(a.y, b.y) + std::fabs(b.y - a.y) * t;
    }
    if (d < points_.front().x) return y() + points_.front().y;
    if (d > points_.back().x) return y() + points_.back().y;
    return y() + height_;
}

void PlatForm::update(float /*dt*/) {
    if (moving_ && moveType_ != STILL) {
        travel_ += speed_;
        if (travel_ >= distance_) {
            travel_ = distance_;
            speed_ = -speed_;
        } else if (travel_ <= 0) {
            travel_ = 0;
            speed_ = -speed_;
        }
    }
    placeBox();
}

void PlatForm::placeBox() {
    const float px = std::trunc(baseX_) + (moveType_ == MOVE_X ? travel_ : 0);
    const float py = std::trunc(baseY_) + (moveType_ == MOVE_Y ? travel_ : 0);
    bodyBox_ = Rect2D{px, py, px + width_, py + height_};
}

}  // namespace zib
