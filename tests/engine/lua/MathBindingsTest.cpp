/*
 * Checks the engine's math types from Lua, with most expectations written as Lua asserts inside
 * one chunk. A failed assert raises a Lua error, which Run turns into a test failure, so the first
 * broken line hides the ones after it. ErrorOf covers a call that must fail, while Eval brings a
 * result back to C++ for comparison with the native type.
 */
#include "LuaFixture.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "engine/lua/MathBindings.h"

namespace engine::lua::testing {
namespace {

class MathBindingsTest : public LuaFixture {
protected:
    // The base class has already built env here, so the bindings exist before a test body runs its
    // first chunk.
    MathBindingsTest() { BindMath(env); }
};

TEST_F(MathBindingsTest, VectorsHaveFieldsOperatorsAndStatics) {
    Run(R"(
        local V3 = engine.Vector3
        local v = V3(1, 2, 3)
        local w = V3.New(1, 1, 1)
        assert((v + w).z == 4 and (v - w).x == 0 and (-v).y == -2)
        assert((v * 2).z == 6 and (2 * v).x == 2 and (v / 2).y == 1)
        assert(v == V3(1, 2, 3) and v ~= w)
        assert(V3.Dot(v, w) == 6 and V3.Cross(V3.right, V3.up) == V3.forward)
        assert(math.abs(V3(3, 4, 0).magnitude - 5) < 1e-6 and V3(0, 0, 0).normalized == V3.zero)
        local z = V3.zero
        z.x = 9
        assert(V3.zero.x == 0)  -- constants are copies
        assert(engine.Vector3(engine.Vector2(1, 2)).y == 2)
        assert(engine.Vector2(1, 2) * engine.Vector2(3, 4) == engine.Vector2(3, 8))
        local velocity = V3.zero
        local moved = V3.SmoothDamp(V3.zero, V3(10, 0, 0), velocity, 0.3, 1000, 0.1)
        assert(moved.x > 0 and velocity.x > 0)  -- the velocity is updated in place
        assert(tostring(V3(1, 0, 0)) == V3(1, 0, 0):ToString())
    )");
    // The operand index counts the vector as #1, so the plain number on the right is reported as
    // #2 under the metamethod's full name.
    EXPECT_NE(ErrorOf("return engine.Vector3(1, 2, 3) + 1").find("bad argument #2 to 'engine.Vector3.__add' (engine.Vector3 expected, got number)"),
              std::string::npos);
}

TEST_F(MathBindingsTest, QuaternionColorAndRect) {
    // A 90 degree turn about Y carries forward onto +X, hence r.x near 1. Setting xMin to 5 keeps
    // the right edge at 10, so the width falls from 10 to 5 and the point (1, 1) drops outside.
    Run(R"(
        local Q, V3 = engine.Quaternion, engine.Vector3
        local q = Q.Euler(0, 90, 0)
        local r = q * V3.forward
        assert(math.abs(r.x - 1) < 1e-5, tostring(r))
        assert(q * Q.Inverse(q) == Q.identity)
        local e = q.eulerAngles
        assert(math.abs(e.y - 90) < 1e-3)
        local angle, axis = Q.AngleAxis(30, V3.up):ToAngleAxis()
        assert(math.abs(angle - 30) < 1e-3 and axis == V3.up)
        local c = engine.Color(1, 0.5, 0) * 0.5
        assert(c.r == 0.5 and c.a == 0.5 and engine.Color.red == engine.Color(1, 0, 0))
        local rect = engine.Rect(0, 0, 10, 20)
        rect.xMin = 5
        assert(rect.width == 5 and rect.center.y == 10)
        assert(rect:Contains(engine.Vector2(6, 1)) and not rect:Contains(engine.Vector2(1, 1)))
        assert(engine.Rect.MinMaxRect(0, 0, 2, 2) == engine.Rect(0, 0, 2, 2))
    )");
    // Two 45 degree turns about the same axis compose to 90, which shows that a quaternion
    // survives the trip into Lua and back.
    env.Global().Set("q", Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Eval<Quaternion>("q * q") == Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(Eval<Rect>("engine.Rect(1, 2, 3, 4)").height(), 4.0f);
}

}  // namespace
}  // namespace engine::lua::testing
