// Floating objects: deferred registration, the persistent arrays and the wave height they ride.
#include <cmath>

#include "EnvironmentTestSupport.h"
#include "engine/core/Time.h"
#include "environment/water/Ocean.h"
#include "environment/water/physics/BuoyantObject.h"
#include "environment/water/physics/GerstnerWavesJobs.h"

namespace environment_test {
namespace {

using WaterSystem::Ocean;
using WaterSystem::Wave;
using WaterSystem::WaterResources;
using WaterSystem::WaterSettings;
using WaterSystem::Physics::BuoyantObject;
using WaterSystem::Physics::GerstnerWavesJobs;

// The jobs keep their state in static arrays shared by all floating objects. Tests therefore build
// an ocean, add objects, call Frame, and only then read indices, centres or transforms.
class BuoyancyTest : public EnvFixture {
protected:
    BuoyancyTest() {
        resources = Own(Object::Create<WaterResources>());
        settings = Own(Object::Create<WaterSettings>());
        // Makes the ocean take its waves from the settings' list. A test that leaves the list
        // empty gets flat water.
        settings->customWaves = true;
    }

    Ocean* MakeOcean(float y) {
        GameObject* go = Make("Ocean");
        // Kept inactive while the height, resources and settings are filled in, so the ocean is
        // enabled once with all of them in place.
        go->SetActive(false);
        go->transform()->set_position({0, y, 0});
        auto* ocean = go->AddComponent<Ocean>();
        ocean->set_waterResources(resources);
        ocean->set_settings(settings);
        go->SetActive(true);
        return ocean;
    }

    // The centre is set after the component has been added. That is early enough, because
    // registration is deferred to the next update, which picks up the value set here.
    BuoyantObject* Float(const Vector3& position, const Vector3& centre = Vector3::zero) {
        GameObject* go = Make("Float");
        go->transform()->set_position(position);
        auto* b = go->AddComponent<BuoyantObject>();
        b->set_centerOfMass(centre);
        return b;
    }

    // One frame, then the chain it scheduled lands.
    void Frame() {
        Step();
        // The step only schedules the work. Arrays and transforms are read by the tests after this
        // wait, not before it.
        GerstnerWavesJobs::Complete();
    }

    WaterResources* resources = nullptr;
    WaterSettings* settings = nullptr;
};

// The limit is measured against the centre stored in the array and 0.1 itself counts as a move:
// from 0, a value of 0.05 is dropped and 0.1 is taken.
TEST_F(BuoyancyTest, CentreOfMassMovesBelowATenthAreIgnored) {
    MakeOcean(0);
    BuoyantObject* b = Float({0, 0, 0});
    Frame();
    const int index = GerstnerWavesJobs::IndexOf(b);
    ASSERT_EQ(index, 0);
    b->set_centerOfMass({0.05f, 0, 0});
    // A move that is too small is not even queued, so the following frame cannot apply it late.
    EXPECT_EQ(GerstnerWavesJobs::dirtyCount(), 0);
    Frame();
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(index).x, 0);
    b->set_centerOfMass({0.1f, 0, 0});
    EXPECT_EQ(GerstnerWavesJobs::dirtyCount(), 1);
    // Deferred to the next update.
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(index).x, 0);
    Frame();
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(index).x, 0.1f);
}

TEST_F(BuoyancyTest, EnableAndDisableInOneFrameLeaveNoTrace) {
    MakeOcean(0);
    BuoyantObject* b = Float({0, 5, 0});
    // No update has run since the object was created, so its registration is still pending.
    // Disabling cancels that entry instead of queueing a removal, which is why the dirty count is
    // 0.
    b->set_enabled(false);
    EXPECT_EQ(GerstnerWavesJobs::dirtyCount(), 0);
    Frame();
    EXPECT_EQ(GerstnerWavesJobs::length(), 0);
    // Had the object been registered for even one frame, it would have been pulled down from 5 to
    // the water at 0.
    EXPECT_FLOAT_EQ(b->transform()->position().y, 5);
}

TEST_F(BuoyancyTest, GrowingDoublesTheCapacityAndKeepsTheCentres) {
    MakeOcean(0);
    std::vector<BuoyantObject*> objects;
    // One object more than 4096, so the arrays must grow once to 8192. The centres repeat every 97
    // entries, which does not divide a power of two, so a block copied to the wrong half would
    // show: entry 2048 holds 11, not the 0 of entry 0.
    for (int i = 0; i < 4097; ++i) objects.push_back(Float({0, 0, 0}, {0, static_cast<float>(i % 97), 0}));
    Frame();
    EXPECT_EQ(GerstnerWavesJobs::length(), 4097);
    EXPECT_EQ(GerstnerWavesJobs::capacity(), 8192);
    for (int i = 0; i < 4097; ++i) {
        const int index = GerstnerWavesJobs::IndexOf(objects[static_cast<std::size_t>(i)]);
        // An object that was not registered has index -1, which must not be used to read the
        // arrays.
        ASSERT_GE(index, 0);
        ASSERT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(index).y, static_cast<float>(i % 97)) << i;
    }
}

// The arrays stay dense: a removed slot is filled with the last entry and the length drops by one.
// The object that moved must then be found at its new index, or its own later removal would hit
// the wrong slot.
TEST_F(BuoyancyTest, RemovalMovesTheLastIntoTheHoleAndTracksIt) {
    MakeOcean(0);
    std::vector<BuoyantObject*> objects;
    // Each centre's y equals the object's number, so a value in the array tells whose entry it is.
    for (int i = 0; i < 10; ++i) objects.push_back(Float({0, 0, 0}, {0, static_cast<float>(i), 0}));
    Frame();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(GerstnerWavesJobs::IndexOf(objects[static_cast<std::size_t>(i)]), i);
    objects[3]->set_enabled(false);
    Frame();
    EXPECT_EQ(GerstnerWavesJobs::length(), 9);
    EXPECT_EQ(GerstnerWavesJobs::IndexOf(objects[9]), 3);
    // The transforms move together with the centres; if only one of the two moved, an object would
    // float with another one's centre.
    EXPECT_EQ(GerstnerWavesJobs::TransformIdAt(3), objects[9]->transform()->GetInstanceID());
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(3).y, 9);
    // Object 9 now sits in slot 3, not in slot 9. Removing it takes object 8, the last of the
    // nine, into slot 3.
    objects[9]->set_enabled(false);
    Frame();
    EXPECT_EQ(GerstnerWavesJobs::length(), 8);
    EXPECT_EQ(GerstnerWavesJobs::IndexOf(objects[9]), -1);
    EXPECT_EQ(GerstnerWavesJobs::IndexOf(objects[8]), 3);
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::LocalPosition(3).y, 8);
}

TEST_F(BuoyancyTest, TheHeightIsTheAverageOverTheWaves) {
    const float length = 8;
    // At z = length / 4 the first wave's sine is 1; at x = 0 the second one's is 0.
    const Wave waves[] = {Wave(1, 0, length, 0), Wave(1, 90, length, 0)};
    // The sum is 1 + 0, divided by the two waves: 0.5.
    EXPECT_NEAR(GerstnerWavesJobs::WaveHeight(waves, 2, 0, length / 4, 0), 0.5f, 1e-3f);
    // With a wave count of 0 the height is 0 and nothing is divided by the count.
    EXPECT_FLOAT_EQ(GerstnerWavesJobs::WaveHeight(waves, 0, 3, 4, 1), 0);
}

// The y starts at 9 and changes every frame, so three frames also show that the previous height
// does not feed into the next one.
TEST_F(BuoyancyTest, ObjectsRideTheOceansWaves) {
    settings->waves = {Wave(1, 30, 6, 0.5f), Wave(0.5f, 200, 11, 0.3f)};
    MakeOcean(2);
    BuoyantObject* b = Float({3, 9, -4}, {0, 0.5f, 0});
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        const Vector3 p = b->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 3);
        EXPECT_FLOAT_EQ(p.z, -4);
        // The sample point is the centre of mass in world space; x and z do not move.
        const float h = GerstnerWavesJobs::WaveHeight(settings->waves.data(), 2, 3, -4, Time::time());
        // The centre of mass rides on the wave, so its offset is taken off the object's height:
        // with h = 0.2 the object stands at 0.2 - 0.5 + 2 = 1.7.
        EXPECT_NEAR(p.y, h - 0.5f + 2, 1e-4f) << frame;
    }
}

TEST_F(BuoyancyTest, WithoutWavesObjectsRestAtTheWaterLevel) {
    MakeOcean(2);
    BuoyantObject* b = Float({1, 7, 1}, {0, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(b->transform()->position().y, 1.5f);
    // The second frame starts from the corrected height. It must give 1.5 again rather than take
    // off the 0.5 once more.
    Frame();
    EXPECT_FLOAT_EQ(b->transform()->position().y, 1.5f);
}

TEST_F(BuoyancyTest, ObjectsFloatAgainAfterTheOceanIsSwitchedOffAndOn) {
    Ocean* ocean = MakeOcean(1);
    BuoyantObject* b = Float({0, 7, 0});
    Frame();
    EXPECT_FLOAT_EQ(b->transform()->position().y, 1);
    // Disabling the ocean frees the arrays while the object itself stays enabled. Nothing
    // re-enables the object later, so switching the ocean back on has to register it again.
    ocean->set_enabled(false);
    EXPECT_FALSE(GerstnerWavesJobs::isCreated());
    // Moved away from the water level, so that an untouched object at 7 can be told from one that
    // still floats at 1.
    b->transform()->set_position({0, 7, 0});
    Frame();
    EXPECT_FLOAT_EQ(b->transform()->position().y, 7);
    ocean->set_enabled(true);
    Frame();
    EXPECT_EQ(GerstnerWavesJobs::IndexOf(b), 0);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 1);
}

}  // namespace
}  // namespace environment_test
