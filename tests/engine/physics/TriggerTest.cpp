/*
 * Checks the enter and exit messages that colliders send when at least one of a touching pair is a
 * trigger. Make gives every object a ContactLog, which writes the messages it receives into the
 * fixture's shared m_Lines. A test moves, disables or destroys something, usually steps the
 * player, and then uses Take to read and empty the lines gathered since the last look.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

// Writes "<object> enter <other object>" / "... exit ..." for the messages it gets.
class ContactLog : public Behaviour, public IMessageReceiver {
public:
    // Not owned. It stays null until Make points it at the fixture's list, and messages that
    // arrive before then are refused.
    std::vector<std::string>* lines = nullptr;
    bool ReceiveMessage(std::string_view name) override { return ReceiveMessageWith(name, {}); }
    bool ReceiveMessageWith(std::string_view name, const std::any& argument) override {
        // any_cast matches the exact stored type, so the argument must have been stored as
        // Collider*, not as a pointer to a derived class. The empty argument passed by
        // ReceiveMessage gives null and is refused as well.
        const auto* other = std::any_cast<Collider*>(&argument);
        if (!other || !lines) return false;
        const char* kind = name == "OnTriggerEnter" ? "enter" : name == "OnTriggerExit" ? "exit" : nullptr;
        if (!kind) return false;
        lines->push_back(gameObject()->name() + " " + kind + " " + ((*other) ? (*other)->gameObject()->name() : "?"));
        return true;
    }
};

class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() : m_Player(0.02) { Time::set_fixedDeltaTime(0.02f); }
    // The body of a destructor runs before the members go, so m_Lines still exists if destroying
    // an object makes a log write an exit. References to objects that a test has already destroyed
    // test false and are skipped.
    ~TriggerTest() override {
        for (auto& go : m_Objects)
            if (go) Object::DestroyImmediate(go.Get());
    }
    template <typename C>
    C* Make(const std::string& name, const Vector3& position, bool trigger) {
        GameObject* go = GameObject::Create(name);
        m_Objects.emplace_back(go);
        go->transform()->set_position(position);
        // The log is attached before the collider, so it is in place before the first contact can
        // be reported.
        go->AddComponent<ContactLog>()->lines = &m_Lines;
        auto* c = go->AddComponent<C>();
        c->set_isTrigger(trigger);
        return c;
    }
    std::vector<std::string> Take() {
        auto out = m_Lines;
        m_Lines.clear();
        return out;
    }
    testing_support::TestPlayer m_Player;
    std::vector<ObjRef<GameObject>> m_Objects;
    std::vector<std::string> m_Lines;
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerTest, OverlapsWithATriggerEnterOnceAndExitWhenTheyPart) {
    SphereCollider* whale = Make<SphereCollider>("Whale", {0, 0, 0}, true);
    // The box's near face is at 0.9 - 0.5 = 0.4, inside the whale's radius of 0.5.
    Make<BoxCollider>("Rock", {0.9f, 0, 0}, false);
    Make<SphereCollider>("Far", {5, 0, 0}, false);
    m_Player.Step();
    EXPECT_EQ(Take(), (Lines{"Whale enter Rock", "Rock enter Whale"}));
    m_Player.Step(3);
    EXPECT_EQ(Take(), Lines{});  // still touching: no repeat
    // At 4.2 the whale is 0.8 from "Far", less than the two radii together, and well clear of the
    // rock, whose far face is at 1.4. One step then reports both changes, with the exits ahead of
    // the enters.
    whale->transform()->set_position({4.2f, 0, 0});
    m_Player.Step();
    EXPECT_EQ(Take(), (Lines{"Whale exit Rock", "Rock exit Whale", "Whale enter Far", "Far enter Whale"}));
}

TEST_F(TriggerTest, ShapesMeetOnlyWhereTheyTouch) {
    struct Case {
        const char* what;
        Vector3 other;
        Vector3 euler;
        bool box;
        bool touching;
    };
    // A unit trigger box at the origin against a sphere of radius 0.5 or a unit box.
    const Case cases[] = {
        {"sphere beside a face", {0.99f, 0, 0}, {}, false, true},
        {"sphere off a face", {1.01f, 0, 0}, {}, false, false},
        {"sphere off a corner", {0.9f, 0.9f, 0}, {}, false, false},  // 0.566 from the corner
        {"box sharing a face", {0.99f, 0, 0}, {}, true, true},
        {"box apart", {1.01f, 0, 0}, {}, true, false},
        {"turned box reaching in", {1.2f, 0, 0}, {0, 45, 0}, true, true},  // its corner at 0.49
        {"turned box short of it", {1.25f, 0, 0}, {0, 45, 0}, true, false},
    };
    // The turned boxes reach half a diagonal, 0.707, towards the zone: from 1.2 the corner gets to
    // 0.493, past the face at 0.5, but from 1.25 only to 0.543.
    for (const Case& c : cases) {
        Make<BoxCollider>("Zone", {0, 0, 0}, true);
        Collider* other = c.box ? static_cast<Collider*>(Make<BoxCollider>("Other", c.other, false))
                                : static_cast<Collider*>(Make<SphereCollider>("Other", c.other, false));
        other->transform()->set_eulerAngles(c.euler);
        m_Player.Step();
        // The objects are new in each round, so a line of any kind means that the pair met.
        EXPECT_EQ(!Take().empty(), c.touching) << c.what;
        // Each case starts from an empty scene. The lines are cleared last, so that nothing
        // written during destruction counts towards the next case.
        for (auto& go : m_Objects) Object::DestroyImmediate(go.Get());
        m_Objects.clear();
        m_Lines.clear();
    }
}

TEST_F(TriggerTest, DisablingOrDestroyingATouchingColliderSendsTheExit) {
    SphereCollider* zone = Make<SphereCollider>("Zone", {0, 0, 0}, true);
    Make<SphereCollider>("A", {0.5f, 0, 0}, false);
    SphereCollider* b = Make<SphereCollider>("B", {-0.5f, 0, 0}, false);
    Make<BoxCollider>("Wall", {0, 0.6f, 0}, false);  // two plain colliders do not meet
    m_Player.Step();
    // Three pairs touch the zone, A, B and Wall, and each pair writes two lines. Wall also
    // overlaps A and B, but those pairs have no trigger and add nothing.
    EXPECT_EQ(Take().size(), 6u);
    b->set_enabled(false);
    // The exit arrives inside set_enabled, before any step, and the step that follows must not
    // send it again.
    EXPECT_EQ(Take(), (Lines{"Zone exit B", "B exit Zone"}));
    m_Player.Step();
    EXPECT_EQ(Take(), Lines{});
    Object::Destroy(zone->gameObject());
    m_Player.Step();
    const Lines lines = Take();
    // Wall was touching the zone too, so the test looks for A's two lines instead of comparing the
    // whole list. "Zone exit A" shows that the destroyed object itself still hears of the parting.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A exit Zone"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Zone exit A"), lines.end());
}

}  // namespace
}  // namespace engine
