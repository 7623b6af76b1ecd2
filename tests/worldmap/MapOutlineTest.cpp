// Region outlines: the loops built from tile sets, and the lines the three outline components
// record for them.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/landmap/AOIDataManager.h"
#include "worldmap/landmap/MapController.h"
#include "worldmap/landmap/MapHelper.h"
#include "worldmap/outline/MapLineRenderer.h"
#include "worldmap/outline/MapSimpleLineRenderer.h"
#include "worldmap/outline/OutlineBuilder.h"
#include "worldmap/outline/WorldMapLBLineRenderer.h"

namespace {

using namespace CV::LandMap;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::render::LineRenderer;
using engine::render::LineTextureMode;
using Points = std::vector<Vector2Int>;
using Loops = OutlineBuilder::Loops;

// Goes column by column, x first and then y. The cells in without are absolute positions, not
// offsets from the block's corner.
Points Block(int x0, int y0, int w, int h, std::set<std::pair<int, int>> without = {}) {
    Points out;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if (!without.contains({x, y})) out.emplace_back(x, y);
    return out;
}

// Order and duplicates are kept, so the ids describe the same list of tiles that the construction
// tests pass as positions.
std::vector<int> Ids(const Points& tiles) {
    std::vector<int> ids;
    for (const auto& t : tiles) ids.push_back(MapHelper::BuildTileId(t));
    return ids;
}

// ---- the construction -----------------------------------------------------------------

TEST(OutlineConstruction, LoopsOfTileSets) {
    struct Case {
        const char* name;
        Points tiles;
        Loops loops;
    };
    // Tile (5, 7) covers the square from corner (5, 7) to (6, 8). A loop lists only the corners
    // where the border turns. It begins at the largest x, then the largest y, and its steps
    // alternate between vertical and horizontal. Key 0 is the outer border, and the other keys are
    // the group numbers of enclosed holes.
    const std::vector<Case> cases = {
        {"one tile", {{5, 7}}, {{0, {{6, 8}, {6, 7}, {5, 7}, {5, 8}}}}},
        {"3 x 3 without its centre",
         Block(10, 20, 3, 3, {{11, 21}}),
         {{1, {{12, 22}, {12, 21}, {11, 21}, {11, 22}}}, {0, {{13, 23}, {13, 20}, {10, 20}, {10, 23}}}}},
        // The gap reaches the box's top row: no hole, loop 0 follows the U.
        {"U open at the top",
         Block(100, 200, 3, 3, {{101, 201}, {101, 202}}),
         {{0, {{103, 203}, {103, 200}, {100, 200}, {100, 203}, {101, 203}, {101, 201}, {102, 201}, {102, 203}}}}},
        // Two holes: groups are numbered in scan order (x, then y), the open notch included.
        {"two holes beside an open notch",
         Block(0, 0, 5, 3, {{0, 0}, {1, 1}, {3, 1}}),
         {{2, {{2, 2}, {2, 1}, {1, 1}, {1, 2}}},
          {3, {{4, 2}, {4, 1}, {3, 1}, {3, 2}}},
          {0, {{5, 3}, {5, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 3}}}}},
        // A column that ends at y = 9999: keyed as x * 10000 + y, its top corners would alias
        // the corners at y = 0 of the next columns and the outline would be lost.
        {"column across the whole id range of y", Block(0, 0, 1, 10000), {{0, {{1, 10000}, {1, 0}, {0, 0}, {0, 10000}}}}},
        {"negative positions", {{-3, -4}, {-2, -4}}, {{0, {{-1, -3}, {-1, -4}, {-3, -4}, {-3, -3}}}}},
        {"no tiles", {}, {}},
    };
    // One builder serves all the cases, so anything left over from one shape would show up in the
    // next.
    OutlineBuilder builder;
    for (const auto& c : cases) {
        Loops loops;
        EXPECT_TRUE(builder.Build(c.tiles, loops, "test")) << c.name;
        EXPECT_EQ(loops, c.loops) << c.name;
    }
}

TEST(OutlineConstruction, RefusesAHugeBoxAndDropsLoopsAfterAFailedOrdering) {
    OutlineBuilder builder;
    // Filled beforehand so that the refusal below can be seen to empty the result instead of
    // leaving old loops in it.
    Loops loops{{7, {{1, 1}}}};
    {
        testing_support::LogCapture log;
        // Both ends count: x from 0 to 2000 is 2001 cells and y from 0 to 2001 is 2002, together
        // 4006002. The size of the box decides, although there are only two tiles.
        EXPECT_FALSE(builder.Build({{0, 0}, {2000, 2001}}, loops, "MapLineRenderer"));
        EXPECT_TRUE(loops.empty());
        EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                 "MapLineRenderer: the tiles span 2001 x 2002 cells, more than 4000000; no outline is drawn"));
    }
    {
        // Two pieces apart: the outer loop cannot be closed.
        testing_support::LogCapture log;
        // The ordering starts at (6, 6) and goes by (6, 5) and (5, 5) to (5, 6). The next step
        // needs an unused corner at y = 6, and there is none. Build still returns true and keeps
        // key 0 with an empty loop.
        EXPECT_TRUE(builder.Build({{0, 0}, {5, 5}}, loops, "test"));
        EXPECT_EQ(loops, (Loops{{0, {}}}));
        EXPECT_EQ(log.Count("the border of loop 0 could not be ordered"), 1u);
    }
    {
        // An island tile inside the hole: the hole's border is two rings, its ordering
        // fails, and the outer loop after it is dropped rather than drawn from raw cells.
        testing_support::LogCapture log;
        // Loop 1 starts at (4, 4), takes the ring's four outer corners and gets stuck at (1, 4),
        // with the four corners around tile (2, 2) still unused. Its key stays with an empty loop,
        // while key 0 is missing altogether.
        EXPECT_TRUE(builder.Build(Block(0, 0, 5, 5, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}), loops, "test"));
        EXPECT_EQ(loops, (Loops{{1, {}}}));
        EXPECT_EQ(log.Count("the border of loop 1 could not be ordered (are the tiles in one piece?); 1 loop(s) after it dropped"), 1u);
    }
    {
        // Duplicated positions from a C++ caller count once.
        EXPECT_TRUE(builder.Build({{5, 7}, {5, 7}}, loops, "test"));
        // Counting the tile twice would give each of its corners an even count, and the outline
        // would vanish.
        EXPECT_EQ(loops, (Loops{{0, {{6, 8}, {6, 7}, {5, 7}, {5, 8}}}}));
    }
}

// A word-for-word reading of the construction with int keys x * 10000 + y, hash maps in
// insertion order and a linear scan per ordering step; valid while 0 <= y < 10000.
struct LiteralOutline {
    // Distinct only while y stays below 10000: (0, 10000) and (1, 0) would both give 10000.
    static int Key(int x, int y) { return x * 10000 + y; }

    // failed: the key whose ordering failed, or -1.
    static void Build(const Points& input, Loops& out, int& failed) {
        // Works in three steps: flood the empty cells inside the bounding box into groups, keep
        // the groups that do not touch the box's edge as holes, then reduce the cells of each loop
        // to its turning corners and put those in order.
        out.clear();
        failed = -1;
        std::unordered_map<int, int> pointCount, point2Group;
        Points tiles;
        // Starting values that any tile within plus or minus 100000 replaces.
        Vector2Int min(100000, 100000), max(-100000, -100000);
        for (const auto& t : input) {
            tiles.push_back(t);
            min = {std::min(min.x, t.x), std::min(min.y, t.y)};
            max = {std::max(max.x, t.x), std::max(max.y, t.y)};
            ++pointCount[Key(t.x, t.y)];
        }
        // Leaves before loop 0 is created, so no tiles means no loops rather than one empty loop.
        if (tiles.empty()) return;
        Points others;
        // The top row is not scanned for starting cells. A group lying wholly in it gets no
        // number, while one that reaches it from below is still filled and counts as open.
        for (int x = min.x; x <= max.x; ++x)
            for (int y = min.y; y < max.y; ++y)
                if (!pointCount.contains(Key(x, y))) others.emplace_back(x, y);
        int group = 0;
        std::map<int, Points> groups;
        for (const auto& c : others) {
            // A group takes its number from its first cell in scan order. In the notch case above,
            // (0, 0) opens group 1, (1, 1) group 2 and (3, 1) group 3, which is why the holes
            // there have keys 2 and 3.
            if (point2Group.contains(Key(c.x, c.y))) continue;
            ++group;
            Points queue{c};
            // Cells are marked when they are queued, not when they are read, so none enters the
            // queue twice.
            point2Group[Key(c.x, c.y)] = group;
            for (std::size_t i = 0; i < queue.size(); ++i) {
                // Copied by value, because the push_back below can move the vector's storage while
                // the cell is still in use.
                const Vector2Int p = queue[i];
                groups[group].push_back(p);
                for (const Vector2Int n : {Vector2Int(p.x - 1, p.y), Vector2Int(p.x + 1, p.y), Vector2Int(p.x, p.y - 1), Vector2Int(p.x, p.y + 1)}) {
                    // Staying inside the box keeps the flood finite.
                    if (n.x < min.x || n.x > max.x || n.y < min.y || n.y > max.y) continue;
                    if (pointCount.contains(Key(n.x, n.y)) || point2Group.contains(Key(n.x, n.y))) continue;
                    point2Group[Key(n.x, n.y)] = group;
                    queue.push_back(n);
                }
            }
        }
        // Holes come first in ascending order and the outer loop last. A failing hole therefore
        // stops the work before loop 0 is ordered.
        std::vector<int> drawOrder;
        for (const auto& [g, cells] : groups) {
            bool open = false;
            // One cell on the edge of the box is enough to make the whole group open, as with the
            // U shape, whose gap reaches the top row.
            for (const auto& c : cells) open = open || c.x == min.x || c.x == max.x || c.y == min.y || c.y == max.y;
            if (open) continue;
            out[g] = cells;
            drawOrder.push_back(g);
            // Filling the holes with their own cells leaves loop 0 with the outer border only,
            // since the corners inside then add up to even counts.
            tiles.insert(tiles.end(), cells.begin(), cells.end());
        }
        out[0] = tiles;
        drawOrder.push_back(0);
        for (int key : drawOrder) {
            // Counts how many cells share each corner. One or three means the border turns there.
            // Two lies on a straight edge or between diagonal cells, and four is inside. Of the
            // six corners of two tiles side by side, the two shared ones drop out and four remain.
            std::unordered_map<int, int> counts;
            // Keeps the order of first sight, which the hash map does not.
            Points firstSeen;
            for (const auto& c : out[key]) {
                for (const Vector2Int corner : {c, Vector2Int(c.x, c.y + 1), Vector2Int(c.x + 1, c.y), Vector2Int(c.x + 1, c.y + 1)}) {
                    if (counts[Key(corner.x, corner.y)]++ == 0) firstSeen.push_back(corner);
                }
            }
            Points border;
            for (const auto& p : firstSeen)
                if (counts[Key(p.x, p.y)] % 2 == 1) border.push_back(p);
            Points sorted;
            if (!Sort(border, sorted)) {
                // The failed loop keeps its key with no points, and loops later in the order still
                // hold raw cells when this returns.
                out[key].clear();
                failed = key;
                return;
            }
            out[key] = sorted;
        }
    }

    static bool Sort(const Points& pts, Points& out) {
        out.clear();
        if (pts.empty()) return true;
        // The start is the corner with the largest x and, among those, the largest y. That fixes
        // where each loop begins, whatever order the corners come in.
        std::size_t first = 0;
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (pts[i].x > pts[first].x || (pts[i].x == pts[first].x && pts[i].y > pts[first].y)) first = i;
        std::vector<bool> taken(pts.size());
        taken[first] = true;
        out.push_back(pts[first]);
        while (out.size() < pts.size()) {
            const Vector2Int last = out.back();
            // Steps alternate: with one corner placed the next shares its x, with two placed the
            // next shares its y.
            const bool vertical = out.size() % 2 == 1;
            std::vector<std::size_t> beyond, before;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                if (taken[i]) continue;
                // Splits the unused corners on the current line into those past the last corner
                // and those before it.
                if (vertical && pts[i].x == last.x) (pts[i].y > last.y ? beyond : before).push_back(i);
                if (!vertical && pts[i].y == last.y) (pts[i].x > last.x ? beyond : before).push_back(i);
            }
            if (beyond.empty() && before.empty()) return false;
            // Corners on one line pair up into edges, so the partner is looked for on the side
            // with an odd number left: 1 beyond and 2 before picks beyond, 2 beyond and 1 before
            // picks before. With equal numbers, 1 and 1 picks before and 2 and 2 picks beyond.
            const bool takeBeyond = before.empty() || ((beyond.size() % 2 == 1) != (beyond.size() == before.size()));
            const auto& list = takeBeyond ? beyond : before;
            std::size_t best = list.front();
            // One coordinate is equal for all candidates, so this sum is the plain distance along
            // the line.
            auto dist = [&](std::size_t i) { return std::abs(pts[i].x - last.x) + std::abs(pts[i].y - last.y); };
            for (std::size_t i : list)
                if (dist(i) < dist(best)) best = i;
            taken[best] = true;
            out.push_back(pts[best]);
        }
        return true;
    }
};

TEST(OutlineConstruction, MatchesALiteralReadingOnSeededShapes) {
    testing_support::LogCapture log;  // the failed orderings warn
    OutlineBuilder builder;
    int failures = 0, withHoles = 0;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        // The raw output of mt19937 is fixed by the standard, so a seed named in a failure message
        // gives the same shape on every platform.
        std::mt19937 rng(seed);
        std::set<std::pair<int, int>> set{{8, 8}};
        Points tiles{{8, 8}};
        const int count = 1 + static_cast<int>(rng() % 60);
        // Rejected picks do not count and are tried again. It ends because at most 60 of the 17 x
        // 17 = 289 cells are needed.
        while (static_cast<int>(tiles.size()) < count) {
            Vector2Int t = tiles[rng() % tiles.size()];
            if (rng() % 25 == 0) {
                t = {static_cast<int>(rng() % 17), static_cast<int>(rng() % 17)};  // now and then a piece apart
            } else {
                const int d = static_cast<int>(rng() % 4);
                // The comparisons act as 0 or 1, so d from 0 to 3 moves one cell right, left, up
                // or down from a tile already chosen.
                t = {t.x + (d == 0) - (d == 1), t.y + (d == 2) - (d == 3)};
            }
            // The range is tested first, so a cell outside the grid never enters the set.
            // Coordinates from 0 to 16 also keep the literal reading's keys distinct.
            if (t.x < 0 || t.y < 0 || t.x > 16 || t.y > 16 || !set.insert({t.x, t.y}).second) continue;
            tiles.push_back(t);
        }
        Loops expected, loops;
        int failed = -1;
        LiteralOutline::Build(tiles, expected, failed);
        ASSERT_TRUE(builder.Build(tiles, loops, "test"));
        if (failed >= 0) {
            ++failures;
            // The literal reading leaves the loops after the failed one as raw cells; they
            // are dropped here.
            bool after = false;
            // Iteration runs by key, with loop 0 in front, although loop 0 is ordered last. The
            // walk therefore starts behind it and erases the holes that follow the failed one.
            for (auto it = std::next(expected.begin()); it != expected.end();) {
                if (after) it = expected.erase(it);
                else after = it++->first == failed;
            }
            // When a hole failed, loop 0 was never ordered and has to go too. When loop 0 itself
            // failed, it stays as an empty loop.
            if (failed != 0) expected.erase(0);
        }
        withHoles += loops.size() > 1;
        ASSERT_EQ(loops, expected) << "seed " << seed;
    }
    // The seeds reach both kinds of shapes.
    EXPECT_GT(failures, 0);
    // Without these two checks the comparison could pass on simple shapes alone and say nothing
    // about holes or failed orderings.
    EXPECT_GT(withHoles, 0);
}

// ---- the components -------------------------------------------------------------------

class OutlineScene : public ::testing::Test {
protected:
    OutlineScene() {
        root = GameObject::Create("Outline");
        // A layer other than 0 shows that the lines take it over from their owner.
        root->set_layer(9);
        // Goes through the addresses of the three members to fill them. Each sprite gets its own
        // texture, so a test can tell from a material which sprite was used.
        for (auto* sprite : {&outer, &inner, &dotted}) {
            auto* texture = engine::Object::Create<engine::render::Texture2D>(8, 8);
            *sprite = engine::render::Sprite::Create(texture, engine::Rect(0, 0, 8, 8));
        }
    }
    ~OutlineScene() override {
        for (auto* sprite : {outer, inner, dotted}) {
            // The texture is reached through its sprite, so it has to be destroyed first.
            engine::Object::DestroyImmediate(sprite->texture());
            engine::Object::DestroyImmediate(sprite);
        }
    }

    // Map corners move by -601 on both axes, and the map's y becomes the world's z: (13, 23) lands
    // at (-588, 0, -578).
    static std::vector<Vector3> World(const Points& corners) {
        std::vector<Vector3> out;
        for (const auto& c : corners) out.emplace_back(static_cast<float>(c.x) - 601, 0.0f, static_cast<float>(c.y) - 601);
        return out;
    }

    // As a member it exists before the constructor body creates any object, and it is still alive
    // while the destructor body destroys the sprites.
    testing_support::TestPlayer player{1.0 / 30};
    GameObject* root = nullptr;
    engine::render::Sprite* outer = nullptr;
    engine::render::Sprite* inner = nullptr;
    engine::render::Sprite* dotted = nullptr;
};

engine::render::Texture* MainTex(engine::render::Material* m) { return m->GetTexture(engine::render::Shader::PropertyToID("_MainTex")); }

TEST_F(OutlineScene, MapLineRendererDrawsEachLoopAsAClosedWorldLine) {
    auto* r = root->AddComponent<MapLineRenderer>();
    r->m_RealOuterSprite = outer;
    r->m_RealInnerSprite = inner;
    r->m_DottedSprite = dotted;
    const Color color(0.2f, 0.4f, 0.6f, 1);
    // The false asks for the solid look, so the first width of 0.3 must be used and the 0.15
    // ignored.
    r->UpdateGrid(Ids(Block(10, 20, 3, 3, {{11, 21}})), false, 0.3f, 0.15f, color);

    struct Expect {
        int key;
        Points corners;
        engine::render::Sprite* sprite;
    };
    // The outer border must use the outer sprite and the hole the inner one.
    for (const Expect& e : {Expect{0, {{13, 23}, {13, 20}, {10, 20}, {10, 23}}, outer}, Expect{1, {{12, 22}, {12, 21}, {11, 21}, {11, 22}}, inner}}) {
        LineRenderer* line = r->lineRenderer(e.key);
        ASSERT_NE(line, nullptr) << e.key;
        EXPECT_EQ(line->gameObject()->name(), std::to_string(e.key));
        EXPECT_EQ(line->transform()->parent(), root->transform());
        EXPECT_EQ(line->gameObject()->layer(), 9);
        EXPECT_EQ(line->positions(), World(e.corners)) << e.key;
        EXPECT_TRUE(line->loop());
        EXPECT_TRUE(line->useWorldSpace());
        EXPECT_EQ(line->shadowCastingMode(), engine::render::ShadowCastingMode::Off);
        EXPECT_FALSE(line->allowOcclusionWhenDynamic());
        EXPECT_EQ(line->textureMode(), LineTextureMode::Stretch);
        EXPECT_FLOAT_EQ(line->startWidth(), 0.3f);
        // Both ends are checked as well as the multiplier, so the line must keep one width along
        // its whole length.
        EXPECT_FLOAT_EQ(line->endWidth(), 0.3f);
        EXPECT_FLOAT_EQ(line->widthMultiplier(), 0.3f);
        EXPECT_EQ(line->startColor(), color);
        EXPECT_EQ(line->endColor(), color);
        auto* material = line->sharedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->shaderName(), "Sprites/Default");
        EXPECT_EQ(material->globalIlluminationFlags(), engine::render::MaterialGlobalIlluminationFlags::None);
        EXPECT_EQ(MainTex(material), e.sprite->texture()) << e.key;
    }
    EXPECT_EQ(r->drawPoints().size(), 2u);
}

TEST_F(OutlineScene, DottedLookUsesTheDottedMaterialForEveryLoop) {
    auto* r = root->AddComponent<MapLineRenderer>();
    r->m_RealOuterSprite = outer;
    r->m_DottedSprite = dotted;
    // The flag picks the second width, 0.15. No inner sprite is assigned, and the hole must still
    // be drawn because both loops use the dotted one.
    r->UpdateGrid(Ids(Block(0, 0, 3, 3, {{1, 1}})), true, 0.3f, 0.15f, Color::white);
    LineRenderer* lines[] = {r->lineRenderer(0), r->lineRenderer(1)};
    for (LineRenderer* line : lines) {
        ASSERT_NE(line, nullptr);
        // Both lines must share the one material stored under the dotted key, not hold equal
        // copies.
        EXPECT_EQ(line->sharedMaterial(), r->GetMaterial(MapLineRenderer::DOTTED_MATERIAL_KEY));
        EXPECT_EQ(MainTex(line->sharedMaterial()), dotted->texture());
        EXPECT_EQ(line->textureMode(), LineTextureMode::Tile);
        EXPECT_FLOAT_EQ(line->startWidth(), 0.15f);
    }
}

TEST_F(OutlineScene, EachUpdateReplacesTheWholeOutline) {
    auto* r = root->AddComponent<MapLineRenderer>();
    r->UpdateGrid(Ids(Block(0, 0, 3, 3, {{1, 1}})), false, 0.2f, 0.1f, Color::white);
    // These references turn false once their object is destroyed, so they can be tested after the
    // update, where raw pointers would dangle.
    engine::ObjRef<LineRenderer> oldOuter(r->lineRenderer(0)), oldHole(r->lineRenderer(1));
    engine::ObjRef<engine::render::Material> oldMaterial(oldOuter->sharedMaterial());

    r->UpdateGrid(Ids({{4, 4}}), false, 0.2f, 0.1f, Color::white);
    // Destruction is carried out during the step, so the old line objects can be checked only
    // after it.
    player.Step();
    EXPECT_FALSE(oldOuter);
    EXPECT_FALSE(oldHole);
    EXPECT_FALSE(oldMaterial);
    ASSERT_NE(r->lineRenderer(0), nullptr);
    EXPECT_EQ(r->lineRenderer(0)->positions(), World({{5, 5}, {5, 4}, {4, 4}, {4, 5}}));
    // The new shape has no hole, so the entry for key 1 must be gone and not point to the
    // destroyed line.
    EXPECT_EQ(r->lineRenderer(1), nullptr);
    EXPECT_EQ(root->transform()->childCount(), 1);

    // An empty table clears and draws nothing; so does destroying the component.
    r->UpdateGrid({}, false, 0.2f, 0.1f, Color::white);
    player.Step();
    EXPECT_TRUE(r->drawPoints().empty());
    EXPECT_EQ(root->transform()->childCount(), 0);
    r->UpdateGrid(Ids({{4, 4}}), false, 0.2f, 0.1f, Color::white);
    // Only the component is destroyed. The root stays, so its child count shows that the component
    // took its line objects with it.
    engine::Object::Destroy(r);
    player.Step();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

class UiOutlineScene : public OutlineScene {
protected:
    UiOutlineScene() {
        canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        picture = GameObject::Create<engine::ui::RectTransform>("World Map Picture");
        picture->transform()->SetParent(canvas->transform(), false);
        // Differs from the layer 9 of the base scene's root, so a line with layer 5 can have got
        // it only from the picture.
        picture->set_layer(5);
    }
    GameObject* canvas = nullptr;
    GameObject* picture = nullptr;
};

TEST_F(UiOutlineScene, WorldMapLBLineRendererDrawsClosedPolylinesOnTheIsometricPicture) {
    // Equal coordinates lie on the picture's vertical middle, so x is 0, and y is 10.956522 - 655,
    // about -644.04.
    EXPECT_EQ(WorldMapLBLineRenderer::WorldPosToUiPos({10, 10}), Vector2(0, 10 * 1.0956522f - 655));
    auto* r = picture->AddComponent<WorldMapLBLineRenderer>();
    r->m_RealOuterSprite = outer;
    r->m_RealInnerSprite = inner;
    // The colour goes in with alpha 1 and must come out with 0.7, both in the component and on the
    // lines.
    r->UpdateGrid(Ids(Block(10, 20, 3, 3, {{11, 21}})), 2.5f, Color(1, 0, 0, 1));
    EXPECT_EQ(r->m_Color, Color(1, 0, 0, 0.7f));

    for (const auto& [key, corners] : Loops{{0, {{13, 23}, {13, 20}, {10, 20}, {10, 23}}}, {1, {{12, 22}, {12, 21}, {11, 21}, {11, 22}}}}) {
        auto* line = r->lineRenderer(key);
        ASSERT_NE(line, nullptr) << key;
        std::vector<Vector2> expected;
        for (const auto& c : corners) expected.push_back(WorldMapLBLineRenderer::WorldPosToUiPos(Vector2(static_cast<float>(c.x), static_cast<float>(c.y))));
        // The polyline is closed by repeating its first point, so four corners give five points.
        expected.push_back(expected.front());
        EXPECT_EQ(line->Points(), expected) << key;
        EXPECT_EQ(line->gameObject()->name(), std::to_string(key));
        EXPECT_EQ(line->gameObject()->layer(), 5);
        EXPECT_EQ(line->transform()->parent(), picture->transform());
        // Scale 1 and position 0 under the picture mean the points are read directly in the
        // picture's own space.
        EXPECT_EQ(line->transform()->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(line->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_FALSE(line->raycastTarget());
        EXPECT_EQ(line->LineJoins, CV::UISystem::JoinType::Miter);
        EXPECT_EQ(line->sprite(), outer) << "holes are drawn with the outer sprite too";
        EXPECT_FLOAT_EQ(line->lineThickness, 2.5f);
        EXPECT_EQ(line->color(), Color(1, 0, 0, 0.7f));
    }
    // The mesh is looked at only after a frame has run, which gives the canvas the chance to build
    // it.
    player.Step();
    EXPECT_FALSE(r->lineRenderer(0)->mesh().vertices.empty());
}

TEST_F(OutlineScene, ScriptsOutlineTheTilesOfATable) {
    // Has to run before ApplyAll so that the outline classes are bound in this environment.
    CV::RegisterWorldmapLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    auto* r = root->AddComponent<MapLineRenderer>();
    auto* lb = root->AddComponent<WorldMapLBLineRenderer>();
    env.Global().Set("outline", r);
    env.Global().Set("lb", lb);
    // Only integer keys with boolean values are tiles: false counts, the others do not.
    env.DoString(R"(
        local tiles = { [50007] = true, [60007] = false, [70007] = 1, [80007.5] = true, name = true }
        outline:UpdateGrid(tiles, false, 0.3, 0.1, engine.Color(1, 1, 1, 1))
        lb:UpdateGrid({ [50007] = true }, 1.5, engine.Color(0, 1, 0, 1))
        local p = lb:WorldPosToUiPos(engine.Vector2(10, 10))
        assert(math.abs(p.x) < 1e-4 and math.abs(p.y - (10 * 1.0956522 - 655)) < 1e-3)
    )", "probe");
    // Ids 50007 and 60007 are tiles (5, 7) and (6, 7), so the box runs from x 5 to 7. Had 70007
    // with its value 1 been counted, it would reach 8.
    EXPECT_EQ(r->drawPoints(), (Loops{{0, {{7, 8}, {7, 7}, {5, 7}, {5, 8}}}}));
    EXPECT_EQ(lb->drawPoints(), (Loops{{0, {{6, 8}, {6, 7}, {5, 7}, {5, 8}}}}));
    // The 0.7 alpha replaces the script's alpha of 1 just as it does for a C++ caller.
    EXPECT_EQ(lb->m_Color, Color(0, 1, 0, 0.7f));
}

class SimpleLineScene : public OutlineScene {
protected:
    // The index is static and shared by all tests, so it is emptied before and after each one.
    SimpleLineScene() { AOIDataManager::ResetIndex(); }
    ~SimpleLineScene() override {
        // The controller is reached through a static pointer, which must not carry over into the
        // next test.
        MapController::SetInstance(nullptr);
        AOIDataManager::ResetIndex();
    }
    // A map whose tile positions are offset by (52, 53) from map tile positions.
    static void IndexMap() {
        MapData map;
        map.m_MapId = 77;
        map.m_MapSize = {100, 100};
        map.m_AOIGridSize = {10, 10};
        map.m_LBOffset = {3, 4};
        map.m_EdgeSize = {1, 1};
        // The manager is a temporary that is gone after this statement, so the later lookups
        // depend on Init storing the map in shared state.
        AOIDataManager().Init(map);
    }
};

TEST_F(SimpleLineScene, DrawsASquareAroundTheBlockInMapTilePositions) {
    // Its material is made when it first becomes active, from the dotted sprite.
    root->SetActive(false);
    auto* r = root->AddComponent<MapSimpleLineRenderer>();
    r->m_dottedSprite = dotted;
    r->m_normalSprite = outer;
    // The sprites are assigned before this, because activation builds the material from the dotted
    // one.
    root->SetActive(true);
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->shaderName(), "Sprites/Default");
    EXPECT_EQ(MainTex(r->material()), dotted->texture());

    // No map controller yet: nothing happens, and the look setters have no line to change.
    r->DrawLine(10, 20, 3);
    r->SetColor(Color(1, 0, 0, 1));
    r->SetNormalTexture();
    // With no line made, the setters must leave the material alone too: it stays white and keeps
    // the dotted texture.
    EXPECT_EQ(r->lineRenderer(), nullptr);
    EXPECT_EQ(r->material()->color(), Color::white);
    EXPECT_EQ(MainTex(r->material()), dotted->texture());

    // Drawing needs both the indexed map for the offset and the controller instance set below.
    IndexMap();
    auto* mapObject = GameObject::Create("Map");
    MapController::SetInstance(mapObject->AddComponent<MapController>());
    r->DrawLine(10, 20, 3);
    LineRenderer* line = r->lineRenderer();
    ASSERT_NE(line, nullptr);
    // The block starts at 10 - 52 = -42 and 20 - 53 = -33, and its side of 3 takes it to -39 and
    // -30. The corners begin at the lowest one and go up in z first.
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{-42, 0, -33}, {-42, 0, -30}, {-39, 0, -30}, {-39, 0, -33}}));
    EXPECT_EQ(line->transform()->parent(), root->transform());
    EXPECT_EQ(line->gameObject()->layer(), 9);
    EXPECT_TRUE(line->loop());
    EXPECT_EQ(line->sharedMaterial(), r->material());
    EXPECT_EQ(line->textureMode(), LineTextureMode::Tile);
    // No width was set by the test, so this is the component's own default for the dotted look.
    EXPECT_FLOAT_EQ(line->startWidth(), 0.05f);
    EXPECT_EQ(line->startColor(), Color::white);

    // The same line moves; the look switches between solid and dotted.
    r->m_normalSize = 0.2f;
    r->DrawLine(0, 0, 1);
    // The pointer must be the same: a second call reuses the line object and only replaces its
    // positions.
    EXPECT_EQ(r->lineRenderer(), line);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{-52, 0, -53}, {-52, 0, -52}, {-51, 0, -52}, {-51, 0, -53}}));
    r->SetNormalTexture();
    EXPECT_EQ(MainTex(r->material()), outer->texture());
    EXPECT_EQ(line->textureMode(), LineTextureMode::Stretch);
    // The solid look takes its width from m_normalSize, which was set to 0.2 before the switch.
    // Going back to dotted below restores 0.05, so the two widths are kept apart.
    EXPECT_FLOAT_EQ(line->endWidth(), 0.2f);
    r->SetDottedTexture();
    EXPECT_EQ(MainTex(r->material()), dotted->texture());
    EXPECT_EQ(line->textureMode(), LineTextureMode::Tile);
    EXPECT_FLOAT_EQ(line->endWidth(), 0.05f);
    r->SetColor(Color(1, 0, 0, 1));
    // The colour is set on the component's material, which the line shares.
    EXPECT_EQ(r->material()->color(), Color(1, 0, 0, 1));

    // A block at the edge of the int range wraps instead of overflowing.
    r->DrawLine(INT_MAX, 0, 1);
    // Only the number of corners is checked, not where they land.
    EXPECT_EQ(line->positions().size(), 4u);
}

}  // namespace
