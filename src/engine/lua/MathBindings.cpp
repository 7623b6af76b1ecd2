/*
 * Registers the engine's math value types with a Lua environment, so scripts can build them, use
 * their members and apply operators. BindMath hands one Env to a helper per type, which opens a
 * builder under an engine.* name and chains constructors, members, statics and metamethods onto
 * it. Vectors and colors also pass their builder to shared templates. A name registered more than
 * once stands for overloads, told apart by argument count and types at the call.
 */
#include "engine/lua/MathBindings.h"

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/RectInt.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace engine::lua {

namespace {

// Named constants are read as fresh copies, so a script cannot change Vector3.zero.
template <typename T>
auto Copy(const T& value) {
    // The value is captured when the binding is made, so the closure does not depend on the
    // constant afterwards. With no return type written, the lambda returns T by value, not a
    // reference to its capture.
    return [value] { return value; };
}

// V needs +, -, ==, scaling by a float in both orders, division by a float, and ToString. Wrapping
// results in V(...) fixes the pushed type to V even where an operator yields something merely
// convertible to it.
template <typename V>
void BindArithmetic(ClassBuilder<V>& b) {
    // Lua passes operands in written order, so v * 2 arrives as (V, number) and 2 * v as (number,
    // V), and both need a __mul. For ==, comparing an object with itself, a number or nil is
    // settled by Lua without calling __eq.
    b.Meta("__add", [](const V& x, const V& y) { return V(x + y); })
        .Meta("__sub", [](const V& x, const V& y) { return V(x - y); })
        .Meta("__mul", [](const V& v, float d) { return V(v * d); })
        .Meta("__mul", [](float d, const V& v) { return V(d * v); })
        .Meta("__div", [](const V& v, float d) { return V(v / d); })
        .Meta("__eq", [](const V& x, const V& y) { return x == y; })
        .Meta("__tostring", [](const V& v) { return v.ToString(); });
}

// V must offer the members and statics used below, or the instantiation fails to compile.
// Normalize and Scale appear twice: the Method form takes V& and changes the object, the Function
// form takes const arguments and returns the result. Lambdas are needed because one name covers
// both, which makes &V::Scale ambiguous.
template <typename V>
void BindVectorCommon(ClassBuilder<V>& b) {
    BindArithmetic(b);
    b.Meta("__unm", [](const V& v) { return V(-v); })
        .Property("magnitude", [](const V& v) { return v.magnitude(); })
        .Property("sqrMagnitude", [](const V& v) { return v.sqrMagnitude(); })
        .Property("normalized", [](const V& v) { return v.normalized(); })
        .Method("Normalize", [](V& v) { v.Normalize(); })
        .Method("Scale", [](V& v, const V& other) { v.Scale(other); })
        .Method("ToString", [](const V& v) { return v.ToString(); })
        .Function("Dot", [](const V& x, const V& y) { return V::Dot(x, y); })
        .Function("Distance", [](const V& x, const V& y) { return V::Distance(x, y); })
        .Function("Lerp", [](const V& x, const V& y, float t) { return V::Lerp(x, y, t); })
        .Function("LerpUnclamped", [](const V& x, const V& y, float t) { return V::LerpUnclamped(x, y, t); })
        .Function("MoveTowards", [](const V& c, const V& t, float d) { return V::MoveTowards(c, t, d); })
        .Function("Project", [](const V& x, const V& y) { return V::Project(x, y); })
        .Function("Min", [](const V& x, const V& y) { return V::Min(x, y); })
        .Function("Max", [](const V& x, const V& y) { return V::Max(x, y); })
        .Function("Normalize", [](const V& v) { return V::Normalize(v); })
        .Function("Scale", [](const V& x, const V& y) { return V::Scale(x, y); });
}

// The Vector2 by Vector2 forms join the number forms that BindArithmetic registers later, giving
// __mul three candidates and __div two. With a = Vector2(3, 4), a * 2 fits the (V, float) form and
// a * a fits the one registered here.
void BindVector2(Env& env) {
    auto b = env.Value<Vector2>("engine.Vector2");
    b.Constructor<>()
        .Constructor<float, float>()
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Method("Set", &Vector2::Set)
        .Meta("__mul", [](const Vector2& x, const Vector2& y) { return Vector2(x * y); })
        .Meta("__div", [](const Vector2& x, const Vector2& y) { return Vector2(x / y); })
        .Function("Reflect", &Vector2::Reflect)
        .Function("Perpendicular", &Vector2::Perpendicular)
        .Function("Angle", &Vector2::Angle)
        .Function("SignedAngle", &Vector2::SignedAngle)
        .Function("ClampMagnitude", &Vector2::ClampMagnitude)
        .Function("SmoothDamp", &Vector2::SmoothDamp)
        .StaticProperty("zero", Copy(Vector2::zero))
        .StaticProperty("one", Copy(Vector2::one))
        .StaticProperty("up", Copy(Vector2::up))
        .StaticProperty("down", Copy(Vector2::down))
        .StaticProperty("left", Copy(Vector2::left))
        .StaticProperty("right", Copy(Vector2::right));
    BindVectorCommon(b);
}

// Functions bound by pointer, such as &Vector3::Cross, must keep a single overload in the math
// class: a second one makes the address ambiguous here, and the forms then need lambdas. A pointer
// also carries no default arguments, so every parameter is read from the Lua stack.
void BindVector3(Env& env) {
    auto b = env.Value<Vector3>("engine.Vector3");
    b.Constructor<>()
        .Constructor<float, float>()
        .Constructor<float, float, float>()
        .Constructor([](const Vector2& v) { return Vector3(v); })
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Method("Set", &Vector3::Set)
        .Function("Cross", &Vector3::Cross)
        .Function("ProjectOnPlane", &Vector3::ProjectOnPlane)
        .Function("Reflect", &Vector3::Reflect)
        .Function("Angle", &Vector3::Angle)
        .Function("SignedAngle", &Vector3::SignedAngle)
        .Function("ClampMagnitude", &Vector3::ClampMagnitude)
        .Function("SmoothDamp", &Vector3::SmoothDamp)
        .StaticProperty("zero", Copy(Vector3::zero))
        .StaticProperty("one", Copy(Vector3::one))
        .StaticProperty("up", Copy(Vector3::up))
        .StaticProperty("down", Copy(Vector3::down))
        .StaticProperty("left", Copy(Vector3::left))
        .StaticProperty("right", Copy(Vector3::right))
        .StaticProperty("forward", Copy(Vector3::forward))
        .StaticProperty("back", Copy(Vector3::back));
    BindVectorCommon(b);
}

void BindVector4(Env& env) {
    auto b = env.Value<Vector4>("engine.Vector4");
    b.Constructor<>()
        .Constructor<float, float, float>()
        .Constructor<float, float, float, float>()
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Method("Set", &Vector4::Set)
        .StaticProperty("zero", Copy(Vector4::zero))
        .StaticProperty("one", Copy(Vector4::one));
    BindVectorCommon(b);
}

// Does not use BindArithmetic, so there is no scaling by a number: q * 2 matches neither __mul
// form and ends in the no-overload error. Lua tries the left operand's metamethod first, so v * q
// goes to Vector3's __mul, which has no quaternion form, and does not fall back to this one.
void BindQuaternion(Env& env) {
    // SetLookRotation is bound twice because a member pointer drops default arguments: the lambda
    // serves the call with just a view, the pointer the full parameter list. Normalize is a lambda
    // for another reason, its name being shared with a static.
    env.Value<Quaternion>("engine.Quaternion")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::eulerAngles, &Quaternion::set_eulerAngles)
        .Property("normalized", &Quaternion::normalized)
        .Method("Set", &Quaternion::Set)
        .Method("Normalize", [](Quaternion& q) { q.Normalize(); })
        .Method("SetFromToRotation", &Quaternion::SetFromToRotation)
        .Method("SetLookRotation", [](Quaternion& q, const Vector3& view) { q.SetLookRotation(view); })
        .Method("SetLookRotation", &Quaternion::SetLookRotation)
        .Method("ToAngleAxis", [](const Quaternion& q) {
            // The engine call writes through reference parameters, which a script cannot supply,
            // so locals stand in for them.
            float angle = 0;
            Vector3 axis;
            q.ToAngleAxis(angle, axis);
            // make_tuple copies the locals, so nothing refers to them after the return. PushResult
            // pushes the elements in order and reports 2 results: local angle, axis =
            // q:ToAngleAxis().
            return std::make_tuple(angle, axis);
        })
        .Method("ToString", &Quaternion::ToString)
        .StaticProperty("identity", Copy(Quaternion::identity))
        .Function("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Function("Euler", [](const Vector3& e) { return Quaternion::Euler(e); })
        .Function("AngleAxis", &Quaternion::AngleAxis)
        .Function("LookRotation", [](const Vector3& f) { return Quaternion::LookRotation(f); })
        .Function("LookRotation", [](const Vector3& f, const Vector3& u) { return Quaternion::LookRotation(f, u); })
        .Function("FromToRotation", &Quaternion::FromToRotation)
        .Function("Inverse", &Quaternion::Inverse)
        .Function("Dot", &Quaternion::Dot)
        .Function("Angle", &Quaternion::Angle)
        .Function("Normalize", [](const Quaternion& q) { return Quaternion::Normalize(q); })
        .Function("Slerp", &Quaternion::Slerp)
        .Function("SlerpUnclamped", &Quaternion::SlerpUnclamped)
        .Function("Lerp", &Quaternion::Lerp)
        .Function("LerpUnclamped", &Quaternion::LerpUnclamped)
        .Function("RotateTowards", &Quaternion::RotateTowards)
        .Meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Meta("__mul", [](const Quaternion& q, const Vector3& v) { return q * v; })
        .Meta("__eq", [](const Quaternion& a, const Quaternion& b) { return a == b; })
        .Meta("__tostring", [](const Quaternion& q) { return q.ToString(); });
}

// Takes the arithmetic set but not BindVectorCommon, so no unary minus, Dot or magnitude is
// registered for colors. Color * Color joins the two number forms of __mul added at the end.
void BindColor(Env& env) {
    auto b = env.Value<Color>("engine.Color");
    b.Constructor<>()
        .Constructor<float, float, float>()
        .Constructor<float, float, float, float>()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Property("grayscale", &Color::grayscale)
        .Property("maxColorComponent", &Color::maxColorComponent)
        .Property("linear", &Color::linear)
        .Property("gamma", &Color::gamma)
        .Method("ToString", &Color::ToString)
        .Function("Lerp", &Color::Lerp)
        .Function("LerpUnclamped", &Color::LerpUnclamped)
        .Meta("__mul", [](const Color& x, const Color& y) { return x * y; })
        .StaticProperty("white", Copy(Color::white))
        .StaticProperty("black", Copy(Color::black))
        .StaticProperty("red", Copy(Color::red))
        .StaticProperty("green", Copy(Color::green))
        .StaticProperty("blue", Copy(Color::blue))
        .StaticProperty("clear", Copy(Color::clear))
        .StaticProperty("gray", Copy(Color::gray))
        .StaticProperty("grey", Copy(Color::grey))
        .StaticProperty("yellow", Copy(Color::yellow))
        .StaticProperty("cyan", Copy(Color::cyan))
        .StaticProperty("magenta", Copy(Color::magenta));
    BindArithmetic(b);
}

// Coordinates and edges are properties over getter and setter functions, not fields, so r.xMin = 1
// runs set_xMin and the engine decides what else changes with it.
void BindRect(Env& env) {
    // Contains and Overlaps have a short and a long form. r:Contains(p, true) puts three values on
    // the stack, self included; the short form accepts two and scores 0, so the long one runs.
    env.Value<Rect>("engine.Rect")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Constructor<const Vector2&, const Vector2&>()
        .Property("x", &Rect::x, &Rect::set_x)
        .Property("y", &Rect::y, &Rect::set_y)
        .Property("width", &Rect::width, &Rect::set_width)
        .Property("height", &Rect::height, &Rect::set_height)
        .Property("position", &Rect::position, &Rect::set_position)
        .Property("size", &Rect::size, &Rect::set_size)
        .Property("center", &Rect::center, &Rect::set_center)
        .Property("xMin", &Rect::xMin, &Rect::set_xMin)
        .Property("yMin", &Rect::yMin, &Rect::set_yMin)
        .Property("xMax", &Rect::xMax, &Rect::set_xMax)
        .Property("yMax", &Rect::yMax, &Rect::set_yMax)
        .Property("min", &Rect::min, &Rect::set_min)
        .Property("max", &Rect::max, &Rect::set_max)
        .Method("Set", &Rect::Set)
        .Method("Contains", [](const Rect& r, const Vector2& p) { return r.Contains(p); })
        .Method("Contains", [](const Rect& r, const Vector2& p, bool inverse) { return r.Contains(p, inverse); })
        .Method("Overlaps", [](const Rect& r, const Rect& o) { return r.Overlaps(o); })
        .Method("Overlaps", [](const Rect& r, const Rect& o, bool inverse) { return r.Overlaps(o, inverse); })
        .Method("ToString", &Rect::ToString)
        .StaticProperty("zero", Copy(Rect::zero))
        .Function("MinMaxRect", &Rect::MinMaxRect)
        .Function("NormalizedToPoint", &Rect::NormalizedToPoint)
        .Function("PointToNormalized", &Rect::PointToNormalized)
        .Meta("__eq", [](const Rect& a, const Rect& b) { return a == b; })
        .Meta("__tostring", [](const Rect& r) { return r.ToString(); });
}

// The constructor takes two ints, and there is no form without arguments. No arithmetic is
// registered, so scripts work on x and y themselves.
void BindVector2Int(Env& env) {
    env.Value<Vector2Int>("engine.Vector2Int")
        .Constructor([](int x, int y) { return Vector2Int(x, y); })
        .Field("x", &Vector2Int::x)
        .Field("y", &Vector2Int::y)
        .Meta("__eq", [](const Vector2Int& a, const Vector2Int& b) { return a == b; })
        .Meta("__tostring", [](const Vector2Int& v) { return v.ToString(); });
}

// Offers less than Rect: no center, Contains, Overlaps or ToString method is registered, and text
// comes through tostring(r).
void BindRectInt(Env& env) {
    env.Value<RectInt>("engine.RectInt")
        .Constructor([] { return RectInt(); })
        .Constructor([](int x, int y, int width, int height) { return RectInt(x, y, width, height); })
        .Constructor([](const Vector2Int& position, const Vector2Int& size) { return RectInt(position, size); })
        .Property("x", &RectInt::x, &RectInt::set_x)
        .Property("y", &RectInt::y, &RectInt::set_y)
        .Property("width", &RectInt::width, &RectInt::set_width)
        .Property("height", &RectInt::height, &RectInt::set_height)
        .Property("position", &RectInt::position, &RectInt::set_position)
        .Property("size", &RectInt::size, &RectInt::set_size)
        .Property("xMin", &RectInt::xMin, &RectInt::set_xMin)
        .Property("yMin", &RectInt::yMin, &RectInt::set_yMin)
        .Property("xMax", &RectInt::xMax, &RectInt::set_xMax)
        .Property("yMax", &RectInt::yMax, &RectInt::set_yMax)
        .Property("min", &RectInt::min, &RectInt::set_min)
        .Property("max", &RectInt::max, &RectInt::set_max)
        .Meta("__eq", [](const RectInt& a, const RectInt& b) { return a == b; })
        .Meta("__tostring", [](const RectInt& r) { return r.ToString(); });
}

// Out values of the engine's calls are extra results: ok, enter = plane:Raycast(ray).
void BindRay(Env& env) {
    // The two constructors differ in argument count. Unlike for Bounds, no __eq is registered
    // here, and Lua's own == on userdata compares identity, not contents.
    env.Value<Ray>("engine.Ray")
        .Constructor([] { return Ray(); })
        .Constructor([](const Vector3& origin, const Vector3& direction) { return Ray(origin, direction); })
        .Property("origin", &Ray::origin, &Ray::set_origin)
        .Property("direction", &Ray::direction, &Ray::set_direction)
        .Method("GetPoint", &Ray::GetPoint)
        .Method("ToString", &Ray::ToString)
        .Meta("__tostring", [](const Ray& r) { return r.ToString(); });
}

// Two constructors take two arguments, so the type of the second decides: a Vector3 means a normal
// and a point, a number means a normal and d. Three vectors select the remaining form.
void BindPlane(Env& env) {
    env.Value<Plane>("engine.Plane")
        .Constructor([] { return Plane(); })
        .Constructor([](const Vector3& normal, const Vector3& point) { return Plane(normal, point); })
        .Constructor([](const Vector3& normal, float d) { return Plane(normal, d); })
        .Constructor([](const Vector3& a, const Vector3& b, const Vector3& c) { return Plane(a, b, c); })
        .Property("normal", &Plane::normal, &Plane::set_normal)
        .Property("distance", &Plane::distance, &Plane::set_distance)
        .Property("flipped", &Plane::flipped)
        .Method("Flip", &Plane::Flip)
        .Method("SetNormalAndPosition", &Plane::SetNormalAndPosition)
        .Method("Set3Points", &Plane::Set3Points)
        .Method("GetDistanceToPoint", &Plane::GetDistanceToPoint)
        .Method("GetSide", &Plane::GetSide)
        .Method("SameSide", &Plane::SameSide)
        .Method("ClosestPointOnPlane", &Plane::ClosestPointOnPlane)
        .Method("Raycast", [](const Plane& p, const Ray& ray) {
            // Starts at 0, so the script gets a number even if Raycast leaves it unwritten; hit
            // tells whether to use it.
            float enter = 0;
            const bool hit = p.Raycast(ray, enter);
            return std::make_tuple(hit, enter);
        })
        .Method("ToString", &Plane::ToString)
        .Meta("__tostring", [](const Plane& p) { return p.ToString(); });
}

// Encapsulate and Expand both have two one-argument forms, so count cannot separate them and the
// argument's type does: b:Expand(2) takes the number form, b:Expand(v) the Vector3 form.
void BindBounds(Env& env) {
    env.Value<Bounds>("engine.Bounds")
        .Constructor([] { return Bounds(); })
        .Constructor([](const Vector3& center, const Vector3& size) { return Bounds(center, size); })
        .Property("center", &Bounds::center, &Bounds::set_center)
        .Property("extents", &Bounds::extents, &Bounds::set_extents)
        .Property("size", &Bounds::size, &Bounds::set_size)
        .Property("min", &Bounds::min, &Bounds::set_min)
        .Property("max", &Bounds::max, &Bounds::set_max)
        .Method("SetMinMax", &Bounds::SetMinMax)
        .Method("Encapsulate", [](Bounds& b, const Vector3& point) { b.Encapsulate(point); })
        .Method("Encapsulate", [](Bounds& b, const Bounds& other) { b.Encapsulate(other); })
        .Method("Expand", [](Bounds& b, float amount) { b.Expand(amount); })
        .Method("Expand", [](Bounds& b, const Vector3& amount) { b.Expand(amount); })
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects)
        .Method("IntersectRay", [](const Bounds& b, const Ray& ray) {
            // Same pattern as Plane's Raycast: the distance begins at 0 and is returned after hit,
            // whether or not the ray hits.
            float distance = 0;
            const bool hit = b.IntersectRay(ray, distance);
            return std::make_tuple(hit, distance);
        })
        .Method("ClosestPoint", &Bounds::ClosestPoint)
        .Method("SqrDistance", &Bounds::SqrDistance)
        .Method("ToString", &Bounds::ToString)
        .Meta("__eq", [](const Bounds& a, const Bounds& b) { return a == b; })
        .Meta("__tostring", [](const Bounds& b) { return b.ToString(); });
}

}  // namespace

// The one function here with external linkage; the helpers sit in an unnamed namespace, so a new
// type needs both its helper and a call below. The helpers share no state but env.
void BindMath(Env& env) {
    BindVector2(env);
    BindVector3(env);
    BindVector4(env);
    BindQuaternion(env);
    BindColor(env);
    BindRect(env);
    BindVector2Int(env);
    BindRectInt(env);
    BindRay(env);
    BindPlane(env);
    BindBounds(env);
}

}  // namespace engine::lua
