// The thick-line strip on a real canvas: joint offsets, texture u, the side the offsets keep,
// and the rebuilds its setters ask for.
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UiComponentTypes.h"
#include "widgets/WidgetTypes.h"
#include "widgets/mesh/LineMeshModifier.h"

namespace widgets_test {
namespace {

using namespace ui_test;

// Position, then texture coordinates: u runs along the line from 0 to 1, v is 0 on the minus edge
// and 1 on the plus edge.
struct Expected {
    float x, y, u, v;
};

class LineMeshModifierTest : public UIFixture {
protected:
    // Runs once before the suite's tests. TemplateFields needs it, because a template names its
    // components by strings; the other tests add them directly.
    static void SetUpTestSuite() {
        RegisterUiComponentTypes();
        engine::render::RegisterRenderTypes();
        CV::Widgets::RegisterWidgetTypes();
    }
    // Each call builds a new canvas and line and points m_Image at it, so Mesh and Edge read the
    // latest line. The strip appears there after the next Step. Width is the full thickness: 2
    // puts the edges 1 from the centre line.
    LineMeshModifier* MakeLine(std::vector<Vector3> points, float width, bool closed) {
        GameObject* canvas = MakeCanvas();
        GameObject* go = MakeRect("Line", canvas);
        m_Image = go->AddComponent<Image>();
        auto* line = go->AddComponent<LineMeshModifier>();
        line->set_Width(width);
        line->set_ClosePath(closed);
        line->set_Positions(std::move(points));
        return line;
    }
    const UIMesh& Mesh() { return m_Image->mesh(); }
    // The strip's edge points of point i: (minus side, plus side).
    std::pair<Vector3, Vector3> Edge(int i) { return {Mesh().vertices[2 * i].position, Mesh().vertices[2 * i + 1].position}; }

    Image* m_Image = nullptr;
};

void ExpectVertices(const UIMesh& mesh, const std::vector<Expected>& expected) {
    // A fatal failure returns from this helper but not from the calling test. It keeps the loop
    // below from indexing past the end when the sizes differ.
    ASSERT_EQ(mesh.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-4);
        EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-4);
        EXPECT_FLOAT_EQ(mesh.vertices[i].uv0.x, expected[i].u);
        EXPECT_FLOAT_EQ(mesh.vertices[i].uv0.y, expected[i].v);
    }
}

TEST_F(LineMeshModifierTest, StripVerticesAndTextureU) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool closed;
        std::vector<Expected> vertices;
    };
    // In the square each corner moves by 1 on both axes, so the strip stays 2 wide along both
    // sides that meet there: at (10, 0) the edges are (11, -1) and (9, 1). A closed path repeats
    // its first pair at the end with u 1, so four points give ten vertices.
    const Case cases[] = {
        // Two points never close, and the closed flag no longer counts in u.
        {"two points, closed flag", {{0, 0, 0}, {10, 0, 0}}, true, {{0, -1, 0, 0}, {0, 1, 0, 1}, {10, -1, 1, 0}, {10, 1, 1, 1}}},
        {"two points, open", {{0, 0, 0}, {10, 0, 0}}, false, {{0, -1, 0, 0}, {0, 1, 0, 1}, {10, -1, 1, 0}, {10, 1, 1, 1}}},
        // A straight-through point keeps the full width.
        {"three collinear points",
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
         false,
         {{0, -1, 0, 0}, {0, 1, 0, 1}, {5, -1, 0.5f, 0}, {5, 1, 0.5f, 1}, {10, -1, 1, 0}, {10, 1, 1, 1}}},
        {"closed square, anticlockwise",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         true,
         {{-1, -1, 0, 0},
          {1, 1, 0, 1},
          {11, -1, 0.25f, 0},
          {9, 1, 0.25f, 1},
          {11, 11, 0.5f, 0},
          {9, 9, 0.5f, 1},
          {-1, 11, 0.75f, 0},
          {1, 9, 0.75f, 1},
          {-1, -1, 1, 0},
          {1, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLine(c.points, 2, c.closed);
        Step();
        ExpectVertices(Mesh(), c.vertices);
        const std::size_t quads = c.vertices.size() / 2 - 1;
        ASSERT_EQ(Mesh().indices.size(), quads * 6);
        for (std::size_t q = 0; q < quads; ++q) {
            // k is the first vertex of the quad's far pair. For q = 0 it is 2, giving triangles 0,
            // 1, 2 and 2, 1, 3, which share the edge 1-2 and turn the same way.
            const int k = static_cast<int>(2 * q + 2);
            const std::vector<int> tri(Mesh().indices.begin() + static_cast<long>(q * 6), Mesh().indices.begin() + static_cast<long>(q * 6 + 6));
            EXPECT_EQ(tri, (std::vector<int>{k - 2, k - 1, k, k, k - 1, k + 1}));
        }
    }
}

// Right turns on an open path and concave corners of an outline: each strip edge lies h from
// the centre line of every segment it borders, and on the same side of it at both ends.
TEST_F(LineMeshModifierTest, EdgesKeepTheirSideThroughRightTurnsAndConcaveCorners) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool closed;
    };
    const Case cases[] = {
        {"open right turn", {{0, 0, 0}, {10, 0, 0}, {10, -10, 0}}, false},
        {"open zigzag", {{0, 0, 0}, {10, 0, 0}, {10, -10, 0}, {20, -10, 0}, {20, 0, 0}}, false},
        {"concave outline", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 5, 0}, {0, 10, 0}}, true},
        {"clockwise outline", {{0, 0, 0}, {0, 10, 0}, {5, 5, 0}, {10, 10, 0}, {10, 0, 0}}, true},
    };
    const float h = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLine(c.points, 2 * h, c.closed);
        Step();
        const int n = static_cast<int>(c.points.size());
        const int segments = c.closed ? n : n - 1;
        float firstSide = 0;
        for (int j = 0; j < segments; ++j) {
            SCOPED_TRACE(j);
            const Vector3 a = c.points[static_cast<std::size_t>(j)];
            const Vector3 b = c.points[static_cast<std::size_t>((j + 1) % n)];
            // Unit length matters: the z of a cross product with d is then the distance from the
            // segment's line, and its sign tells the side. At a right-angled corner an edge point
            // lies about 2.12 from the centre point yet 1.5 from the lines of both segments.
            const Vector3 d = (b - a).normalized();
            for (int end : {j, j + 1}) {  // the closing pair sits at index n
                const auto [minus, plus] = Edge(end);
                const Vector3 centre = c.points[static_cast<std::size_t>(end % n)];
                const float sideOfPlus = Vector3::Cross(d, plus - centre).z;
                const float sideOfMinus = Vector3::Cross(d, minus - centre).z;
                // distance to the segment's line
                EXPECT_NEAR(std::fabs(Vector3::Cross(d, plus - a).z), h, 1e-3);
                EXPECT_NEAR(std::fabs(Vector3::Cross(d, minus - a).z), h, 1e-3);
                EXPECT_LT(sideOfPlus * sideOfMinus, 0) << "the two edges lie on the same side";
                // The first segment sets the reference side, and zero means not set yet. Requiring
                // each later end to match it catches a strip that crosses over itself at a turn.
                if (firstSide == 0) firstSide = sideOfPlus;
                EXPECT_GT(sideOfPlus * firstSide, 0) << "the plus edge changed side";
            }
        }
    }
}

TEST_F(LineMeshModifierTest, FoldsAndRepeatedPointsStayFinite) {
    const std::vector<Vector3> cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},             // doubles straight back
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}},  // a point given twice
        {{3, 3, 0}, {3, 3, 0}, {3, 3, 0}},                // no length at all
    };
    for (const auto& points : cases) {
        for (bool closed : {false, true}) {
            MakeLine(points, 2, closed);
            Step();
            // An empty mesh would let the loop below pass without checking a vertex.
            ASSERT_FALSE(Mesh().vertices.empty());
            for (const UIVertex& v : Mesh().vertices) {
                EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
                // Finite is not enough: a mitred joint's offset grows without bound as the turn
                // nears a full reversal, so a spike could still be a finite number. 100 leaves
                // ample room for lines of 10 with width 2.
                EXPECT_LE((v.position - points[0]).magnitude(), 100.0f);
            }
        }
    }
    // The fold's point keeps the full width.
    MakeLine(cases[0], 2, false);
    Step();
    // At an exact reversal the normals of the two segments cancel, so their sum gives no direction
    // for the joint; the width shows that a usable one was found.
    EXPECT_NEAR((Edge(1).second - Edge(1).first).magnitude(), 2, 1e-5);
}

TEST_F(LineMeshModifierTest, StripReplacesTheMeshWhileDisabledAndNeedsTwoPoints) {
    LineMeshModifier* line = MakeLine({{0, 0, 0}, {10, 0, 0}}, 2, false);
    line->set_enabled(false);
    m_Image->SetVerticesDirty();
    Step();
    EXPECT_EQ(Mesh().vertices.size(), 4u);
    // One point makes no segment. The mesh must become empty, not fall back to the image's own,
    // and the change must reach the mesh even while the component is disabled.
    line->set_Positions({{1, 1, 0}});
    EXPECT_FALSE(line->IsValid());
    Step();
    EXPECT_TRUE(Mesh().vertices.empty());
    EXPECT_TRUE(Mesh().indices.empty());
}

TEST_F(LineMeshModifierTest, SettersRebuildOnlyOnChange) {
    LineMeshModifier* line = MakeLine({{0, 0, 0}, {10, 0, 0}}, 2, false);
    Step();
    const int version = m_Image->canvasRenderer().meshVersion();
    line->set_Width(2 + 1e-7f);   // approximately the same
    line->set_ClosePath(false);  // unchanged
    Step();
    EXPECT_EQ(m_Image->canvasRenderer().meshVersion(), version);
    // New points and then a width before the rebuild: the normals follow the new points.
    line->set_Positions({{0, 0, 0}, {0, 10, 0}});
    // Both changes are pending in one rebuild. The line now points up, so the plus edge lies at x
    // = -2, half of the new width; normals kept from the horizontal line would move y instead.
    line->set_Width(4);
    Step();
    ExpectVertices(Mesh(), {{2, 0, 0, 0}, {-2, 0, 0, 1}, {2, 10, 1, 0}, {-2, 10, 1, 1}});
    EXPECT_EQ(Mesh().vertices[0].color, Color32(m_Image->color()));
}

TEST_F(LineMeshModifierTest, TemplateFields) {
    std::string error;
    auto source = content::GameObjectTemplate::Parse(R"({"name": "Frame", "components": [{"$type": "engine.ui.RectTransform"},
        {"$type": "engine.ui.Image", "$id": 2},
        {"$type": "LineMeshModifier", "m_Positions": [[0, 0, 0], [0, 8, 0]], "m_Width": 4, "m_ClosePath": false, "m_Graphic": {"$ref": 2}}]})",
                                                     "Frame", error);
    ASSERT_TRUE(source) << error;
    GameObject* canvas = MakeCanvas();
    GameObject* go = content::Instantiate(*source);
    go->transform()->SetParent(canvas->transform(), false);
    auto* line = go->GetComponent<LineMeshModifier>();
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->Width(), 4);
    EXPECT_FALSE(line->ClosePath());
    EXPECT_EQ(line->Graphic(), go->GetComponent<Image>());
    // No setter of the line runs in this test, so the loaded fields alone must lead to a built
    // strip.
    Step();
    ExpectVertices(go->GetComponent<Image>()->mesh(), {{2, 0, 0, 0}, {-2, 0, 0, 1}, {2, 8, 1, 0}, {-2, 8, 1, 1}});
}

}  // namespace
}  // namespace widgets_test
