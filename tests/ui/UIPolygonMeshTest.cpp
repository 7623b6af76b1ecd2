/*
 * Checks a polygon-shaped UI graphic, both the triangles it builds and the clicks it accepts. The
 * builder makes a canvas, a centred 200 x 200 rect and one child per corner, then gives the
 * collider the same corners, so the drawn shape and the hit shape agree. It runs one frame before
 * handing the graphic back for reading. Each build overwrites the fixture's object pointer, so a
 * test that moves the transform moves the polygon built last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestPlayer.h"
#include "ui/mesh/UIPolygonMesh.h"

namespace {

using namespace engine;
using namespace engine::ui;
using CV::UISystem::UIPolygonMesh;

class UIPolygonMeshTest : public ::testing::Test {
protected:
    // The resolution is static and outlives the test, so the destructor sets 1080 x 1920 again.
    UIPolygonMeshTest() { Screen::SetResolution(800, 600); }
    ~UIPolygonMeshTest() override { Screen::SetResolution(1080, 1920); }

    // An overlay canvas: local (0, 0) of the centred rect is screen (400, 300).
    UIPolygonMesh* MakePolygon(const std::vector<Vector2>& corners) {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        go = GameObject::Create<RectTransform>("Polygon");
        go->transform()->SetParent(canvas->transform(), false);
        dynamic_cast<RectTransform*>(go->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {0.5f, 0.5f});
        for (const Vector2& c : corners) {
            GameObject* child = GameObject::Create<RectTransform>("Corner");
            child->transform()->SetParent(go->transform(), false);
            child->transform()->set_localPosition(Vector3(c.x, c.y, 0));
        }
        auto* polygon = go->AddComponent<UIPolygonMesh>();
        auto* collider = go->AddComponent<PolygonCollider2D>();
        collider->set_points(corners);
        polygon->Polygon2D = ObjRef<PolygonCollider2D>(collider);
        m_Player.Step(1);
        return polygon;
    }

    GameObject* go = nullptr;
    testing_support::TestPlayer m_Player{1.0 / 60};
};

TEST_F(UIPolygonMeshTest, ChildrenMakeATriangleFanAndTooFewDrawNothing) {
    UIPolygonMesh* quad = MakePolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    EXPECT_EQ(quad->mesh().vertices.size(), 4u);
    // A fan from vertex 0: four corners give two triangles, (0, 1, 2) and (0, 2, 3).
    EXPECT_EQ(quad->mesh().indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad->mesh().vertices[2].position, Vector3(50, 50, 0));

    UIPolygonMesh* line = MakePolygon({{0, 0}, {10, 0}});
    EXPECT_TRUE(line->mesh().vertices.empty());
}

TEST_F(UIPolygonMeshTest, ClicksCountOnlyInsideTheColliderAndFollowAMoveWhenAsked) {
    UIPolygonMesh* tri = MakePolygon({{-50, -50}, {50, -50}, {-50, 50}});
    // The long side runs along x + y = 0. Local (-40, -40) sums to -80 and lies inside; (40, 40)
    // sums to 80 and lies outside.
    EXPECT_TRUE(tri->IsRaycastLocationValid({400 - 40, 300 - 40}, nullptr));
    EXPECT_FALSE(tri->IsRaycastLocationValid({400 + 40, 300 + 40}, nullptr));  // in the rect, off the shape
    tri->set_raycastTarget(false);
    EXPECT_FALSE(tri->IsRaycastLocationValid({400 - 40, 300 - 40}, nullptr));
    tri->set_raycastTarget(true);

    // Without the flag the shape stays where it was until the collider is synced.
    go->transform()->set_position(go->transform()->position() + Vector3(300, 0, 0));
    // The move carries the inner point from screen x 360 to 660, but the hit shape has not
    // followed.
    EXPECT_FALSE(tri->IsRaycastLocationValid({700 - 40, 300 - 40}, nullptr));
    go->transform()->set_position(go->transform()->position() - Vector3(300, 0, 0));

    tri->needUpdateColliderWhenPosChanged = true;
    go->transform()->set_position(go->transform()->position() + Vector3(300, 0, 0));
    // The collider is synced during a frame, so the flag needs this step before the moved point
    // counts.
    m_Player.Step(1);
    EXPECT_EQ(tri->lastColliderPos(), go->transform()->position());
    EXPECT_TRUE(tri->IsRaycastLocationValid({700 - 40, 300 - 40}, nullptr));
}

}  // namespace
