// The scripts' face of the value and transform helpers. Out values are extra results.
#include "lua/helpers/Helpers_lua.h"

#include "engine/content/ComponentTypes.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/lua/SceneBindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "lua/helpers/GameObjectGroup.h"
#include "lua/helpers/LuaExtensions.h"
#include "lua/helpers/LuaRectInt.h"
#include "lua/helpers/MathUtility.h"
#include "lua/helpers/PassStringUtils.h"
#include "lua/helpers/VectorUtility.h"

namespace CV::Lua {

namespace {

using engine::lua::Env;

// The engine types the helpers take, when no other area bound them yet (the text-mesh text
// PassStringUtils writes comes with the UI widgets' bindings).
void BindTargets(Env& env) {
    engine::lua::BindScene(env);
    // The check leaves a binding made by another area alone. Otherwise the type is declared with
    // just its name and base, enough for the helpers to take it as an argument.
    if (!env.Types().Of<engine::ui::RectTransform>())
        env.Class<engine::ui::RectTransform>("engine.ui.RectTransform").Base<engine::Transform>();
    if (!env.Types().Of<engine::BoxCollider>())
        env.Class<engine::BoxCollider>("engine.BoxCollider").Base<engine::Behaviour>();
}

void BindVectorUtility(Env& env) {
    using V = Utility::VectorUtility;
    // The quoted names are what scripts look up at run time, so renaming one breaks callers
    // without a compile error. Each entry also takes the address of a single function: giving a
    // helper an overload makes `&V::Name` ambiguous here until a cast or lambda picks one.
    env.Class<V>("CV.Utility.VectorUtility")
        .Function("SetTLocalPosition", &V::SetTLocalPosition)
        .Function("SetGLocalPosition", &V::SetGLocalPosition)
        .Function("GetTLocalPosition", &V::GetTLocalPosition)
        .Function("GetGLocalPosition", &V::GetGLocalPosition)
        .Function("GetTPosition", &V::GetTPosition)
        .Function("SetTPosition", &V::SetTPosition)
        .Function("SetTPositionXZ", &V::SetTPositionXZ)
        .Function("SetTLocalPositionX", &V::SetTLocalPositionX)
        .Function("SetTLocalPositionY", &V::SetTLocalPositionY)
        .Function("SetTLocalPositionZ", &V::SetTLocalPositionZ)
        .Function("SetTEulerZ", &V::SetTEulerZ)
        .Function("SetTLocalEulerZ", &V::SetTLocalEulerZ)
        .Function("GetTLocalEuler", &V::GetTLocalEuler)
        .Function("SetTLocalScaleRate", &V::SetTLocalScaleRate)
        .Function("SetTLocalScale", &V::SetTLocalScale)
        .Function("SetTLookAt", &V::SetTLookAt)
        .Function("SetTLookAtXZ", &V::SetTLookAtXZ)
        .Function("SetTRotation", &V::SetTRotation)
        .Function("SetTLocalRotation", &V::SetTLocalRotation)
        .Function("SetTLocalRotationWithUp", &V::SetTLocalRotationWithUp)
        .Function("SetBoxColliderSize", &V::SetBoxColliderSize)
        .Function("SetRTPosition", &V::SetRTPosition)
        .Function("GetRTPosition", &V::GetRTPosition)
        .Function("SetRTSizeDelta", &V::SetRTSizeDelta)
        .Function("SetRTSizeDeltaX", &V::SetRTSizeDeltaX)
        .Function("SetRTSizeDeltaY", &V::SetRTSizeDeltaY)
        .Function("GetRTSizeDelta", &V::GetRTSizeDelta)
        .Function("GetVector3XZNormalized", &V::GetVector3XZNormalized)
        .Function("GetSpriteAnimationAngle", &V::GetSpriteAnimationAngle)
        .Function("GetXY2ZeroDistance", &V::GetXY2ZeroDistance)
        .Function("SaveLayoutLuaFile", &V::SaveLayoutLuaFile);
}

void BindMathUtility(Env& env) {
    using M = Utility::MathUtility;
    env.Class<M>("CV.Utility.MathUtility")
        .Function("IsRectOverlap", &M::IsRectOverlap)
        .Function("IsLineIntersect", [](const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                                        const engine::Vector3& d) {
            // The C++ function reports the crossing through its first parameter. Scripts pass just
            // the four end points and receive two results, the flag and then the point.
            engine::Vector3 point;
            bool crossed = M::IsLineIntersect(point, a, b, c, d);
            // The point is returned even when `crossed` is false, so a script has to test the
            // first result before it uses the second.
            return std::make_tuple(crossed, point);
        });
}

void BindExtensions(Env& env) {
    using E = LuaExtensions;
    // The same functions are bound twice, here with the object as first argument and below as
    // methods on the object's class. A script can write LuaExtensions.GetScale(t) or t:GetScale()
    // and reaches the same code.
    env.Class<E>("CV.Lua.LuaExtensions")
        .Function("SetAnchoredPosition", &E::SetAnchoredPosition)
        .Function("SetUniformScale", &E::SetUniformScale)
        .Function("GetUniformScale", &E::GetUniformScale)
        .Function("SetScale", &E::SetScale)
        .Function("GetScale", &E::GetScale);
    env.Class<engine::Transform>("engine.Transform")
        .Method("SetUniformScale", &E::SetUniformScale)
        .Method("GetUniformScale", &E::GetUniformScale)
        .Method("SetScale", &E::SetScale)
        .Method("GetScale", &E::GetScale);
    // BindTargets has made sure that this class is bound, so the call adds one method to it and
    // need not name the base again.
    env.Class<engine::ui::RectTransform>("engine.ui.RectTransform").Method("SetAnchoredPosition", &E::SetAnchoredPosition);

    // C++ gives no way to take a constructor's address, so each overload is wrapped in a lambda.
    // Scripts can build the value from nothing, from two integers or from an engine vector, and
    // ToVector2Int converts it back.
    env.Value<LuaVector2Int>("CV.Lua.LuaVector2Int")
        .Constructor([] { return LuaVector2Int(); })
        .Constructor([](int x, int y) { return LuaVector2Int(x, y); })
        .Constructor([](const engine::Vector2Int& v) { return LuaVector2Int(v); })
        .Field("x", &LuaVector2Int::x)
        .Field("y", &LuaVector2Int::y)
        .Method("ToVector2Int", [](const LuaVector2Int& v) { return static_cast<engine::Vector2Int>(v); });
    // The edges, corners, size and position are bound as separate data members, not as computed
    // properties. Assigning `width` therefore does not recalculate `xMax`, `size` or `max`; a
    // script that changes one has to set the related ones itself.
    env.Value<LuaRectInt>("CV.Lua.LuaRectInt")
        .Constructor([] { return LuaRectInt(); })
        .Constructor([](const engine::RectInt& r) { return LuaRectInt(r); })
        .Field("x", &LuaRectInt::x)
        .Field("y", &LuaRectInt::y)
        .Field("size", &LuaRectInt::size)
        .Field("position", &LuaRectInt::position)
        .Field("yMax", &LuaRectInt::yMax)
        .Field("xMax", &LuaRectInt::xMax)
        .Field("yMin", &LuaRectInt::yMin)
        .Field("xMin", &LuaRectInt::xMin)
        .Field("height", &LuaRectInt::height)
        .Field("width", &LuaRectInt::width)
        .Field("max", &LuaRectInt::max)
        .Field("min", &LuaRectInt::min);
}

void BindGroupAndStrings(Env& env) {
    using UISystem::GameObjectGroup;
    // SetObjectActive compares its argument with positions counted from 0, so a script passes 0
    // for the first object, although Lua lists start at 1. Deserialize and CopyFrom stay on the
    // C++ side.
    env.Class<GameObjectGroup>("CV.UISystem.GameObjectGroup")
        .Base<engine::Behaviour>()
        .Field("m_gameObjects", &GameObjectGroup::m_gameObjects)
        .Method("SetObjectActive", &GameObjectGroup::SetObjectActive)
        .Method("HideAll", &GameObjectGroup::HideAll);
    using P = String::PassStringUtils;
    env.Class<P>("CV.String.PassStringUtils")
        .Function("AddString", &P::AddString)
        .Function("RemoveString", &P::RemoveString)
        .Function("GetString", &P::GetString)
        .Function("ClearAllStrings", &P::ClearAllStrings)
        .Function("SetText", &P::SetText);
}

void Bind(Env& env) {
    // This has to come first: BindExtensions adds a method to RectTransform without naming its
    // base and relies on the declaration made here.
    BindTargets(env);
    BindVectorUtility(env);
    BindMathUtility(env);
    BindExtensions(env);
    BindGroupAndStrings(env);
}

}  // namespace

// There is no Env at this point, so the function's address is handed over instead of the function
// being called.
void RegisterHelpersLua() { engine::lua::Binders::Add(&Bind); }

// Separate from RegisterHelpersLua, which does not call it: running just one of the two gives
// either the Lua face or the template support. The name registered is the string GetTypeName
// returns, so both sides agree on it.
void RegisterHelperTypes() {
    engine::content::ComponentTypes::Register<UISystem::GameObjectGroup>(UISystem::GameObjectGroup::kTypeName);
}

}  // namespace CV::Lua
