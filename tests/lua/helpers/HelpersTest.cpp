// The value and transform helpers through the real binding layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UiLua.h"
#include "lua/helpers/GameObjectGroup.h"
#include "lua/helpers/Helpers_lua.h"
#include "lua/helpers/MathUtility.h"
#include "lua/helpers/PassStringUtils.h"
#include "support/TestPlayer.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::RectInt;
using engine::Transform;
using engine::Vector3;
using CV::Utility::MathUtility;

// Gives each test a fresh Lua environment with the helpers, UI and math bound. Objects are made in
// C++ and published as Lua globals, so a test can act from one side and check from the other.
class HelpersTest : public ::testing::Test {
protected:
    // The two Register calls take no environment, so they come before ApplyAll, which is handed
    // this one.
    HelpersTest() {
        CV::Lua::RegisterHelpersLua();
        engine::ui::RegisterUiLua();
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
    }
    // The string store is reached through static calls and outlives a fixture. Without this, texts
    // left by one test would shift the ids another expects to start at 0.
    ~HelpersTest() override { CV::String::PassStringUtils::ClearAllStrings(); }

    // Publishes the transform under the object's own name. A second call with the same name points
    // the global at the new transform, which the row test relies on when it makes a new "t" for
    // each row.
    Transform* NewTransform(const std::string& name) {
        auto* go = GameObject::Create(name);
        env.Global().Set(name, go->transform());
        return go->transform();
    }
    // The text is placed after "return ", so it must be an expression and not a statement. If it
    // yields several values, the first one is taken.
    template <typename T>
    T Eval(const std::string& expression) {
        return env.DoString("return " + expression).at(0).As<T>();
    }
    // An empty text means that the chunk ran without error, so tests compare with "" to require a
    // failure.
    std::string ErrorOf(const std::string& chunk) {
        auto result = env.TryDoString(chunk);
        return result ? std::string() : result.Error();
    }

    // Declared before env, so it is destroyed after it: the Lua state goes while the player still
    // exists.
    testing_support::TestPlayer player;
    engine::lua::Env env;
};

// Compares each axis within an absolute 1e-4, and the label tells which table row failed.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& label) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << label;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << label;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << label;
}

TEST(MathUtilityTest, RectOverlap) {
    struct Case {
        RectInt a, b;
        bool overlap;
    };
    // Rectangles are x, y, width, height. In the first row the right edge is 0 + 2 = 2, equal to
    // the other's left edge, and that counts as overlap; with the left edge at 3 it does not. In
    // the large rows 2147483000 + 2000 = 2147485000 lies above the int maximum of 2147483647, so
    // the edges need a wider type.
    const Case cases[] = {
        {{0, 0, 2, 2}, {2, 0, 2, 2}, true},   // touching edges
        {{0, 0, 2, 2}, {3, 0, 2, 2}, false},  // a gap of one
        {{0, 0, 2, 2}, {1, 1, 2, 2}, true},
        {{0, 0, 2, 2}, {0, 3, 2, 2}, false},
        // Near the ends of the int range: 32-bit sums would wrap and call these overlapping.
        {{2147483000, 0, 2000, 2}, {-2147483000, 0, 2000, 2}, false},
        {{-2147483000, 0, 2000, 2}, {2147483000, 0, 2000, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtility::IsRectOverlap(c.a, c.b), c.overlap) << c.a.ToString() << " " << c.b.ToString();
}

TEST(MathUtilityTest, LineIntersect) {
    struct Case {
        const char* name;
        Vector3 a, b, c, d;
        bool crossed;
        Vector3 point;
    };
    // Segment a-b is tested against c-d. Off centre, the lines y = x and x + y = 2 meet at (1, 1).
    // Merely touching with an end point is not a crossing, nor is lying on the same line, and a
    // height difference of 0.01 is enough to miss.
    const Case cases[] = {
        {"right angle", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, {1, 0, 0}},
        {"off centre", {0, 0, 0}, {4, 4, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"lifted off the plane", {0, 0, 0}, {2, 0, 0}, {1, -1, 0.01f}, {1, 1, 0.01f}, false, {0, 0, 0}},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {0, 0, 0}},
        {"ends on the other", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, false, {0, 0, 0}},
        {"apart", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a miss has to overwrite it with zeros; a function
        // that left the point alone would fail here.
        Vector3 point{9, 9, 9};
        EXPECT_EQ(MathUtility::IsLineIntersect(point, c.a, c.b, c.c, c.d), c.crossed) << c.name;
        ExpectNear(point, c.point, c.name);
    }
}

TEST_F(HelpersTest, MathUtilityFromLua) {
    EXPECT_TRUE(Eval<bool>("CV.Utility.MathUtility.IsRectOverlap(engine.RectInt(0, 0, 2, 2), engine.RectInt(2, 0, 2, 2))"));
    // The point, an output argument in C++, comes back to Lua as a second result. ok and p are
    // globals so that the Eval calls below can read them.
    env.DoString(R"(
        local V = engine.Vector3
        ok, p = CV.Utility.MathUtility.IsLineIntersect(V(0, 0, 0), V(2, 0, 0), V(1, -1, 0), V(1, 1, 0)))");
    EXPECT_TRUE(Eval<bool>("ok"));
    EXPECT_FLOAT_EQ(Eval<float>("p.x"), 1.0f);
    // xMax is derived from position and width: 1 + 3 = 4.
    EXPECT_EQ(Eval<int>("engine.RectInt(1, 2, 3, 4).xMax"), 4);
    EXPECT_EQ(Eval<int>("engine.Vector2Int(5, 6).y"), 6);
}

TEST_F(HelpersTest, PlainNumberHelpers) {
    struct Case {
        const char* expression;
        float expected;
    };
    // The angle rows go through the four diagonals and then two equal points, which give 0. The
    // normalized direction is start minus end: (3, 0) to (0, 0) gives 3 / 3 = 1 and (0, 0) to (0,
    // 4) gives -4 / 4 = -1. Equal points give 0 and 0 rather than a division by zero. Since Eval
    // takes the first value, select(1, ...) checks the first result and select(2, ...) the second.
    const Case cases[] = {
        {"GetSpriteAnimationAngle(0, 0, -1, -1)", 0.0f},
        {"GetSpriteAnimationAngle(0, 0, 1, 1)", 180.0f},
        {"GetSpriteAnimationAngle(0, 0, 1, -1)", 90.0f},
        {"GetSpriteAnimationAngle(0, 0, -1, 1)", -90.0f},
        {"GetSpriteAnimationAngle(3, 3, 3, 3)", 0.0f},
        {"GetXY2ZeroDistance(3, 4)", 5.0f},
        {"select(1, GetVector3XZNormalized(2, 2, 2, 2))", 0.0f},
        {"select(2, GetVector3XZNormalized(2, 2, 2, 2))", 0.0f},
        {"select(1, GetVector3XZNormalized(3, 0, 0, 0))", 1.0f},  // points from the end to the start
        {"select(2, GetVector3XZNormalized(0, 0, 0, 4))", -1.0f},
    };
    // Names not found among the globals are looked up in VectorUtility, so the rows can call its
    // functions without a prefix.
    env.DoString("setmetatable(_ENV, {__index = CV.Utility.VectorUtility})");
    for (const Case& c : cases) EXPECT_NEAR(Eval<float>(c.expression), c.expected, 1e-4f) << c.expression;
}

// Each row moves one transform from Lua and a twin through the engine's own setters.
TEST_F(HelpersTest, VectorUtilityRowsMatchTheEngineSetters) {
    // The Lua text acts on the global t, and the function makes the same change to the twin in
    // C++.
    struct Row {
        const char* lua;
        std::function<void(Transform&)> engine;
    };
    // Helpers that set a single axis must keep the others, so the twin reads its current values
    // back and replaces just one. For SetTPositionXZ and SetTLookAtXZ the height kept is the one
    // in world space.
    const Row rows[] = {
        {"SetTLocalPosition(t, 1, 2, 3)", [](Transform& t) { t.set_localPosition({1, 2, 3}); }},
        {"SetGLocalPosition(t.gameObject, 1, 2, 3)", [](Transform& t) { t.set_localPosition({1, 2, 3}); }},
        {"SetTPosition(t, 4, 5, 6)", [](Transform& t) { t.set_position({4, 5, 6}); }},
        {"SetTPositionXZ(t, 4, 6)", [](Transform& t) { t.set_position({4, t.position().y, 6}); }},
        {"SetTLocalPositionX(t, 7)", [](Transform& t) { t.set_localPosition({7, t.localPosition().y, t.localPosition().z}); }},
        {"SetTLocalPositionY(t, 7)", [](Transform& t) { t.set_localPosition({t.localPosition().x, 7, t.localPosition().z}); }},
        {"SetTLocalPositionZ(t, 7)", [](Transform& t) { t.set_localPosition({t.localPosition().x, t.localPosition().y, 7}); }},
        {"SetTEulerZ(t, 30)", [](Transform& t) { t.set_eulerAngles({t.eulerAngles().x, t.eulerAngles().y, 30}); }},
        {"SetTLocalEulerZ(t, 30)",
         [](Transform& t) { t.set_localEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, 30}); }},
        {"SetTLocalScaleRate(t, 2)", [](Transform& t) { t.set_localScale({2, 2, 2}); }},
        {"SetTLocalScale(t, 1, 2, 3)", [](Transform& t) { t.set_localScale({1, 2, 3}); }},
        {"SetTLookAt(t, 5, 1, 5)", [](Transform& t) { t.LookAt({5, 1, 5}); }},
        {"SetTLookAtXZ(t, 5, 5)", [](Transform& t) { t.LookAt({5, t.position().y, 5}); }},
        {"SetTRotation(t, 10, 20, 30)", [](Transform& t) { t.set_rotation(Quaternion::Euler(10, 20, 30)); }},
        {"SetTLocalRotation(t, 10, 20, 30)", [](Transform& t) { t.set_localRotation(Quaternion::Euler(10, 20, 30)); }},
        {"SetTLocalRotationWithUp(t, 45)", [](Transform& t) { t.set_localRotation(Quaternion::AngleAxis(45, Vector3::up)); }},
    };
    // New objects are made for each row, so no row starts from a pose that an earlier one left
    // behind.
    for (const Row& row : rows) {
        // Under a moved, turned and scaled parent, so world and local rows differ.
        Transform* parent = NewTransform("p");
        parent->set_localPosition({1, 1, 1});
        parent->set_localRotation(Quaternion::Euler(0, 90, 15));
        parent->set_localScale({2, 2, 2});
        Transform* t = NewTransform("t");
        // Created without NewTransform, because it needs no Lua global: only the C++ side moves
        // it.
        Transform* twin = GameObject::Create("twin")->transform();
        // Both get the same parent and the same local pose, so any difference after the two calls
        // comes from the helper. The three position components differ from each other, which makes
        // a swapped or overwritten axis visible.
        for (Transform* each : {t, twin}) {
            each->SetParent(parent, false);
            each->set_localPosition({0.5f, 1.5f, -2});
            each->set_localRotation(Quaternion::Euler(5, 10, 20));
        }
        env.DoString(std::string("CV.Utility.VectorUtility.") + row.lua);
        row.engine(*twin);
        // Local values are enough for world-space rows too, since both transforms share one
        // parent: equal local poses mean equal world poses.
        ExpectNear(t->localPosition(), twin->localPosition(), std::string(row.lua) + " position");
        ExpectNear(t->localScale(), twin->localScale(), std::string(row.lua) + " scale");
        // A quaternion and its negation describe the same rotation, so the sign of the dot product
        // is dropped. A magnitude near 1 means that the rotations match.
        EXPECT_GT(std::fabs(Quaternion::Dot(t->localRotation(), twin->localRotation())), 0.9999f) << row.lua;
    }
}

TEST_F(HelpersTest, VectorUtilityGettersAndRectRows) {
    Transform* t = NewTransform("t");
    t->set_localPosition({1, 2, 3});
    t->set_localEulerAngles({0, 0, 45});
    env.DoString("x, y, z = CV.Utility.VectorUtility.GetTLocalPosition(t)");
    // 1 + 2 + 3 = 6, so a single check covers all three results of the getter.
    EXPECT_FLOAT_EQ(Eval<float>("x + y + z"), 6.0f);
    env.DoString("x, y, z = CV.Utility.VectorUtility.GetTLocalEuler(t)");
    EXPECT_NEAR(Eval<float>("z"), 45.0f, 1e-3f);

    auto* go = GameObject::Create("rect");
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    env.Global().Set("rt", rt);
    env.Global().Set("box", box);
    // SetRTSizeDeltaY runs after SetRTSizeDelta to show that it replaces the height 50 with 60 and
    // keeps the width 100. The read-back values are globals for the sum below.
    env.DoString(R"(
        local V = CV.Utility.VectorUtility
        V.SetRTPosition(rt, 10, 20)
        V.SetRTSizeDelta(rt, 100, 50)
        V.SetRTSizeDeltaY(rt, 60)
        V.SetBoxColliderSize(box, 1, 2, 3)
        px, py = V.GetRTPosition(rt)
        sx, sy = V.GetRTSizeDelta(rt))");
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(10, 20));
    EXPECT_EQ(rt->sizeDelta(), engine::Vector2(100, 60));
    EXPECT_EQ(box->size(), Vector3(1, 2, 3));
    // 10 + 20 + 100 + 60 = 190, the position and size as Lua reads them back.
    EXPECT_FLOAT_EQ(Eval<float>("px + py + sx + sy"), 190.0f);
}

// These helpers tolerate an object that is gone: setters do nothing and getters give zeros. The
// extension methods in the next test raise an error instead, so the two families must not be
// swapped freely.
TEST_F(HelpersTest, VectorUtilityIgnoresNilAndDestroyedObjects) {
    auto* go = GameObject::Create("gone");
    env.Global().Set("t", go->transform());
    env.Global().Set("g", go);
    auto* rectObject = GameObject::Create("rect");
    env.Global().Set("rt", rectObject->AddComponent<engine::ui::RectTransform>());
    env.Global().Set("box", rectObject->AddComponent<engine::BoxCollider>());
    // Kept as a text because it runs twice, first with destroyed objects and then with nil. In the
    // line that declares local g, the argument g is still the global, since a Lua local comes into
    // scope after its own statement.
    const std::string calls = R"(
        local V = CV.Utility.VectorUtility
        V.SetTLocalPosition(t, 1, 2, 3); V.SetTPosition(t, 1, 2, 3); V.SetTPositionXZ(t, 1, 2)
        V.SetTLocalPositionX(t, 1); V.SetTEulerZ(t, 1); V.SetTLocalScaleRate(t, 2); V.SetTLookAt(t, 1, 2, 3)
        V.SetTLookAtXZ(t, 1, 2); V.SetTRotation(t, 1, 2, 3); V.SetTLocalRotationWithUp(t, 5)
        V.SetRTPosition(rt, 1, 2); V.SetRTSizeDeltaX(rt, 1); V.SetGLocalPosition(g, 1, 2, 3)
        V.SetBoxColliderSize(box, 1, 2, 3)
        local a, b, c = V.GetTLocalPosition(t)
        local d, e = V.GetRTSizeDelta(rt)
        local f, g, h = V.GetGLocalPosition(g)
        local i, j, k = V.GetTLocalEuler(t)
        return a == 0 and b == 0 and c == 0 and d == 0 and e == 0 and f == 0 and g == 0 and h == 0 and k == 0)";
    // The Lua globals keep their handles, so the chunk now meets objects that are destroyed but
    // not nil. rt and box sit on one object and go together.
    engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(rectObject);
    EXPECT_TRUE(env.DoString(calls).at(0).As<bool>()) << "destroyed";
    // Clears the same globals, so the second run passes plain nil through the same calls.
    env.DoString("t, g, rt, box = nil, nil, nil, nil");
    EXPECT_TRUE(env.DoString(calls).at(0).As<bool>()) << "nil";
}

TEST_F(HelpersTest, ExtensionMethods) {
    Transform* t = NewTransform("t");
    auto* go = GameObject::Create("rect");
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    env.Global().Set("rt", rt);
    // The last line calls an extension as a plain function with the transform as its first
    // argument. It runs after GetScale, so sx, sy and sz still hold 1, 2 and 3 while t ends at 5
    // on each axis.
    env.DoString(R"(
        t:SetScale(1, 2, 3)
        sx, sy, sz = t:GetScale()
        rt:SetUniformScale(4)
        rt:SetAnchoredPosition(7, 8)
        CV.Lua.LuaExtensions.SetUniformScale(t, 5))");
    // Packs the three results into one number: 1 * 100 + 2 * 10 + 3 = 123, so a swapped order
    // would show.
    EXPECT_FLOAT_EQ(Eval<float>("sx * 100 + sy * 10 + sz"), 123.0f);
    EXPECT_EQ(t->localScale(), Vector3(5, 5, 5));
    EXPECT_FLOAT_EQ(Eval<float>("rt:GetUniformScale()"), 4.0f);
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(7, 8));

    // The global t still refers to the transform. Calling a method on it must now raise an error,
    // as must passing nil.
    engine::Object::DestroyImmediate(t->gameObject());
    EXPECT_NE(ErrorOf("t:SetScale(1, 1, 1)"), "");
    EXPECT_NE(ErrorOf("CV.Lua.LuaExtensions.SetUniformScale(nil, 1)"), "");
}

TEST_F(HelpersTest, IntegerValueTypes) {
    // The width is negative on purpose, to tell the stored size from the ordered edges. The vector
    // makes a round trip through its Lua counterpart.
    env.DoString(R"(
        r = CV.Lua.LuaRectInt(engine.RectInt(5, 6, -2, 3))
        v = CV.Lua.LuaVector2Int(engine.Vector2Int(7, -8))
        back = v:ToVector2Int())");
    struct Case {
        const char* field;
        int value;
    };
    // With x = 5 and width = -2 the edges are 5 and 3, so xMin is 3 and xMax is 5, while x, width
    // and size keep the values given. For y, 6 + 3 = 9 is the upper edge.
    const Case cases[] = {{"r.x", 5},        {"r.y", 6},        {"r.width", -2},     {"r.height", 3},
                          {"r.xMin", 3},     {"r.xMax", 5},     {"r.yMin", 6},       {"r.yMax", 9},
                          {"r.size.x", -2},  {"r.position.y", 6}, {"r.min.x", 3},    {"r.max.y", 9},
                          {"v.x", 7},        {"back.y", -8}};
    for (const Case& c : cases) EXPECT_EQ(Eval<int>(c.field), c.value) << c.field;
}

TEST_F(HelpersTest, GameObjectGroupSwitchesOneOn) {
    auto* group = GameObject::Create("group")->AddComponent<CV::UISystem::GameObjectGroup>();
    GameObject* items[] = {GameObject::Create("a"), GameObject::Create("b"), GameObject::Create("c")};
    env.Global().Set("group", group);
    env.Global().Set("a", items[0]);
    env.Global().Set("b", items[1]);
    env.Global().Set("c", items[2]);
    // Assigns a Lua table to a C++ vector field, and the C++ size shows that the three entries
    // arrived.
    env.DoString("group.m_gameObjects = {a, b, c}");
    ASSERT_EQ(group->m_gameObjects.size(), 3u);
    EXPECT_EQ(Eval<int>("#group.m_gameObjects"), 3);

    // The index counts from 0, as in C++, so 1 selects b even though the Lua table counted from 1.
    // The chosen entry goes on and the others go off.
    env.DoString("group:SetObjectActive(1)");
    EXPECT_FALSE(items[0]->activeSelf());
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_FALSE(items[2]->activeSelf());
    // No entry has this index, so the call switches everything off.
    env.DoString("group:SetObjectActive(-1)");
    for (auto* go : items) EXPECT_FALSE(go->activeSelf());

    // A destroyed entry is skipped; the others still switch.
    engine::Object::DestroyImmediate(items[0]);
    // Slots keep their places after a destroyed entry: c still answers to 2, not to 1.
    env.DoString("group:SetObjectActive(2)");
    EXPECT_FALSE(items[1]->activeSelf());
    EXPECT_TRUE(items[2]->activeSelf());
    env.DoString("group:HideAll()");
    EXPECT_FALSE(items[2]->activeSelf());
}

TEST_F(HelpersTest, GameObjectGroupTemplateReader) {
    // Resolves {"$ref": n} through a map of ids and gives null for any other shape or an unknown
    // id. The type checks come before get, so a malformed value does not throw.
    struct ById : engine::content::TemplateResolver {
        std::map<int, engine::Object*> objects;
        engine::Object* Resolve(const nlohmann::json& value) const override {
            if (!value.is_object() || !value.contains("$ref") || !value["$ref"].is_number_integer()) return nullptr;
            auto it = objects.find(value["$ref"].get<int>());
            return it == objects.end() ? nullptr : it->second;
        }
    } resolver;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    resolver.objects = {{1, a}, {2, b}};
    auto* group = GameObject::Create("group")->AddComponent<CV::UISystem::GameObjectGroup>();
    // The references are out of id order, with an unknown one in the middle. Slots therefore have
    // to follow the order of the template, and the gap must stay, or a would move from index 2 to
    // 1.
    group->Deserialize(nlohmann::json::parse(R"({"m_gameObjects": [{"$ref": 2}, {"$ref": 9}, {"$ref": 1}]})"), resolver);
    ASSERT_EQ(group->m_gameObjects.size(), 3u);
    EXPECT_EQ(group->m_gameObjects[0].Get(), b);
    EXPECT_EQ(group->m_gameObjects[1].Get(), nullptr);  // an unknown reference is an empty slot
    EXPECT_EQ(group->m_gameObjects[2].Get(), a);
    // Selecting past the empty slot also shows that switching copes with a null entry.
    group->SetObjectActive(2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(HelpersTest, PassStringUtilsHandsTextsOutById) {
    auto* labelObject = GameObject::Create("label");
    labelObject->AddComponent<engine::ui::RectTransform>();
    auto* label = labelObject->AddComponent<engine::text::TextMeshUI>();
    label->set_text("before");
    env.Global().Set("label", label);
    // Ids are handed out from 0. Freeing 1 makes that id available again, so the next text gets 1
    // rather than 3. Removing a free or unknown id is accepted quietly.
    env.DoString(R"(
        P = CV.String.PassStringUtils
        ids = { P.AddString("zero"), P.AddString("one"), P.AddString("two") }
        P.RemoveString(1)
        P.RemoveString(1)   -- already free
        P.RemoveString(99)  -- out of range
        removed = P.GetString(1)
        reused = P.AddString("again"))");
    EXPECT_EQ(Eval<std::string>("table.concat(ids, ',')"), "0,1,2");
    EXPECT_TRUE(Eval<bool>("removed == nil"));
    EXPECT_EQ(Eval<int>("reused"), 1);
    EXPECT_EQ(Eval<std::string>("P.GetString(1)"), "again");

    // The label receives the text stored under id 2, so scripts can pass a number where a text is
    // meant.
    env.DoString("P.SetText(label, 2)");
    EXPECT_EQ(label->text(), "two");
    env.DoString("P.RemoveString(1)");
    // Reading a freed id with GetString gives nil, but SetText raises an error that names the id.
    // The label must keep its earlier text after the failure.
    EXPECT_NE(ErrorOf("P.SetText(label, 1)").find("PassStringUtils SetText error: string of 1 is null"), std::string::npos);
    EXPECT_NE(ErrorOf("P.SetText(label, P.AddString(''))").find("is null"), std::string::npos);
    EXPECT_EQ(label->text(), "two");

    // Clearing also restarts the numbering, so the next text gets id 0.
    env.DoString("P.ClearAllStrings()");
    EXPECT_EQ(Eval<int>("P.AddString('first')"), 0);
    // With the text already at id 0, these 255 fill the ids up to 255. The next one is the 257th
    // text and gets id 256.
    env.DoString("for i = 1, 255 do P.AddString('x') end");
    EXPECT_EQ(Eval<int>("P.AddString('257th')"), 256);  // the container grew
    EXPECT_EQ(Eval<std::string>("P.GetString(256)"), "257th");
}

}  // namespace
