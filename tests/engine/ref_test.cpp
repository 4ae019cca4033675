/*
 * Checks reference counting through a probe that counts its destructions: autoreleased creation,
 * the references that containers and smart pointers hold, and the leak count that teardown
 * returns. The tests that read the static counter set it to zero first.
 */
#include <gtest/gtest.h>

#include "engine/base/autorelease.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/base/ref_value.h"
#include "engine/testing/headless_app.h"

namespace {

struct Probe : eng::Ref {
    static int destroyed;
    // A negative value makes init fail, which lets a test drive the failing path of createAuto.
    bool init(int v) {
        value = v;
        return v >= 0;
    }
    ~Probe() override { ++destroyed; }
    int value = 0;
};
int Probe::destroyed = 0;

}  // namespace

TEST(Ref, CreateAutoreleasesAndTheFrameDrainsThePool) {
    eng_testing::HeadlessApp app;
    Probe::destroyed = 0;
    Probe* kept = eng::createAuto<Probe>(1);
    Probe* dropped = eng::createAuto<Probe>(2);
    ASSERT_TRUE(kept && dropped);
    EXPECT_EQ(eng::createAuto<Probe>(-1), nullptr);  // init failed: deleted at once
    EXPECT_EQ(Probe::destroyed, 1);
    kept->retain();
    app.step();
    EXPECT_EQ(Probe::destroyed, 2);  // dropped went with the frame
    EXPECT_EQ(kept->refCount(), 1);
    kept->release();
    EXPECT_EQ(Probe::destroyed, 3);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Ref, ContainersHoldOneReferenceEach) {
    eng_testing::HeadlessApp app;
    Probe::destroyed = 0;
    {
        eng::AutoreleaseScope scope;
        eng::RefVector<Probe> vec;
        eng::RefMap<std::string, Probe> map;
        Probe* a = eng::createAuto<Probe>(1);
        vec.pushBack(a);
        vec.pushBack(a);
        map.insert("a", a);
        EXPECT_EQ(a->refCount(), 4);  // the pool's, two in the vector, one in the map
        eng::RefVector<Probe> copy = vec;
        // The copied vector takes its own two references: 4 + 2 = 6.
        EXPECT_EQ(a->refCount(), 6);
        EXPECT_TRUE(vec.eraseObject(a));
        EXPECT_EQ(vec.size(), 1u);
        map.insert("a", eng::createAuto<Probe>(2));  // replaces and releases the old one
        // Two fewer than 6: eraseObject dropped one of the two equal entries, and the map let go
        // of the value it replaced.
        EXPECT_EQ(a->refCount(), 4);
        eng::RefPtr<Probe> p(a);
        eng::RefPtr<Probe> q = std::move(p);
        EXPECT_FALSE(p);
        // The move hands over the reference p held, so the count rises by one and not by two.
        EXPECT_EQ(a->refCount(), 5);
    }
    EXPECT_EQ(Probe::destroyed, 2);
    auto* v = eng::RefValue::create(eng::Value("1|2|3"));
    EXPECT_EQ(v->value().str(), "1|2|3");
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Ref, TheTeardownCheckCatchesALeak) {
    Probe* leaked = nullptr;
    {
        eng_testing::HeadlessApp app;
        leaked = eng::createAuto<Probe>(1);
        leaked->retain();
        app.step();
        EXPECT_EQ(app.teardown(), 1);
    }
    // The leak was deliberate; dropping the last reference here keeps the probe from outliving the
    // test.
    leaked->release();
}
