/*
 * Checks the line renderer by comparing the vertices it builds with positions worked out by hand.
 * A test makes a line under a bare canvas, steps one frame so that the mesh is rebuilt, and reads
 * the result back as quads of four vertices. The cases cover joins, caps, point scaling,
 * subdivision, curves, the vertex limit, position lookup, alpha hit testing and the dirty flag.
 * Changes to a line reach its mesh at the next frame, so vertices must be read again after each
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "ui/line/UILineRenderer.h"

namespace {

using namespace engine;
using namespace engine::ui;
using CV::UISystem::BezierType;
using CV::UISystem::CableCurve;
using CV::UISystem::JoinType;
using CV::UISystem::ResolutionMode;
using CV::UISystem::UILineRenderer;

class UILineRendererTest : public ::testing::Test {
protected:
    // The player member is constructed before this body runs and destroyed after the destructor's
    // body, so both size changes happen while it is alive. The size is static state, hence the
    // reset at the end.
    UILineRendererTest() { Screen::SetResolution(800, 600); }
    ~UILineRendererTest() override { Screen::SetResolution(1080, 1920); }

    void SetUp() override {
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }

    // Added at run time the way a caller does it: field writes, then the setters.
    UILineRenderer* MakeLine(std::vector<Vector2> points, JoinType joins, float thickness, Vector2 size = {100, 100},
                             Vector2 pivot = {0, 0}) {
        GameObject* go = GameObject::Create<RectTransform>("Line");
        go->transform()->SetParent(canvas->transform(), false);
        dynamic_cast<RectTransform*>(go->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, pivot);
        auto* line = go->AddComponent<UILineRenderer>();
        line->set_raycastTarget(false);
        line->LineJoins = joins;
        line->set_color(Color(1, 0, 0, 1));
        line->set_Points(points);
        // The mesh is not built until the next frame, so this plain field write still counts
        // although it follows the setters.
        line->lineThickness = thickness;
        return line;
    }

    // Steps a frame to rebuild the mesh. The reference leads into the line's own mesh, so what it
    // shows changes with the next rebuild.
    const std::vector<UIVertex>& Verts(UILineRenderer* line) {
        m_Player.Step(1);
        return line->mesh().vertices;
    }

    // Quad n takes vertices 4n to 4n + 3. Seen along the segment's direction the corners run start
    // right, start left, end left, end right. A failed size check leaves this helper only, but it
    // keeps the reads below within the vector.
    static void ExpectQuad(const std::vector<UIVertex>& v, std::size_t quad, std::vector<Vector2> corners) {
        ASSERT_GE(v.size(), quad * 4 + 4);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[quad * 4 + i].position.x, corners[i].x, 1e-3) << "quad " << quad << " vertex " << i;
            EXPECT_NEAR(v[quad * 4 + i].position.y, corners[i].y, 1e-3) << "quad " << quad << " vertex " << i;
        }
    }

    GameObject* canvas = nullptr;
    testing_support::TestPlayer m_Player{1.0 / 60};
};

// The last point repeats the first, which makes the outline closed: five points, four segments,
// four corners.
const std::vector<Vector2> kDiamond{{0, -100}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}};

TEST_F(UILineRendererTest, MiterDiamondMeetsAtTheOutlineCornersIncludingTheClosingOne) {
    UILineRenderer* line = MakeLine(kDiamond, JoinType::Miter, 2);
    const auto& v = Verts(line);
    ASSERT_EQ(v.size(), 16u);
    // Half the thickness is 1, and at a right-angled corner the miter point lies 1 / cos 45
    // degrees, the square root of 2, from the centre line.
    const float r = std::sqrt(2.0f);
    ExpectQuad(v, 0, {{0, -100 - r}, {0, -100 + r}, {100 - r, 0}, {100 + r, 0}});
    // The last segment has to end in the same two points where quad 0 starts, or the outline would
    // show a notch at its closing corner.
    ExpectQuad(v, 3, {{-100 - r, 0}, {-100 + r, 0}, {0, -100 + r}, {0, -100 - r}});
    EXPECT_EQ(v[0].color, Color32(255, 0, 0, 255));
    // Each of the four quads is two triangles, so six indices apiece.
    EXPECT_EQ(line->mesh().indices.size(), 24u);
}

TEST_F(UILineRendererTest, BevelAddsOneJoinQuadPerCornerAndSharpTurnsKeepTheirCorners) {
    // Four segments and four corner joins, the closing one included, make eight quads of four
    // vertices.
    EXPECT_EQ(Verts(MakeLine(kDiamond, JoinType::Bevel, 2)).size(), 32u);

    // About 5.7 degrees between the segments: the join quad is added, nothing moves.
    UILineRenderer* sharp = MakeLine({{0, 0}, {100, 0}, {0, 10}}, JoinType::Bevel, 2);
    const auto& v = Verts(sharp);
    ASSERT_EQ(v.size(), 12u);
    // The first segment is found at quad 1 rather than 0. Its corners stay at half the thickness,
    // 1, from the centre line and are not pulled back at the turn.
    ExpectQuad(v, 1, {{0, -1}, {0, 1}, {100, 1}, {100, -1}});
}

TEST_F(UILineRendererTest, AxisAlignedSquareOutlineGetsExactMiterCorners) {
    UILineRenderer* line = MakeLine({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, JoinType::Miter, 10);
    const auto& v = Verts(line);
    ASSERT_EQ(v.size(), 16u);
    // With a thickness of 10 each corner is shifted by 5 along both axes, so the outer corner of
    // (0, 0) is (-5, -5) and the inner one (5, 5). Neighbouring quads share these points exactly.
    ExpectQuad(v, 0, {{-5, -5}, {5, 5}, {95, 5}, {105, -5}});
    ExpectQuad(v, 1, {{105, -5}, {95, 5}, {95, 95}, {105, 105}});
    ExpectQuad(v, 3, {{-5, 105}, {5, 95}, {5, 5}, {-5, -5}});
}

// The first and last points differ, so only the middle corner is mitred. The ends are cut straight
// across at x = 0 and y = 100.
TEST_F(UILineRendererTest, OpenMiterLineKeepsSquareEnds) {
    UILineRenderer* line = MakeLine({{0, 0}, {100, 0}, {100, 100}}, JoinType::Miter, 10);
    const auto& v = Verts(line);
    ASSERT_EQ(v.size(), 8u);
    ExpectQuad(v, 0, {{0, -5}, {0, 5}, {95, 5}, {105, -5}});
    ExpectQuad(v, 1, {{105, -5}, {95, 5}, {95, 100}, {105, 100}});
}

TEST_F(UILineRendererTest, CapsExtendHalfTheThicknessBeyondTheEnds) {
    UILineRenderer* line = MakeLine({{0, 0}, {100, 0}, {100, 100}}, JoinType::None, 2);
    line->set_LineCaps(true);
    const auto& v = Verts(line);
    // Two segments and two caps, with no join quads. The start cap is quad 0 and the end cap quad
    // 3, each reaching 1, half the thickness of 2, past its end point.
    ASSERT_EQ(v.size(), 16u);
    ExpectQuad(v, 0, {{-1, -1}, {-1, 1}, {0, 1}, {0, -1}});
    ExpectQuad(v, 3, {{101, 100}, {99, 100}, {99, 101}, {101, 101}});
}

TEST_F(UILineRendererTest, RelativeSizeScalesPointsByTheRectAroundItsPivot) {
    // A thickness of 0 puts both sides of the line on its centre, so the vertices are the scaled
    // points themselves. The pivot at the middle of 200 x 100 sends (0, 0) to (-100, -50) and (1,
    // 1) to (100, 50).
    UILineRenderer* line = MakeLine({{0, 0}, {1, 1}}, JoinType::None, 0, {200, 100}, {0.5f, 0.5f});
    line->set_RelativeSize(true);
    const auto& v = Verts(line);
    ASSERT_EQ(v.size(), 4u);
    ExpectQuad(v, 0, {{-100, -50}, {-100, -50}, {100, 50}, {100, 50}});
}

TEST_F(UILineRendererTest, PerSegmentResolutionRepeatsInnerPoints) {
    UILineRenderer* line = MakeLine({{0, 0}, {30, 0}, {30, 60}}, JoinType::None, 0);
    line->set_ImproveResolution(ResolutionMode::PerSegment);
    line->set_Resolution(3);
    const auto& v = Verts(line);
    // Each source segment is cut in three, in steps of 10 and then of 20, and brings both of its
    // ends. The corner (30, 0) thus appears twice: eight points and seven segments, one of them
    // without length.
    const std::vector<Vector2> starts{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 0}, {30, 20}, {30, 40}};
    ASSERT_EQ(v.size(), starts.size() * 4);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(v[i * 4].position.x, starts[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i * 4].position.y, starts[i].y, 1e-4) << i;
    }
    EXPECT_NEAR(v.back().position.y, 60, 1e-4);
}

TEST_F(UILineRendererTest, HugeResolutionStopsBeforeBuildingAndDrawsNothing) {
    testing_support::LogCapture log;
    UILineRenderer* line = MakeLine({{0, 0}, {100, 0}}, JoinType::Bevel, 2);
    line->set_ImproveResolution(ResolutionMode::PerSegment);
    // A billion segments need 4,000,000,000 vertices and the joins between them 3,999,999,996
    // more. The sum of 7,999,999,996 does not fit in 32 bits, and it must be refused before any
    // memory is taken for it.
    line->set_Resolution(1e9f);
    EXPECT_TRUE(Verts(line).empty());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Max Verticies size is 64000, current mesh verticies count is [7999999996] - Cannot Draw"));

    // Values that cannot serve as a number of steps leave the line undivided: one segment, four
    // vertices. NaN is a case of its own because every ordered comparison with it is false.
    for (float bad : {0.0f, -5.0f, INFINITY, NAN}) {
        line->set_Resolution(bad);
        EXPECT_EQ(Verts(line).size(), 4u) << bad;
    }
}

TEST_F(UILineRendererTest, CatenaryAtOneXHasNoAreaAndZeroSlackStillSags) {
    // Both ends share x = 0, and a hanging curve gives one height for each x, so there is no span
    // to solve over. The vertices all fall on the origin.
    UILineRenderer* line = MakeLine({{0, 0}, {0, 50}}, JoinType::None, 2);
    line->BezierMode = BezierType::Catenary;
    line->set_Resolution(1);
    for (const UIVertex& v : Verts(line)) EXPECT_EQ(v.position, Vector3(0, 0, 0));

    CableCurve cable({0, 0}, {100, 0});
    cable.set_slack(0);
    cable.set_steps(11);
    const std::vector<Vector2>& pts = cable.Points();
    // Eleven points make ten equal steps of 10, so index 5 is the middle of the cable at x = 50,
    // where it hangs lowest.
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_NEAR(pts[0].y, 0, 1e-2);  // a cable this flat loses float precision
    EXPECT_NEAR(pts[10].y, 0, 1e-2);
    EXPECT_LT(pts[5].y, 0);
    EXPECT_GT(pts[5].y, -1);
    EXPECT_NEAR(pts[5].x, 50, 1e-4);
}

TEST_F(UILineRendererTest, PositionQueriesRefuseIndicesOutOfRange) {
    UILineRenderer* line = MakeLine({{1, 2}, {3, 4}}, JoinType::None, 2);
    // Positions are counted from 1, so 2 is the last point here, and both 0 and 3 are refused.
    EXPECT_EQ(line->GetPosition(2), Vector2(3, 4));
    EXPECT_EQ(line->GetSegmentPointCount(), 2);
    EXPECT_THROW(line->GetPosition(0), std::out_of_range);
    EXPECT_THROW(line->GetPosition(3), std::out_of_range);
    // Asked before any segments have been set, so there is no first segment to look in.
    EXPECT_THROW(line->GetPositionBySegment(1, 0), std::out_of_range);
    line->set_Segments({{{5, 6}}, {{7, 8}, {9, 10}}});
    // The count runs on across the segments: one point in the first and two in the second make (9,
    // 10) the third, and 4 is out of range.
    EXPECT_EQ(line->GetPosition(3), Vector2(9, 10));
    // The second argument picks the segment, and the position is counted from 1 within it, which
    // gives (7, 8).
    EXPECT_EQ(line->GetPosition(1, 2), Vector2(7, 8));
    EXPECT_THROW(line->GetPosition(4), std::out_of_range);
    // Here the segment comes first, counted from 1, while the point index counts from 0: index 1
    // is the second point of the second segment.
    EXPECT_EQ(line->GetPositionBySegment(2, 1), Vector2(9, 10));
}

}  // namespace

namespace {

TEST_F(UILineRendererTest, AlphaTestReadsTheSpritesAreaOfTheTextureAndSplitAlphaPicksItsMaterial) {
    // An 8 x 4 texture whose right half is the sprite; within the sprite only x >= 6 is opaque.
    auto* tex = Object::Create<render::Texture2D>(8, 4);
    std::vector<Color> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(Color(1, 1, 1, x >= 6 ? 1.0f : 0.0f));
    ASSERT_TRUE(tex->SetPixels(pixels));
    // The sprite takes columns 4 to 7, so its left half is transparent and its right half, columns
    // 6 and 7, is opaque.
    render::Sprite* sprite = render::Sprite::Create(tex, {4, 0, 4, 4});

    // The 8 x 8 rectangle sits in the middle of the 800 x 600 screen, with its centre at (400,
    // 300).
    UILineRenderer* line = MakeLine({{0, 0}, {8, 0}}, JoinType::None, 2, {8, 8}, {0.5f, 0.5f});
    line->set_sprite(sprite);
    m_Player.Step(1);
    EXPECT_TRUE(line->IsRaycastLocationValid({398, 300}, nullptr));  // threshold 1: every point
    line->set_eventAlphaThreshold(0.5f);
    // x = 398 lies 2 left of the centre, a quarter of the way across, which falls on texture
    // column 4 + 1 = 5, with alpha 0.
    EXPECT_FALSE(line->IsRaycastLocationValid({398, 300}, nullptr));
    // x = 402 is three quarters across and falls on column 4 + 3 = 7, which is opaque.
    EXPECT_TRUE(line->IsRaycastLocationValid({402, 300}, nullptr));

    EXPECT_EQ(line->material(), Graphic::defaultGraphicMaterial());
    auto* alpha = Object::Create<render::Texture2D>(8, 4);
    sprite->set_alphaTexture(alpha);
    render::Material* split = line->material();
    EXPECT_NE(split, Graphic::defaultGraphicMaterial());
    // Asking again must give the same material object, not a new one for each call.
    EXPECT_EQ(line->material(), split);
    EXPECT_EQ(line->mainTexture(), tex);
    // The preferred width is that of the sprite's area, not the 8 of the whole texture.
    EXPECT_FLOAT_EQ(line->preferredWidth(), 4);

    // Users go before what they use: first the line that shows the sprite, then the sprite, then
    // its textures.
    Object::DestroyImmediate(line->gameObject());
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(alpha);
    Object::DestroyImmediate(tex);
}

}  // namespace

namespace {

TEST_F(UILineRendererTest, BasicBezierDrawsSegmentsPerCurveAndAtLeastOne) {
    UILineRenderer* line = MakeLine({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, JoinType::None, 2);
    line->BezierMode = BezierType::Basic;
    const auto& v = Verts(line);
    // Four control points form one curve, drawn here as ten segments of four vertices.
    ASSERT_EQ(v.size(), 40u);
    // Vertices 38 and 39 are the two end corners of the last quad, so their midpoint is the end of
    // the centre line.
    EXPECT_NEAR((v[38].position.x + v[39].position.x) / 2, 100, 1e-3);  // ends on the last control point
    EXPECT_NEAR((v[38].position.y + v[39].position.y) / 2, 0, 1e-3);
    line->set_BezierSegmentsPerCurve(0);
    line->SetVerticesDirty();
    // Zero segments per curve is raised to one, which leaves a single straight quad instead of a
    // vanished line or a division by zero.
    EXPECT_EQ(Verts(line).size(), 4u);
}

TEST_F(UILineRendererTest, SameStoredPointsLeaveTheMeshAlone) {
    UILineRenderer* line = MakeLine({{0, 0}, {10, 0}}, JoinType::None, 2);
    // The frame clears the dirty flag left by the set-up; without it the checks below could not
    // tell who raised it.
    m_Player.Step(1);
    EXPECT_FALSE(line->verticesDirty());
    // A new vector with equal contents counts as no change, so the points are compared by value
    // and no rebuild is asked for.
    line->set_Points({{0, 0}, {10, 0}});
    EXPECT_FALSE(line->verticesDirty());
    line->set_Points({{0, 0}, {20, 0}});
    EXPECT_TRUE(line->verticesDirty());
}

}  // namespace
