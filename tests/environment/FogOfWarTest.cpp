// Fog of war: neighbour sprites, unlocking, the fade and the instanced batches in view.
#include <map>
#include <set>

#include "EnvironmentTestSupport.h"
#include "engine/core/Time.h"
#include "environment/fogofwar/FogManager.h"
#include "support/LogCapture.h"

namespace environment_test {
namespace {

using CV::FogManager;

// Builds a fog grid and a camera looking at it, then reads the result from the cells and from the
// camera's instanced draws. Unlocking only takes effect when a frame is stepped, so tests call
// Step between Unlock and their checks.
class FogOfWarTest : public EnvFixture {
protected:
    // Sprite set i has one sprite, 4 texels wide, starting at texel 4i of a 64 texel texture. Its
    // rectangle therefore starts at 4i/64, which SetOf turns back into i: set 4 starts at 0.25,
    // and 0.25 * 64 / 4 = 4.
    FogOfWarTest() {
        texture = Own(Object::Create<Texture2D>(64, 16));
        material = Own(Object::Create<Material>(std::string("Vorel/Fog")));
        for (int i = 0; i < FogManager::kSpriteSets; ++i) {
            FogManager::SpriteSet set;
            set.m_Sprites.emplace_back(Own(Sprite::Create(texture, Rect(static_cast<float>(i) * 4, 0, 4, 16))));
            sets.push_back(set);
        }
    }

    // The fields must be filled while the object is inactive, since the grid is built from them on
    // activation. Cells can be queried as soon as this returns, without a step.
    FogManager* MakeFog(const RectInt& rect, std::vector<FogManager::Fog> fogs, const Vector3& at = Vector3::zero) {
        GameObject* go = Make("Fog");
        go->SetActive(false);
        go->transform()->set_position(at);
        auto* fog = go->AddComponent<FogManager>();
        fog->m_Rect = rect;
        fog->m_Material = material;
        fog->m_Sprites = sets;
        fog->m_Fogs = std::move(fogs);
        go->SetActive(true);
        return fog;
    }

    // A camera straight above (x, z) at that height.
    Camera* MakeCamera(float x, float height, float z) {
        GameObject* go = Make("Camera");
        go->transform()->set_position({x, height, z});
        go->transform()->set_eulerAngles({90, 0, 0});
        return go->AddComponent<Camera>();
    }

    // The pointers refer to entries in the camera's own list, so fetch them again after each Step.
    static std::vector<const DrawEntry*> Batches(const Camera* camera) {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry& e : camera->drawList())
            if (e.kind == DrawEntry::Kind::DrawMeshInstanced) out.push_back(&e);
        return out;
    }
    // Adds up instances over all batches, so the count doesn't depend on how the cells were split.
    static int Drawn(const Camera* camera) {
        int n = 0;
        for (const DrawEntry* e : Batches(camera)) n += e->instanceCount;
        return n;
    }
    static std::vector<Vector4> Array(const DrawEntry& e, const char* name) { return e.block->GetVectorArray(Shader::PropertyToID(name)); }
    // The sprite set whose rectangle this is.
    static int SetOf(const Vector4& rect) { return static_cast<int>(std::lround(rect.x * 64 / 4)); }

    // Raw pointers only: Own hands the objects to the base fixture, which destroys them after the
    // test.
    Texture2D* texture = nullptr;
    Material* material = nullptr;
    std::vector<FogManager::SpriteSet> sets;
};

// One clear side gives 2 to 5 (up, right, down, left), two adjacent clear sides give 10 to 13, and
// a lone clear diagonal gives a value from 6 to 9. The y axis points up.
TEST_F(FogOfWarTest, ALockedCellPicksItsSpriteByTheClearNeighbours) {
    using Clear = std::set<std::pair<int, int>>;
    struct Case {
        Clear clear;
        int index;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, 10},   // up and right
        {{{0, -1}}, 4},           // down only
        {{{-1, 0}}, 5},           // left only
        {{{-1, 1}}, 9},           // upper-left diagonal only
        {{}, 0},                  // fog all around
        {{{0, 1}, {-1, 0}}, 13},  // up and left, right locked
        {{{0, 1}}, 2},
        {{{1, 0}, {0, -1}}, 11},
        {{{0, -1}, {-1, 0}}, 12},
        {{{1, 1}}, 6},
    };
    for (const Case& c : cases) {
        // The cell is at (0, 0), so the coordinates passed to the callback are the neighbour
        // offsets listed in the case.
        const int index = FogManager::IndexFromNeighbours(0, 0, [&](int x, int y) { return c.clear.count({x, y}) != 0; });
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(FogOfWarTest, UnlockingClearsTheRegionAndReshapesItsBorder) {
    FogManager* fog = MakeFog(RectInt(0, 0, 10, 10), {{1, {{4, 4}, {5, 4}}}});
    // Fog all around gives shape 0. This is the old shape that the fade later starts from.
    EXPECT_EQ(fog->CellAt(4, 5)->index(), 0);
    fog->Unlock(1);
    Step();
    EXPECT_TRUE(fog->CellAt(4, 4)->state);
    // A clear cell has its own index, 1, whatever its neighbours are.
    EXPECT_EQ(fog->CellAt(4, 4)->index(), 1);
    // The clear cell (5, 4) also touches this one diagonally, yet the result is the plain 4: a
    // straight neighbour outranks a diagonal.
    EXPECT_EQ(fog->CellAt(4, 5)->index(), 4);   // the clear cell is below
    EXPECT_EQ(fog->CellAt(3, 4)->index(), 3);   // to its right
    EXPECT_EQ(fog->CellAt(6, 3)->index(), 9);   // upper-left diagonal
    // lastIndex keeps the shape from before the unlock, so the fade can blend from 0 to 4.
    EXPECT_EQ(fog->CellAt(4, 5)->lastIndex, 0);
    EXPECT_TRUE(fog->isInAnim());
    EXPECT_TRUE(material->IsKeywordEnabled("_FOG_ANIMATION"));
    // Again: nothing changes, no new fade.
    fog->Unlock(1);
    Step();
    // The cell's index is 4 by now. A lastIndex still at 0 shows that the repeated unlock did not
    // take the new shape as a starting point.
    EXPECT_EQ(fog->CellAt(4, 5)->lastIndex, 0);
}

TEST_F(FogOfWarTest, RegionCellsOutsideTheGridAreIgnoredAndBorderNeighboursCountAsLocked) {
    // Region 1 has just one cell, in column -1, left of the grid. Region 2 is the corner cell,
    // whose left and lower neighbours don't exist.
    FogManager* fog = MakeFog(RectInt(0, 0, 10, 10), {{1, {{-1, 5}}}, {2, {{0, 0}}}});
    fog->Unlock(1);
    Step();
    // Cell (0, 5) lies right beside the unlocked position outside the grid and still counts it as
    // locked.
    EXPECT_EQ(fog->CellAt(0, 5)->index(), 0);
    EXPECT_EQ(fog->CellAt(-1, 5), nullptr);
    fog->Unlock(2);
    Step();
    EXPECT_EQ(fog->CellAt(0, 1)->index(), 4);
    // Only the lower-left diagonal is clear for this cell, which gives 8.
    EXPECT_EQ(fog->CellAt(1, 1)->index(), 8);
}

// Built by hand rather than with MakeFog, because the initial ids must be set before the object is
// activated.
TEST_F(FogOfWarTest, InitialRegionsClearWithoutAFadeAndRepeatedIdsWarn) {
    testing_support::LogCapture log;
    GameObject* go = Make("Fog");
    go->SetActive(false);
    auto* fog = go->AddComponent<FogManager>();
    fog->m_Rect = RectInt(0, 0, 10, 10);
    fog->m_Fogs = {{3, {{5, 5}}}, {3, {{1, 1}}}};
    fog->m_InitializeIds = {3};
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("region 3 is listed more than once"));
    EXPECT_TRUE(fog->CellAt(5, 5)->state);
    // The first listing of an id wins: the cell from the second entry for region 3 stays locked.
    EXPECT_FALSE(fog->CellAt(1, 1)->state);
    EXPECT_EQ(fog->CellAt(5, 6)->index(), 4);
    // Old and new shape are equal from the start, so there is nothing to blend and no fade begins.
    EXPECT_EQ(fog->CellAt(5, 6)->lastIndex, 4);
    Step();
    EXPECT_FALSE(fog->isInAnim());
}

// An instanced draw takes at most 1023 instances, so 50 * 50 = 2500 cells split into 1023 + 1023 +
// 454.
TEST_F(FogOfWarTest, TwoThousandFiveHundredCellsGoOutInThreeBatches) {
    MakeFog(RectInt(0, 0, 50, 50), {});
    Camera* camera = MakeCamera(25, 100, 25);
    Step();
    const auto batches = Batches(camera);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0]->instanceCount, 1023);
    EXPECT_EQ(batches[1]->instanceCount, 1023);
    EXPECT_EQ(batches[2]->instanceCount, 454);
    EXPECT_EQ(batches[0]->castShadows, ShadowCastingMode::Off);
    EXPECT_FALSE(batches[0]->receiveShadows);
    // The first cell of the first row, at its centre.
    const Vector3 first = (*batches[0]->instances)[0].GetPosition();
    EXPECT_FLOAT_EQ(first.x, 0.5f);
    EXPECT_FLOAT_EQ(first.z, 0.5f);
    const std::vector<Vector4> rects = Array(*batches[2], "_UVRects");
    // The array is cut to the batch's 454 instances and not padded to a full 1023.
    ASSERT_EQ(rects.size(), 454u);
    // Each cell is surrounded by fog and uses set 0: 4 of 64 texels wide and the full height.
    EXPECT_TRUE(Near(rects[0], Vector4(0, 0, 4.0f / 64, 1)));
}

TEST_F(FogOfWarTest, DuringTheFadeChangedCellsDrawWithBothRectangles) {
    FogManager* fog = MakeFog(RectInt(0, 0, 10, 10), {{1, {{4, 4}}}});
    Camera* camera = MakeCamera(5, 30, 5);
    Step();
    EXPECT_EQ(Drawn(camera), 100);
    fog->Unlock(1);
    Step();  // refreshed at the end of the frame: the fade starts
    Step();
    ASSERT_EQ(Batches(camera).size(), 1u);
    EXPECT_EQ(Drawn(camera), 100);  // the unlocked cell changed: drawn during the fade
    const DrawEntry& batch = *Batches(camera)[0];
    const auto now = Array(batch, "_UVRects");
    const auto before = Array(batch, "_LastUVRects");
    std::map<int, std::pair<int, int>> byCell;  // row-major cell -> (new, old)
    for (int i = 0; i < batch.instanceCount; ++i) {
        const Vector3 p = (*batch.instances)[static_cast<std::size_t>(i)].GetPosition();
        // Cell centres lie at half units, so truncation gives column and row: (4.5, 5.5) becomes 5
        // * 10 + 4 = 54.
        byCell[static_cast<int>(p.z) * 10 + static_cast<int>(p.x)] = {SetOf(now[static_cast<std::size_t>(i)]), SetOf(before[static_cast<std::size_t>(i)])};
    }
    // The unlocked cell goes from full fog, 0, to clear, 1. The cell above it goes from 0 to 4.
    EXPECT_EQ(byCell[44], std::make_pair(1, 0));
    EXPECT_EQ(byCell[54], std::make_pair(4, 0));
    EXPECT_GT(batch.block->GetFloat(Shader::PropertyToID("_AnimDuration")), -1.0f);
    // After the 2 s curve the fade ends and the unlocked cell is no longer drawn.
    Step(45);
    // The test player advances 1/20 s per frame, so 45 frames are 2.25 s, just past the end of the
    // curve.
    EXPECT_FALSE(fog->isInAnim());
    EXPECT_FALSE(material->IsKeywordEnabled("_FOG_ANIMATION"));
    // With the fade over, the one clear cell drops out: 100 - 1 = 99.
    EXPECT_EQ(Drawn(camera), 99);
}

TEST_F(FogOfWarTest, TheViewIsMeasuredFromTheObjectAndClampedToTheGrid) {
    MakeFog(RectInt(0, 0, 10, 10), {}, {100, 2, 100});
    // The camera is 30 units above the fog's own height of 2 and over the middle of the moved
    // grid. Measured from the world origin, x = 105 would fall outside columns 0 to 9 and the
    // count below would fail.
    Camera* camera = MakeCamera(105, 32, 105);
    Step();
    ASSERT_EQ(Drawn(camera), 100);
    const Vector3 first = (*Batches(camera)[0]->instances)[0].GetPosition();
    EXPECT_FLOAT_EQ(first.x, 100.5f);
    EXPECT_FLOAT_EQ(first.y, 2);
    EXPECT_FLOAT_EQ(first.z, 100.5f);
}

// The visible range has to be cut to the grid before cells are walked. With a 60 degree field of
// view, this pitch leaves the upper edge 0.01 degrees below the horizon, which from height 1 meets
// the plane about 5700 units away, while the grid ends at 200.
TEST_F(FogOfWarTest, ACameraNearTheLevelEndsItsWalkInsideTheGrid) {
    MakeFog(RectInt(-200, -200, 400, 400), {});
    GameObject* go = Make("Camera");
    // The upper edge of the view meets the plane thousands of units away.
    go->transform()->set_position({0, 1, 0});
    go->transform()->set_eulerAngles({30.01f, 0, 0});
    Camera* camera = go->AddComponent<Camera>();
    Step();
    EXPECT_LE(Drawn(camera), 400 * 400);
    EXPECT_GT(Drawn(camera), 0);
}

TEST_F(FogOfWarTest, BadCellSizesAndMissingSpritesDrawSafely) {
    testing_support::LogCapture log;
    FogManager* fog = MakeFog(RectInt(0, 0, 4, 4), {});
    // Cleared after activation, so the grid already exists and only the sprite lookup comes up
    // empty.
    fog->m_Sprites.clear();
    Camera* camera = MakeCamera(2, 10, 2);
    Step();
    ASSERT_EQ(Drawn(camera), 16);
    // Cells without a sprite are still drawn, with an all-zero rectangle.
    EXPECT_TRUE(Near(Array(*Batches(camera)[0], "_UVRects")[0], Vector4(0, 0, 0, 0)));
    // All 16 cells lack a sprite, yet the message is logged once.
    EXPECT_EQ(log.Count("gives no sprite"), 1u);
    fog->m_CellSize = Vector2(0, 1);
    // Two frames, to show that the cell size message isn't repeated every frame while nothing is
    // drawn.
    Step(2);
    EXPECT_EQ(Drawn(camera), 0);
    EXPECT_EQ(log.Count("cell size is not above 0"), 1u);
}

}  // namespace
}  // namespace environment_test
