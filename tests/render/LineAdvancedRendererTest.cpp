#include "WorldRenderSupport.h"
#include "render/LineAdvancedRenderer.h"

namespace world_render_test {
namespace {

// Ribbons of width 2 (h = 1) on the ground plane; one sprite uv width per 10 units.
class LineAdvancedRendererTest : public WorldFixture {
protected:
    CV::LineAdvancedRenderer* r = MakeRenderer<CV::LineAdvancedRenderer>("Ribbon", {0, 0, 0});
    Sprite* sprite = MakeSprite(256, 256);  // the whole texture: u 0..1, v 0..1
    LineAdvancedRendererTest() {
        r->set_sprite(sprite);
        r->set_size({2, 10});
    }
    const std::vector<ui::UIVertex>& Build(const std::vector<Vector3>& points) {
        r->SetPositions(points);
        Step();
        return Built(r);
    }
};

TEST_F(LineAdvancedRendererTest, TooFewPointsOrNoWidthDrawNothing) {
    EXPECT_TRUE(Build({{0, 0, 0}}).empty());
    r->set_size({0, 10});
    EXPECT_TRUE(Build({{0, 0, 0}, {5, 0, 0}}).empty());
}

TEST_F(LineAdvancedRendererTest, LongSegmentsAreCut) {
    struct Case {
        float length;
        std::vector<float> points;
        int vertices;
    };
    const Case cases[] = {
        {250, {0, 100, 200, 250}, 8},
        // The inserted point at 200 repeats the end: the zero-length piece adds no joint.
        {200, {0, 100, 200, 200}, 6},
    };
    r->set_maxLengthPerVert(100);
    for (const Case& c : cases) {
        const auto& v = Build({{0, 0, 0}, {c.length, 0, 0}});
        std::vector<float> xs;
        for (const Vector3& p : CV::LineAdvancedRenderer::vectorPos()) xs.push_back(p.x);
        EXPECT_EQ(xs, c.points);
        EXPECT_EQ(static_cast<int>(v.size()), c.vertices);
        EXPECT_EQ(r->vertexHelper()->currentIndexCount(), (c.vertices - 2) / 2 * 6);
    }
}

TEST_F(LineAdvancedRendererTest, StraightAndRightAngleJoints) {
    // Along +x the normal cross((1,0,0), up) is (0,0,1): the minus side lies at -z.
    const auto& straight = Build({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ASSERT_EQ(straight.size(), 6u);
    EXPECT_TRUE(Near(straight[2].position.z, -1) && Near(straight[3].position.z, 1));
    EXPECT_EQ(straight[0].uv0.y, 1);  // minus side takes maxV
    EXPECT_TRUE(Near(straight[2].uv0.x, 1) && Near(straight[4].uv0.x, 2));

    const auto& turn = Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    ASSERT_EQ(turn.size(), 6u);
    const Vector3 offset = turn[3].position - Vector3(10, 0, 0);
    EXPECT_TRUE(Near(offset.magnitude(), std::sqrt(2.0f), 1e-3f)) << offset.magnitude();
}

TEST_F(LineAdvancedRendererTest, ANearlyFullTurnStaysBounded) {
    const float a = 179.0f * 3.14159265f / 180.0f;
    const auto& v = Build({{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(a), 0, 10 * std::sin(a)}});
    ASSERT_EQ(v.size(), 6u);
    // Ends lie within the half width of their points; the joint within the mitre limit.
    for (const auto& p : v) EXPECT_LE((p.position - Vector3(10, 0, 0)).magnitude(), 11 + 1e-3f);
    EXPECT_LE((v[3].position - Vector3(10, 0, 0)).magnitude(), CV::LineAdvancedRenderer::kMaxJointOffset + 1e-3f);
}

TEST_F(LineAdvancedRendererTest, ATinyPieceLengthStopsAtTheVertexLimit) {
    r->set_maxLengthPerVert(1e-6f);
    const auto& v = Build({{0, 0, 0}, {1000, 0, 0}});
    EXPECT_LE(static_cast<int>(v.size()), CV::VertexHelper::kMaxVertices);
    EXPECT_GT(v.size(), 0u);
    EXPECT_TRUE(player.log().Contains("cut short"));
}

TEST_F(LineAdvancedRendererTest, FlipOffsetAndGradientColours) {
    r->set_flipX(true);
    r->set_uvOffset({0.5f, 0});
    Gradient g;
    g.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
    r->set_colorGradient(g);
    r->set_color({1, 1, 1, 0.5f});
    const auto& v = Build({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    ASSERT_EQ(v.size(), 6u);
    // Flipped: starts at maxU and decreases, every u shifted by 0.5.
    EXPECT_TRUE(Near(v[0].uv0.x, 1.5f) && Near(v[2].uv0.x, 0.5f) && Near(v[4].uv0.x, -1.5f));
    EXPECT_EQ(v[0].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(v[4].color, Color32(0, 0, 255, 128));
    // The joint lies a third of the way along.
    EXPECT_EQ(v[2].color, Color32(Color(2 / 3.0f, 0, 1 / 3.0f, 0.5f)));
}

TEST_F(LineAdvancedRendererTest, StartAndEndColourWriteTheOuterKeys) {
    r->set_startColor({0, 1, 0, 0.25f});
    EXPECT_EQ(r->colorGradient().colorKeys().front().color, Color(0, 1, 0, 0.25f));
    EXPECT_EQ(r->colorGradient().alphaKeys().front().alpha, 0.25f);
    EXPECT_EQ(r->endColor(), Color::white);
    r->set_endColor({0, 0, 0, 1});
    EXPECT_EQ(r->GetColor(1), Color(0, 0, 0, 1));
}

TEST_F(LineAdvancedRendererTest, PositionEditing) {
    r->SetPosition(2, {1, 2, 3});
    EXPECT_EQ(r->positionCount(), 3);
    EXPECT_EQ(r->GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(r->GetPosition(9), Vector3(0, 0, 0));
    r->SetPosition(-1, {1, 1, 1});
    EXPECT_EQ(r->positionCount(), 3);
    std::vector<Vector3> probe{{9, 9, 9}, {5, 5, 5}, {1, 2, 3}};
    EXPECT_EQ(r->GetPositions(probe), 1);
    EXPECT_EQ(probe[0], Vector3(9, 9, 9));
    r->set_positionCount(1);
    EXPECT_EQ(r->positionCount(), 1);
}

TEST_F(LineAdvancedRendererTest, WorldSpaceRibbonFollowsTheWorldPointsAfterAMove) {
    r->set_useWorldSpace(true);
    Build({{0, 0, 0}, {10, 0, 0}});
    EXPECT_TRUE(Near(Built(r)[0].position.x, 0));
    r->transform()->set_position({5, 0, 0});
    Step();  // the move is seen at the end of this frame
    Step();
    EXPECT_TRUE(Near(Built(r)[0].position.x, -5)) << Built(r)[0].position.x;
}

}  // namespace
}  // namespace world_render_test
