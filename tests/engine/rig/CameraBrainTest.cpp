/*
 * Tests which virtual camera a brain follows and when it tells its listeners. The fixture builds
 * one output camera with a brain and logs every switch as text; tests then add virtual cameras,
 * change their priority or enabled state, and update the brain by hand or by stepping a frame.
 * Each camera sits at its own x, so the brain's position also shows which one is followed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "support/TestPlayer.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace engine::rig;

class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        auto* go = GameObject::Create("Main Camera");
        go->AddComponent<engine::render::Camera>();
        m_Brain = go->AddComponent<CameraBrain>();
        // Each switch is stored as "incoming<outgoing", with "-" for no camera. The lambda
        // captures this, and both the brain pointer and the list are members of the fixture.
        m_Brain->CameraActivatedEvent.Add([this](VirtualCameraBase* in, VirtualCameraBase* out) {
            m_Switches.push_back((in ? in->name() : std::string("-")) + "<" + (out ? out->name() : std::string("-")));
        });
    }
    // The order of calls matters to the tests: between equal priorities, the camera enabled later
    // wins.
    VirtualCamera* Make(const std::string& name, int priority, float x) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(Vector3(x, 0, 0));
        auto* camera = go->AddComponent<VirtualCamera>();
        camera->set_name(name);
        camera->set_priority(priority);
        return camera;
    }
    testing_support::TestPlayer m_Player;
    CameraBrain* m_Brain = nullptr;
    std::vector<std::string> m_Switches;
};

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheMostRecent) {
    auto* a = Make("a", 10, 1);
    auto* b = Make("b", 10, 2);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), b);  // enabled last
    EXPECT_EQ(m_Brain->transform()->position().x, 2);
    a->MoveToTopOfPrioritySubqueue();
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), a);
    // Priority outranks recency: a was moved to the top of its group, yet 11 beats 10.
    b->set_priority(11);
    m_Player.Step();  // the brain updates itself late in the frame
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), b);
    // The first entry has no outgoing camera. The list also shows that each change raised the
    // event exactly once.
    EXPECT_EQ(m_Switches, (std::vector<std::string>{"b<-", "a<b", "b<a"}));
}

TEST_F(CameraBrainTest, OnlyLiveCamerasCount) {
    auto* a = Make("a", 5, 1);
    auto* b = Make("b", 50, 2);
    // b has the higher priority, 50 against 5, but a disabled component does not take part.
    b->set_enabled(false);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(b->IsLive());
    b->MoveToTopOfPrioritySubqueue();  // a camera that is not live stays out
    // Activating the object does not enable the component, so with a inactive too, no camera is
    // left.
    b->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), nullptr);
    b->set_enabled(true);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), b);
    // The brain was following b, so the next update has to drop the destroyed camera and report
    // null.
    engine::Object::DestroyImmediate(b->gameObject());
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, ActiveBrainsAreThoseEnabled) {
    EXPECT_EQ(CameraBrain::ActiveBrains(), std::vector<CameraBrain*>{m_Brain});
    EXPECT_NE(m_Brain->OutputCamera(), nullptr);
    // Disabling the brain's component is enough to take it off the list; its object stays active.
    m_Brain->set_enabled(false);
    EXPECT_TRUE(CameraBrain::ActiveBrains().empty());
}

}  // namespace

namespace {

TEST_F(CameraBrainTest, CameraUpdatedIsRaisedAfterTheOutputCameraIsPlaced) {
    Make("a", 10, 4);
    std::vector<float> seen;
    auto handler = engine::Delegate<void(CameraBrain*)>([&](CameraBrain* brain) {
        EXPECT_EQ(brain, m_Brain);
        seen.push_back(brain->OutputCamera()->transform()->position().x);
    });
    CameraBrain::CameraUpdatedEvent().Add(handler);
    // This listener throws on every call, to show that the error is logged and that neither the
    // update nor later events are stopped by it.
    CameraBrain::CameraUpdatedEvent().Add([](CameraBrain*) { throw std::runtime_error("listener broke"); });
    m_Player.Step(2);
    m_Brain->ManualUpdate();
    // The event is static while the first listener refers to the local vector, so the listeners
    // are removed before the test returns.
    CameraBrain::CameraUpdatedEvent().Clear();
    EXPECT_EQ(seen, (std::vector<float>{4, 4, 4})) << "every update, with the camera already in place";
    // Two stepped frames and one manual update make three calls.
    EXPECT_EQ(m_Player.log().Count("listener broke"), 3u);
}

}  // namespace
