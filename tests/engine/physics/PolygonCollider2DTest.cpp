/*
 * Checks which points a PolygonCollider2D contains as its paths, offset, enabled flag and
 * transform change. Each test builds its collider through Make or from a template and then asks
 * OverlapPoint with world positions. The collider answers from a stored world shape, so several
 * tests turn on when that shape is refreshed: by a fixed step, by an explicit sync or by writing a
 * path.
 */
#include <gtest/gtest.h>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PolygonCollider2D.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

const std::vector<Vector2> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

class PolygonCollider2DTest : public ::testing::Test {
protected:
    // The player's frame time and the fixed step are both 0.02 s, which lets the tests treat one
    // Step as one physics step.
    PolygonCollider2DTest() : m_Player(0.02) { Time::set_fixedDeltaTime(0.02f); }
    // simulationMode is static and would outlive the test that switched it to Script, so it is put
    // back after each one.
    ~PolygonCollider2DTest() override { Physics2D::simulationMode = SimulationMode2D::FixedUpdate; }

    // The object stays at its initial pose here, so path coordinates are also world coordinates
    // until a test moves it.
    PolygonCollider2D* Make(const std::vector<Vector2>& path) {
        GameObject* go = GameObject::Create("Shape");
        auto* c = go->AddComponent<PolygonCollider2D>();
        c->set_points(path);
        return c;
    }

    testing_support::TestPlayer m_Player;
};

TEST_F(PolygonCollider2DTest, PointTestOverPathsOffsetAndEdges) {
    PolygonCollider2D* c = Make(kSquare);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Points on an edge, (0, 1), or on a corner, (2, 2), count as inside; 2.01 lies just past the
    // right edge.
    const Case square[] = {{{1, 1}, true}, {{0, 1}, true}, {{2, 2}, true}, {{2.01f, 1}, false}, {{-1, -1}, false}};
    for (const Case& k : square) EXPECT_EQ(c->OverlapPoint(k.point), k.inside) << k.point.ToString();

    // A second path inside the first cuts a hole.
    c->set_pathCount(2);
    // The path count has to be raised first so that index 1 exists. (1, 1) then lies within both
    // outlines and counts as outside, while (0.25, 1) lies within the outer one only.
    c->SetPath(1, {{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}});
    EXPECT_FALSE(c->OverlapPoint({1, 1}));
    EXPECT_TRUE(c->OverlapPoint({0.25f, 1}));
    EXPECT_EQ(c->GetPath(1).size(), 4u);

    // Dropping the second path closes the hole again, so (11, 1), which is (1, 1) plus the offset,
    // is inside.
    c->set_pathCount(1);
    c->set_offset({10, 0});
    EXPECT_TRUE(c->OverlapPoint({11, 1}));
    EXPECT_FALSE(c->OverlapPoint({1, 1}));

    c->set_enabled(false);
    EXPECT_FALSE(c->OverlapPoint({11, 1})) << "a disabled collider contains nothing";
}

TEST_F(PolygonCollider2DTest, FewerThanThreePointsContainNothing) {
    // Both points asked for lie on the segment itself, so the edge rule of the square does not
    // apply to a path without area.
    PolygonCollider2D* c = Make({{0, 0}, {2, 2}});
    EXPECT_FALSE(c->OverlapPoint({1, 1}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    c->set_pathCount(0);
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
}

TEST_F(PolygonCollider2DTest, MovedObjectKeepsItsOldShapeUntilTheFixedStep) {
    PolygonCollider2D* c = Make(kSquare);
    // This step settles the shape at the origin before the object moves.
    m_Player.Step();
    c->transform()->set_position({5, 0, 0});
    EXPECT_TRUE(c->OverlapPoint({1, 1})) << "not synced yet";
    EXPECT_FALSE(c->OverlapPoint({6, 1}));
    m_Player.Step();
    EXPECT_FALSE(c->OverlapPoint({1, 1}));
    EXPECT_TRUE(c->OverlapPoint({6, 1}));

    // Scale and rotation reach the world shape too.
    c->transform()->set_localScale({2, 2, 1});
    // Scaled, the square covers 0..4 on both axes; a quarter turn takes (x, y) to (-y, x), giving
    // x -4..0, and the position adds 5.
    c->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
    m_Player.Step();
    EXPECT_TRUE(c->OverlapPoint({5 - 2, 3})) << "the square now spans x 1..5, y 0..4";
    EXPECT_FALSE(c->OverlapPoint({6, 1}));
}

TEST_F(PolygonCollider2DTest, ScriptSteppedShapesFollowOnlyWhenAsked) {
    Physics2D::simulationMode = SimulationMode2D::Script;
    PolygonCollider2D* c = Make(kSquare);
    c->transform()->set_position({5, 0, 0});
    // In Script mode even three steps leave the shape at the origin.
    m_Player.Step(3);
    EXPECT_TRUE(c->OverlapPoint({1, 1}));
    // Writing a path back recomputes the shape at the object's pose.
    c->SetPath(0, c->GetPath(0));
    EXPECT_TRUE(c->OverlapPoint({6, 1}));
    c->transform()->set_position({0, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_TRUE(c->OverlapPoint({1, 1}));
}

TEST_F(PolygonCollider2DTest, BadPathIndicesAreRefusedWithAnError) {
    PolygonCollider2D* c = Make(kSquare);
    // Each of the three bad calls, GetPath(3), SetPath(-1) and set_pathCount(-2), logs one error
    // that carries the object's name, and the single path survives.
    EXPECT_TRUE(c->GetPath(3).empty());
    c->SetPath(-1, kSquare);
    c->set_pathCount(-2);
    EXPECT_EQ(c->pathCount(), 1);
    EXPECT_EQ(m_Player.log().Count("Shape:"), 3u);
}

TEST_F(PolygonCollider2DTest, TemplatesGiveOffsetAndPaths) {
    RegisterPhysicsTypes();
    std::string error;
    auto source = content::GameObjectTemplate::Parse(
        R"({"name": "Area", "components": [{"$type": "engine.PolygonCollider2D", "m_Offset": [1, 0],
            "m_Paths": [[[0, 0], [2, 0], [2, 2], [0, 2]], [[5, 5], [6, 5]]]}]})",
        "Area", error);
    ASSERT_TRUE(source) << error;
    auto* c = content::Instantiate(*source)->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pathCount(), 2);
    // The offset moves the square to x 1..3, so both answers would be reversed without it. The
    // second path has two points: it counts in pathCount but encloses nothing.
    EXPECT_TRUE(c->OverlapPoint({2.5f, 1}));
    EXPECT_FALSE(c->OverlapPoint({0.5f, 1}));
}

}  // namespace
}  // namespace engine
