/*
 * Checks that input written between frames is seen as one consistent state throughout the next
 * frame. A Reader component samples Input in Update and LateUpdate, and the tests compare its
 * samples by frame index. Button edges, movement and wheel last a single frame, while held state
 * and position persist. Input is shared static state, so tests that need a fresh start midway call
 * Input::Reset().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

struct Seen {
    bool down = false, held = false, up = false;
    Vector2 position;
    float mouseX = 0, mouseY = 0, wheel = 0;
    // The defaulted comparison lets whole samples, and vectors of them, be compared; the floats
    // must match exactly.
    bool operator==(const Seen&) const = default;
};

Seen Read() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition(),
            Input::GetAxis("Mouse X"),    Input::GetAxis("Mouse Y"),  Input::GetAxis("Mouse ScrollWheel")};
}

// Reads the input in Update and in LateUpdate of every frame.
class Reader final : public Behaviour {
public:
    std::vector<Seen> update, late;

protected:
    void Update() override { update.push_back(Read()); }
    void LateUpdate() override { late.push_back(Read()); }
};

class InputTest : public ::testing::Test {
protected:
    testing_support::TestPlayer player{0.125};
    // Declared after player, so the player is set up before the object is created.
    Reader* reader = GameObject::Create("Reader")->AddComponent<Reader>();
};

TEST_F(InputTest, UpdateAndLateUpdateSeeTheSameFrame) {
    Input::SetMousePosition({100, 100});
    // This frame makes (100, 100) the starting point, so the next one measures a movement of (30,
    // -10) rather than a jump from elsewhere.
    player.Step();
    Input::SetMousePosition({130, 90});
    Input::SetMouseButton(0, true);
    Input::SetScrollDelta({0, 2});
    player.Step();
    player.Step();
    ASSERT_EQ(reader->update.size(), 3u);
    EXPECT_EQ(reader->update, reader->late);
    const Seen& pressed = reader->update[1];
    EXPECT_TRUE(pressed.down && pressed.held && !pressed.up);
    EXPECT_EQ(pressed.position, Vector2(130, 90));
    EXPECT_FLOAT_EQ(pressed.mouseX, 3.0f) << "30 pixels at 0.1 per pixel";
    EXPECT_FLOAT_EQ(pressed.mouseY, -1.0f);
    EXPECT_FLOAT_EQ(pressed.wheel, 0.2f);
    const Seen& after = reader->update[2];
    EXPECT_TRUE(!after.down && after.held && !after.up) << "down lasts one frame";
    EXPECT_EQ(after.mouseX, 0) << "no movement since the last frame";
    EXPECT_EQ(after.wheel, 0) << "the wheel lasts one frame";
}

TEST_F(InputTest, DownAndUpLastOneFrame) {
    struct Case {
        const char* name;
        // Several writes may fall before one frame; the edges must reflect what happened, not just
        // the final state.
        std::vector<bool> writes;  // held states written before the frame
        bool down, held, up;
    };
    const Case cases[] = {
        {"press", {true}, true, true, false},
        {"press and release in one frame", {true, false}, true, false, true},
        {"rewriting the same state", {false, false}, false, false, false},
    };
    for (const Case& c : cases) {
        // Without the reset, the button held by the first case would carry over into the second.
        Input::Reset();
        reader->update.clear();
        for (bool held : c.writes) Input::SetMouseButton(0, held);
        player.Step(2);
        ASSERT_EQ(reader->update.size(), 2u);
        const Seen& first = reader->update[0];
        EXPECT_EQ(first.down, c.down) << c.name;
        EXPECT_EQ(first.held, c.held) << c.name;
        EXPECT_EQ(first.up, c.up) << c.name;
        // The second frame has no new writes, so both edges must be gone while the held state
        // stays.
        EXPECT_FALSE(reader->update[1].down || reader->update[1].up) << c.name;
        EXPECT_EQ(reader->update[1].held, c.held) << c.name;
    }
    EXPECT_FALSE(Input::GetMouseButton(3)) << "only three buttons";
}

TEST_F(InputTest, TheFirstTouchActsAsThePrimaryButton) {
    Input::SetMousePosition({5, 5});
    // The touch takes over the position from the mouse, and its start at (200, 300) does not count
    // as movement from (5, 5).
    Input::BeginTouch(7, {200, 300});
    player.Step();
    Input::MoveTouch(7, {210, 300});
    // The steps (10, 0) and (10, 10) sum to (20, 10), which at 0.1 per pixel gives 2 and 1.
    Input::MoveTouch(7, {220, 310});
    Input::BeginTouch(8, {900, 900});
    player.Step();
    Input::EndTouch(7);
    player.Step();
    player.Step();
    ASSERT_EQ(reader->update.size(), 4u);
    EXPECT_EQ(reader->update[0], (Seen{true, true, false, {200, 300}, 0, 0, 0}));
    EXPECT_EQ(reader->update[1], (Seen{false, true, false, {220, 310}, 2, 1, 0})) << "two moves add up; the second finger is no button";
    // The ended touch still supplies the position for the frame that reports the release; finger 8
    // takes its place one frame later.
    EXPECT_EQ(reader->update[2], (Seen{false, false, true, {220, 310}, 0, 0, 0}));
    EXPECT_EQ(reader->update[3].position, Vector2(900, 900)) << "the remaining touch is now the first";
    EXPECT_TRUE(reader->update[3].held);
    EXPECT_EQ(Input::touchCount(), 1);

    Input::Reset();
    // With simulation off, the touch is still listed but leaves the button and the mouse position
    // alone.
    Input::SetSimulateMouseWithTouches(false);
    Input::SetMousePosition({5, 5});
    reader->update.clear();
    Input::BeginTouch(1, {200, 300});
    player.Step();
    // The movement of 5 pixels per axis comes from the mouse, measured from the origin after the
    // reset. It is written as a product so that it matches exactly.
    EXPECT_EQ(reader->update[0], (Seen{false, false, false, {5, 5}, 5 * 0.1f, 5 * 0.1f, 0}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(4).fingerId, 0) << "outside the list: a default touch";
}

TEST_F(InputTest, SensitivityLockStateAndUnknownAxes) {
    Input::SetMouseSensitivity(0.5f);
    Input::SetMousePosition({10, 0});
    // 10 pixels at 0.5 per pixel, readable without stepping a frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    // An unknown axis reads as 0 and is reported once, not once per query.
    EXPECT_EQ(player.log().Count("Input axis Jump is not set up"), 1u);
    Input::SetCursorLockState(CursorLockMode::Locked);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    Input::Reset();
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
    EXPECT_FLOAT_EQ(Input::mouseSensitivity(), Input::kDefaultMouseSensitivity);
    // The reset also leaves simulation by touch switched on.
    EXPECT_TRUE(Input::touchSupported() && Input::mousePresent() && Input::simulateMouseWithTouches());
}

}  // namespace
}  // namespace engine
