/*
 * Checks that billboards take over the main camera's rotation through the job system, and that
 * their registry stays consistent. During Step the camera's brain raises the camera-updated event,
 * which starts the rotation work over the registered transforms; CompletePending waits for it
 * before a test reads a rotation. The registry is static and lives from Init to OnQuit, with each
 * enabled billboard holding one index in it. CameraFacingBillboard is a separate component that
 * needs no such wait.
 */
#include "WorldRenderSupport.h"
#include "engine/core/StartupHooks.h"
#include "engine/jobs/JobSystem.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "render/Billboard.h"

namespace world_render_test {
namespace {

using CV::Common::Billboard;

// The main camera carries a brain: every frame's late update raises the camera-updated event.
class BillboardTest : public WorldFixture {
protected:
    BillboardTest() {
        jobs::JobSystem::Start(4);
        Billboard::Init();
        camera->gameObject()->set_tag(Camera::kMainCameraTag);
        camera->gameObject()->AddComponent<rig::CameraBrain>();
    }
    // The reverse of the constructor: the billboards stop first, while the job system that may
    // still be working for them is running.
    ~BillboardTest() override {
        Billboard::OnQuit();
        jobs::JobSystem::Shutdown();
    }
    Billboard* Make(const std::string& name) { return Track(GameObject::Create(name))->AddComponent<Billboard>(); }
    // q and -q describe the same rotation, so the sign of the dot product is dropped; a value near
    // 1 means equal up to rounding.
    static bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.9999f; }
};

TEST_F(BillboardTest, EveryBillboardTakesTheMainCameraRotationAfterARigUpdate) {
    std::vector<Billboard*> boards;
    for (int i = 0; i < 300; ++i) boards.push_back(Make("B" + std::to_string(i)));
    for (int frame = 0; frame < 4; ++frame) {
        // The rotation differs from frame to frame, for example (30, 90, 0) in the last one, so a
        // board still showing the previous frame's rotation fails.
        const Quaternion turn = Quaternion::Euler(10.0f * frame, 30.0f * frame, 0);
        camera->transform()->set_rotation(turn);
        Step();
        // The rotations are written by worker threads; reading them before this call could see old
        // values.
        Billboard::CompletePending();
        for (Billboard* b : boards) ASSERT_TRUE(SameRotation(b->transform()->rotation(), turn)) << frame;
    }
}

TEST_F(BillboardTest, RegistryKeepsIndicesDenseAndGrowsByDoubling) {
    Billboard* a = Make("A");
    Billboard* b = Make("B");
    Billboard* c = Make("C");
    Billboard::Register(a);  // again: still one entry
    EXPECT_EQ(Billboard::transformAccessArray().length(), 3);
    // Removal moves the last entry into the gap: A, B, C at 0, 1, 2 become C at 0 and B at 1, and
    // A is no longer found (-1).
    a->set_enabled(false);
    EXPECT_EQ(Billboard::IndexOf(c), 0);
    EXPECT_EQ(Billboard::IndexOf(b), 1);
    EXPECT_EQ(Billboard::IndexOf(a), -1);
    // A is out already, so neither disabling nor unregistering it again may remove another entry.
    a->set_enabled(false);
    Billboard::Unregister(a);
    EXPECT_EQ(Billboard::transformAccessArray().length(), 2);

    std::vector<Billboard*> more;
    // B and C are still registered, so adding kInitialCapacity - 2 more fills the array exactly;
    // the next billboard is the one that makes it double.
    for (int i = 0; i < Billboard::kInitialCapacity - 2; ++i) more.push_back(Make("M"));
    EXPECT_EQ(Billboard::transformAccessArray().capacity(), Billboard::kInitialCapacity);
    Make("Last");
    EXPECT_EQ(Billboard::transformAccessArray().capacity(), 2 * Billboard::kInitialCapacity);
}

TEST_F(BillboardTest, NoMainCameraKeepsRotationsAndQuitStopsEverything) {
    Billboard* a = Make("A");
    const Quaternion own = Quaternion::Euler(0, 45, 0);
    a->transform()->set_rotation(own);
    // Without the tag there is no main camera to copy from. The camera is turned to 90 degrees, so
    // a billboard that followed it anyway would lose its own 45.
    camera->gameObject()->set_tag("Untagged");
    camera->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    Step();
    Billboard::CompletePending();
    EXPECT_TRUE(SameRotation(a->transform()->rotation(), own));

    // After quitting, creating and disabling a billboard or raising the event must have no effect
    // and must not bring the array back. The fixture's destructor calls OnQuit a second time, so a
    // repeated call has to do no harm either.
    Billboard::OnQuit();
    Billboard* late = Make("Late");
    late->set_enabled(false);
    Billboard::OnCameraUpdated(nullptr);
    EXPECT_EQ(Billboard::IndexOf(late), -1);
    EXPECT_FALSE(Billboard::transformAccessArray().isCreated());
}

TEST_F(BillboardTest, CameraFacingBillboardCopiesTheCameraAngles) {
    auto* f = Track(GameObject::Create("Facing"))->AddComponent<CV::CameraFacingBillboard>();
    camera->transform()->set_rotation(Quaternion::Euler(20, 40, 0));
    Step(2);
    EXPECT_TRUE(SameRotation(f->transform()->rotation(), camera->transform()->rotation()));
}

}  // namespace
}  // namespace world_render_test
