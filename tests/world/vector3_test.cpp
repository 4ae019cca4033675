// The battle's vector maths: lengths, clamps, moves and the critically damped
// smoothing step the camera runs every frame.
#include "world/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expectNear(const Vector3& got, const Vector3& want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Vector3, LengthsNormalsAndClampsMeetTheirEdges) {
    Vector3 zero;
    zero.normalize();
    EXPECT_TRUE(zero.isZero()) << "a zero vector stays zero";
    Vector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
    EXPECT_FLOAT_EQ(v.lengthSquared(), 25.0f);
    v.normalize();
    EXPECT_EQ(v, Vector3(0.6f, 0.8f, 0.0f));
    Vector3 tiny(1e-38f, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny, Vector3(1e-38f, 0, 0)) << "below 2e-37 the length is taken for none";

    expectNear(Vector3::ClampMagnitude({3, 4, 0}, 2), {1.2f, 1.6f, 0});
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 5), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 20), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), Vector3(1, 1, 1));

    Vector3 c(-5, 5, 0.5f);
    c.clamp({-1, -1, -1}, {1, 1, 1});
    EXPECT_EQ(c, Vector3(-1, 1, 0.5f));
    EXPECT_EQ(Vector3({1, 2, 3}, {4, 6, 8}), Vector3(3, 4, 5)) << "from a to b";
    expectNear(Vector3::fromColor(0xFF8000), {1.0f, 128.0f / 255.0f, 0});
    EXPECT_NEAR(Vector3::angle(Vector3::UNIT_X, Vector3::UNIT_Y), M_PI / 2, 1e-6);
    EXPECT_NEAR(Vector3::angle(Vector3::UNIT_X, Vector3::UNIT_X), 0.0, 1e-6);
    EXPECT_TRUE(Vector3::ONE.isOne());
    EXPECT_FLOAT_EQ(Vector3(1, 2, 3).dot({4, 5, 6}), 32.0f);

    Vector3 s(0, 0, 0);
    s.smooth({10, 0, 0}, 0.0f, 0.1f);
    EXPECT_TRUE(s.isZero()) << "no time, no move";
    s.smooth({10, 0, 0}, 0.1f, 0.1f);
    expectNear(s, {5, 0, 0});
}

// The camera's use: velocity seeded with gain x gap, no change allowed (max
// speed 0), smooth time 0.1, 60 frames a second. Each frame it covers a
// fixed share of the gap: gain x dt x e.
TEST(Vector3, SmoothDampCoversTheCamerasShareOfTheGapPerFrame) {
    struct Case {
        float gain;
        float share;
    };
    for (const Case& c : {Case{8.0f, 0.0956f}, Case{10.0f, 0.1194f}}) {
        const float gap = 1000.0f;
        Vector3 velocity(c.gain * gap, 0, 0);
        const Vector3 out =
            Vector3::SmoothDamp({0, 0, 0}, {gap, 0, 0}, velocity, 0.1f, 0.0f, 1.0f / 60.0f);
        EXPECT_NEAR(out.x / gap, c.share, 0.0005f) << "gain " << c.gain;
        EXPECT_GT(velocity.x, 0.0f);
        EXPECT_LT(velocity.x, c.gain * gap) << "the spring brakes";
    }
}

TEST(Vector3, SmoothDampGuardsItsTimesAndStopsOnTheTarget) {
    // A smooth time of 0 counts as 0.0001.
    Vector3 v0(50, 0, 0), v1(50, 0, 0);
    const Vector3 a = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, v0, 0.0f, 1e6f, 1.0f / 60);
    const Vector3 b = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, v1, 0.0001f, 1e6f, 1.0f / 60);
    EXPECT_EQ(a, b);
    EXPECT_EQ(v0, v1);
    // Flung at the target, the step would pass it: it stops on it, at rest.
    Vector3 fling(1e6f, 0, 0);
    EXPECT_EQ(Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, fling, 0.1f, 1e6f, 1.0f / 60),
              Vector3(100, 0, 0));
    EXPECT_TRUE(fling.isZero());

    // No time has passed (or time ran backwards): no step, and no 0 / 0.
    for (float dt : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN()}) {
        Vector3 velocity(7, 0, 0);
        const Vector3 out = Vector3::SmoothDamp({1, 2, 3}, {100, 0, 0}, velocity, 0.1f, 10, dt);
        EXPECT_EQ(out, Vector3(1, 2, 3)) << dt;
        EXPECT_EQ(velocity, Vector3(7, 0, 0)) << dt;
    }

    // A slow spring approaches without overshooting.
    Vector3 pos(0, 0, 0), vel;
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::SmoothDamp(pos, {10, 0, 0}, vel, 0.3f, 100.0f, 1.0f / 60);
        ASSERT_LE(pos.x, 10.0f + 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
}

}  // namespace
