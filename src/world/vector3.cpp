/*
 * Arithmetic on three-float vectors, from sums and lengths to steps that carry a value towards a
 * target over time. Lengths are rooted in double and narrowed back to float. MoveTowards and
 * SmoothDamp guard their divisions by distance and time. SmoothDamp keeps its state in the
 * caller's velocity, which must be handed back unchanged at the next step.
 */
#include "world/vector3.h"

#include <algorithm>
#include <cmath>

namespace {

float narrowSqrt(float v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

}  // namespace

const Vector3 Vector3::ZERO(0.0f, 0.0f, 0.0f);
const Vector3 Vector3::ONE(1.0f, 1.0f, 1.0f);
const Vector3 Vector3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vector3 Vector3::UNIT_Z(0.0f, 0.0f, 1.0f);

void Vector3::set(float xx, float yy, float zz) {
    x = xx;
    y = yy;
    z = zz;
}

// Reads three floats, so the array must hold that many; null leaves the vector as it was.
void Vector3::set(const float* array) {
    if (!array) return;
    set(array[0], array[1], array[2]);
}

// The vector leading from a to b.
void Vector3::set(const Vector3& a, const Vector3& b) {
    set(b.x - a.x, b.y - a.y, b.z - a.z);
}

Vector3 Vector3::ConvertVec2(const eng::Vec2& p) {
    return {p.x, p.y, 0.0f};
}

// Reads 0xRRGGBB and ignores the top byte: 0xFF8000 gives about (1, 0.502, 0).
Vector3 Vector3::fromColor(unsigned int color) {
    const float r = static_cast<float>((color >> 16) & 0xFF);
    const float g = static_cast<float>((color >> 8) & 0xFF);
    const float b = static_cast<float>(color & 0xFF);
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

void Vector3::add(const Vector3& v) {
    *this += v;
}

void Vector3::subtract(const Vector3& v) {
    *this -= v;
}

void Vector3::add(const Vector3& a, const Vector3& b, Vector3* out) {
    if (out) *out = a + b;
}

void Vector3::subtract(const Vector3& a, const Vector3& b, Vector3* out) {
    if (out) *out = a - b;
}

void Vector3::scale(float s) {
    *this *= s;
}

void Vector3::negate() {
    set(-x, -y, -z);
}

Vector3 Vector3::cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::length() const {
    return narrowSqrt(lengthSquared());
}

float Vector3::distance(const Vector3& v) const {
    return narrowSqrt(distanceSquared(v));
}

float Vector3::distanceSquared(const Vector3& v) const {
    return (*this - v).lengthSquared();
}

void Vector3::normalize() {
    const float sq = lengthSquared();
    if (sq == 1.0f) return;
    const float len = narrowSqrt(sq);
    // A vector this short stays as it is instead of being divided by almost nothing, so
    // normalizing zero gives zero.
    if (len < 2e-37f) return;
    *this = *this / len;
}

Vector3 Vector3::getNormalized() const {
    Vector3 v(*this);
    v.normalize();
    return v;
}

void Vector3::clamp(const Vector3& min, const Vector3& max) {
    clamp(*this, min, max, this);
}

void Vector3::clamp(const Vector3& v, const Vector3& min, const Vector3& max, Vector3* out) {
    if (!out) return;
    // The upper bound is applied last, so it wins when lo exceeds hi.
    auto one = [](float c, float lo, float hi) {
        if (c < lo) c = lo;
        if (c > hi) c = hi;
        return c;
    };
    // All three results are computed before set writes them, so out may be v itself, as the member
    // clamp passes it.
    out->set(one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z));
}

// Radians from 0 to pi, without needing unit vectors. The tiny addend keeps atan2 off (0, 0): a
// zero vector gives a quarter turn.
float Vector3::angle(const Vector3& a, const Vector3& b) {
    const Vector3 c = cross(a, b);
    return static_cast<float>(
        std::atan2(static_cast<double>(c.length() + 1e-37f), static_cast<double>(a.dot(b))));
}

void Vector3::smooth(const Vector3& target, float elapsed, float responseTime) {
    // Covers a share of the gap: elapsed 0.1 with response 0.3 moves a quarter of the way. A
    // response time of 0 lands on the target.
    if (elapsed > 0.0f) *this += (target - *this) * (elapsed / (elapsed + responseTime));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float max) {
    if (v.sqrMagnitude() <= max * max) return v;
    return v.getNormalized() * max;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxStep) {
    const Vector3 gap = target - current;
    const float dist = gap.length();
    // Landing on the target here prevents overshoot; the zero test still matters for a negative
    // maxStep, which would otherwise divide by zero.
    if (dist <= maxStep || dist == 0.0f) return target;
    return current + gap / dist * maxStep;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float dt) {
    // The last step divides by dt: no time, no step.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return current;
    // The floor keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    // Approximates exp(-k) without calling it: k = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);

    const Vector3 goal = target;
    // Caps the gap that drives the step: speed 10 over 0.5 seconds allows 5 units. The step then
    // aims at the nearer point "to", while goal keeps the real target.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 to = current - change;

    // Must be taken from the old velocity, before the next line replaces it; output uses it too.
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = to + (change + temp) * e;

    // A positive product means the step went past the goal. It then lands exactly there, and the
    // velocity becomes zero.
    if ((goal - current).dot(output - goal) > 0.0f) {
        output = goal;
        velocity = (output - goal) / dt;
    }
    return output;
}

Vector3& Vector3::operator+=(const Vector3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vector3& Vector3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}
