#pragma once
// A three-float value of the battle world (x right, y up, z depth): the
// camera's positions and speeds. Arithmetic is single precision; square roots
// are taken in double and narrowed back.
#include "engine/base/geometry.h"

class Vector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 ZERO;
    static const Vector3 ONE;
    static const Vector3 UNIT_X;
    static const Vector3 UNIT_Y;
    static const Vector3 UNIT_Z;

    Vector3() = default;
    Vector3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    explicit Vector3(const float* array) { set(array); }
    // The vector from a to b.
    Vector3(const Vector3& a, const Vector3& b) { set(a, b); }
    Vector3(const Vector3&) = default;
    Vector3& operator=(const Vector3&) = default;

    void set(float xx, float yy, float zz);
    void set(const float* array);
    void set(const Vector3& v) { *this = v; }
    void set(const Vector3& a, const Vector3& b);

    // (p.x, p.y, 0).
    static Vector3 ConvertVec2(const eng::Vec2& p);
    // A 0xRRGGBB colour as (red, green, blue) / 255.
    static Vector3 fromColor(unsigned int color);
    static Vector3 right() { return UNIT_X; }

    // Exact comparisons.
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    void add(const Vector3& v);
    void subtract(const Vector3& v);
    static void add(const Vector3& a, const Vector3& b, Vector3* out);
    static void subtract(const Vector3& a, const Vector3& b, Vector3* out);
    void scale(float s);
    void negate();

    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vector3& a, const Vector3& b) { return a.dot(b); }
    static Vector3 cross(const Vector3& a, const Vector3& b);

    float length() const;
    float lengthSquared() const { return dot(*this); }
    float sqrMagnitude() const { return lengthSquared(); }
    float distance(const Vector3& v) const;
    float distanceSquared(const Vector3& v) const;

    // Unchanged when the squared length is exactly 1 or the length is below
    // 2e-37 (a zero vector stays zero).
    void normalize();
    Vector3 getNormalized() const;

    // Each component into [min, max] of that component (the lower bound is
    // applied first).
    void clamp(const Vector3& min, const Vector3& max);
    static void clamp(const Vector3& v, const Vector3& min, const Vector3& max, Vector3* out);

    // Radians between a and b: atan2(|a x b| + 1e-37, a . b).
    static float angle(const Vector3& a, const Vector3& b);

    // Moves towards target by elapsed / (elapsed + responseTime) of the gap;
    // nothing unless elapsed > 0.
    void smooth(const Vector3& target, float elapsed, float responseTime);

    // v, or v scaled down to the length max when longer.
    static Vector3 ClampMagnitude(const Vector3& v, float max);
    // At most maxStep from current towards target; target itself when nearer.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxStep);
    // One step of a critically damped spring from current towards target
    // over dt: returns the new position and writes the new velocity. A
    // smooth time below 0.0001 counts as 0.0001; the change is limited to
    // maxSpeed x smoothTime; a step that would pass the target stops on it
    // with zero velocity. A dt of 0 or less (or not finite) is no step:
    // current comes back and velocity is left as it is.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float dt);

    Vector3 operator+(const Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3 operator-(const Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& v);
    Vector3& operator-=(const Vector3& v);
    Vector3& operator*=(float s);
    bool operator==(const Vector3& v) const = default;
};

inline Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}
