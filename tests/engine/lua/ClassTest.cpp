/*
 * Checks the binding of C++ classes, values and enums to Lua. The fixture binds a set of small CV
 * types into a Lua environment, and the tests then run Lua code against them or call from C++ into
 * Lua and back. They cover argument conversion and its error texts, overloads, object identity,
 * inheritance, events, exceptions crossing the border and the type registry. The last tests check
 * that neither stack slots nor registry references pile up.
 */
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "engine/core/Event.h"

namespace CV {

// The gap between the values shows that Lua gets the number itself and not the position in the
// list.
enum class GameState { Awake = 0, Game = 2 };

struct Counter {
    Counter() = default;
    explicit Counter(int start) : value(start) {}
    int value = 0;
    engine::Event<int> OnChanged;

    // Handlers run inside Add, after the value has changed, so they receive the new total. If one
    // throws, the exception leaves Add with the change already made.
    int Add(int n) {
        value += n;
        OnChanged.Invoke(value);
        return value;
    }
    int Count() const { return value; }
    void Fail() { throw std::runtime_error("counter broke"); }

    static int Twice(int x) { return 2 * x; }
    static std::shared_ptr<Counter> s_Instance;
    static int s_Limit;
    static engine::Event<std::string> OnGlobal;
    static engine::ConcurrentEvent<bool> OnFocus;
};
// These statics live as long as the process, not the Lua environment. A test that changes the
// limit or adds a handler to a static event has to undo it.
std::shared_ptr<Counter> Counter::s_Instance = std::make_shared<Counter>(7);
int Counter::s_Limit = 3;
engine::Event<std::string> Counter::OnGlobal;
engine::ConcurrentEvent<bool> Counter::OnFocus;

// The virtual functions make the type polymorphic, so the binding can find out at run time that a
// Shape pointer really refers to a Circle.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
    int id = 1;
};
struct Circle : Shape {
    std::string Kind() const override { return "circle"; }
    double radius = 2.5;
};

// A chain of three and an unrelated class, bound by binders in different orders.
struct Node {
    virtual ~Node() = default;
    int tag = 1;
};
struct Widget : Node {
    bool shown = true;
};
struct Label : Widget {
    std::string caption = "ok";
};
struct Stranger {
    int n = 0;
};
// Has two bases with nothing in common. ClassBases binds it on Label in one part and on Stranger
// in the other.
struct Mixed : Stranger, Label {};

struct Vec2 {
    float x = 0;
    float y = 0;
};

}  // namespace CV

namespace engine::lua::testing {
namespace {

using CV::Counter;

// Binds all types anew for each test, so a test may add bindings of its own without touching the
// next one.
class ClassTest : public LuaFixture {
protected:
    ClassTest() {
        env.Enum<CV::GameState>("CV.GameState").Value("Awake", CV::GameState::Awake).Value("Game", CV::GameState::Game);
        // Functions given the same name, as with Describe, form one overload set. A lambda passed
        // to Method takes the object as its first parameter, so AddTwice is called in Lua as
        // a:AddTwice(1) though Counter has no such member.
        env.Class<Counter>("CV.Counter")
            .Constructor<>()
            .Constructor<int>()
            .Method("Add", &Counter::Add)
            .Method("Fail", &Counter::Fail)
            .Method("AddTwice", [](Counter& self, int n) {
                self.Add(n);
                return self.Add(n);
            })
            .Property("Count", &Counter::Count)
            .Field("value", &Counter::value)
            .Event("OnChanged", &Counter::OnChanged)
            .Function("Twice", &Counter::Twice)
            .Function("Small", [](std::int8_t v) { return v; })
            .Function("NameOf", [](const Counter& c) { return "counter " + std::to_string(c.value); })
            .Function("Same", [](std::shared_ptr<Counter> c) { return c; })
            .Function("StateName", [](CV::GameState s) { return s == CV::GameState::Game ? "Game" : "Awake"; })
            .Function("Describe", [](int) { return std::string("int"); })
            .Function("Describe", [](double) { return std::string("double"); })
            .Function("Describe", [](std::string) { return std::string("string"); })
            .Function("Describe", [](int, int) { return std::string("int,int"); })
            .Function("Describe", [](const Counter&) { return std::string("counter"); })
            .Function("Sum", [](const std::vector<int>& v) {
                int s = 0;
                for (int x : v) s += x;
                return s;
            })
            .Function("Keys", [](const std::map<std::string, int>& m) {
                std::vector<std::string> keys;
                for (const auto& [k, v] : m) keys.push_back(k + "=" + std::to_string(v));
                return keys;
            })
            .Function("Maybe", [](std::optional<int> v) { return v.value_or(-1); })
            .Function("Len", [](std::string_view s) { return s.size(); })
            .Function("Echo", [](const std::string& s) { return s; })
            .Function("Apply", [](const std::function<int(int)>& f, int x) { return f ? f(x) : -1; })
            .Function("CallTwice", [](const Function<void()>& f) { f(); f(); })
            .Function("TypeOf", [](const Ref& r) { return r.Type(); })
            .Function("Size", [](const Table& t) { return t.RawLength(); })
            .Function("Pair", []() { return std::make_tuple(1, std::string("two")); })
            .StaticProperty("Instance", [] { return Counter::s_Instance; })
            .StaticField("s_Limit", &Counter::s_Limit)
            .StaticEvent("OnGlobal", &Counter::OnGlobal)
            .StaticEvent("OnFocus", &Counter::OnFocus)
            .Function("Bytes", [](std::span<const std::uint8_t> b) {
                // Copies the bytes, because the span is only a view of memory it does not own.
                return std::vector<std::uint8_t>(b.begin(), b.end());
            })
            .Function("AsString", [](const std::vector<std::uint8_t>& b) { return std::span<const std::uint8_t>(b); })
            .Function("IsNil", [](std::nullptr_t) { return true; })
            .Constant("kMax", 99);
        env.Class<CV::Shape>("CV.Shape")
            .Method("Kind", &CV::Shape::Kind)
            .Field("id", &CV::Shape::id)
            .Function("Make", [](bool circle) -> std::shared_ptr<CV::Shape> {
                // The declared return type is Shape in both cases, yet Lua is expected to see a
                // CV.Circle here.
                if (circle) return std::make_shared<CV::Circle>();
                return std::make_shared<CV::Shape>();
            })
            .Function("KindOf", [](const CV::Shape& s) { return s.Kind(); });
        // Binds just the radius. Kind, id and the static functions are reached through the base.
        env.Class<CV::Circle>("CV.Circle").Base<CV::Shape>().Field("radius", &CV::Circle::radius);
        // Lua passes operands to a metamethod in the order they are written, so v * 2 and 3 * v
        // need a __mul each.
        env.Value<CV::Vec2>("CV.Vec2")
            .Constructor<float, float>()
            .Field("x", &CV::Vec2::x)
            .Field("y", &CV::Vec2::y)
            .Meta("__add", [](const CV::Vec2& a, const CV::Vec2& b) { return CV::Vec2{a.x + b.x, a.y + b.y}; })
            .Meta("__mul", [](const CV::Vec2& a, float s) { return CV::Vec2{a.x * s, a.y * s}; })
            .Meta("__mul", [](float s, const CV::Vec2& a) { return CV::Vec2{a.x * s, a.y * s}; })
            .Meta("__unm", [](const CV::Vec2& a) { return CV::Vec2{-a.x, -a.y}; })
            .Meta("__eq", [](const CV::Vec2& a, const CV::Vec2& b) { return a.x == b.x && a.y == b.y; })
            .Meta("__tostring", [](const CV::Vec2& a) {
                // The casts drop the decimals that std::to_string writes for a float, giving "(3,
                // 4)".
                return "(" + std::to_string(static_cast<int>(a.x)) + ", " + std::to_string(static_cast<int>(a.y)) + ")";
            });
        // The global counter starts at 5, and several tests below count on from there.
        env.Global().Set("counter", std::make_shared<Counter>(5));
    }
};

TEST_F(ClassTest, ClassTablesAreNestedGlobals) {
    env.Value<CV::Vec2>("CV.Vec2");  // the same binding again is the same type
    struct Manager {};
    // The dotted name adds a table CV.Lua inside the existing CV, whose other members must stay
    // reachable.
    env.Class<Manager>("CV.Lua.LuaManager").Function("DispatchMessage", [](std::string name) { return name + "!"; });
    EXPECT_EQ(Eval<std::string>("CV.Lua.LuaManager.DispatchMessage('ON_RESET_GAME')"), "ON_RESET_GAME!");
    EXPECT_EQ(Eval<std::string>("type(CV.Counter)"), "table");
    EXPECT_EQ(Eval<int>("CV.GameState.Game"), 2);
    EXPECT_EQ(Eval<std::string>("CV.Counter.StateName(CV.GameState.Game)"), "Game");
    EXPECT_EQ(Eval<int>("CV.Counter.kMax"), 99);
    // Type and name are tied one to one. Manager already has a name, and in the next line
    // CV.Counter already belongs to another type.
    EXPECT_THROW(env.Class<Manager>("CV.Other"), std::logic_error);
    EXPECT_THROW(env.Class<CV::Shape>("CV.Counter"), std::logic_error);
}

TEST_F(ClassTest, ConstructorsMethodsPropertiesAndFields) {
    // New and calling the class table both construct. Counter a goes 3 + 2 = 5, is then set to 10,
    // and AddTwice(1) raises it to 11 and 12, returning the last.
    Run(R"(
        local a = CV.Counter.New(3)
        local b = CV.Counter(4)
        local c = CV.Counter()
        assert(a:Add(2) == 5 and a.Count == 5 and a.value == 5)
        a.value = 10
        assert(a:AddTwice(1) == 12, a.value)
        assert(b.Count == 4 and c.Count == 0)
        assert(CV.Counter.Twice(21) == 42)
        assert(CV.Counter.Instance.Count == 7)
        CV.Counter.s_Limit = 8
        result = CV.Counter.s_Limit
    )");
    EXPECT_EQ(Counter::s_Limit, 8);
    // The Lua assignment wrote straight to the C++ static, so it is put back for the tests that
    // follow.
    Counter::s_Limit = 3;
    EXPECT_EQ(env.Global().Get<std::shared_ptr<Counter>>("counter")->value, 5);
    EXPECT_NE(ErrorOf("CV.Shape()").find("CV.Shape has no constructor"), std::string::npos);
}

TEST_F(ClassTest, ArgumentErrorsNameFunctionPositionAndType) {
    struct Case {
        const char* code;
        const char* error;
    };
    // Positions count as the caller sees them: in counter:Add('x') the string is argument 1, since
    // self is not counted. counter.Add(5), with a dot, puts 5 in the place of self and gets a
    // message of its own. Small(300) is an integer but does not fit std::int8_t, which ends at
    // 127.
    const Case cases[] = {
        {"CV.Counter.Twice('x')", "bad argument #1 to 'CV.Counter.Twice' (integer expected, got string)"},
        {"CV.Counter.Twice(1.5)", "bad argument #1 to 'CV.Counter.Twice' (number has no integer representation)"},
        {"CV.Counter.Twice()", "bad argument #1 to 'CV.Counter.Twice' (integer expected, got no value)"},
        {"CV.Counter.Twice(1, 2)", "bad argument #2 to 'CV.Counter.Twice' (no value expected)"},
        {"CV.Counter.Small(300)", "bad argument #1 to 'CV.Counter.Small' (number out of range)"},
        {"counter:Add('x')", "bad argument #1 to 'CV.Counter.Add' (integer expected, got string)"},
        {"counter.Add(5)", "bad self to 'CV.Counter.Add' (CV.Counter expected, got number)"},
        {"counter.value = 'x'", "bad value for 'CV.Counter.value' (integer expected, got string)"},
        {"counter.nope = 1", "cannot set 'nope' on CV.Counter: no such member"},
        {"counter.Count = 1", "'CV.Counter.Count' is read-only"},
        {"CV.Counter.NameOf(CV.Shape.Make(true))",
         "bad argument #1 to 'CV.Counter.NameOf' (CV.Counter expected, got CV.Circle)"},
        {"CV.Counter.Sum({1, 'x'})", "bad argument #1 to 'CV.Counter.Sum' (element 2: integer expected, got string)"},
        {"CV.Counter.Describe({})", "no overload of 'CV.Counter.Describe' takes (table)"},
        {"CV.Counter.Apply(1, 2)", "bad argument #1 to 'CV.Counter.Apply' (function expected, got number)"},
        // The callback made from argument 1 must be destroyed before the error unwinds.
        {"CV.Counter.Apply(function() end, 'x')", "bad argument #2 to 'CV.Counter.Apply' (integer expected, got string)"},
        {"CV.Counter.Keys({a = 'x'})", "bad argument #1 to 'CV.Counter.Keys' (entry: integer expected, got string)"},
        {"counter.OnChanged:Add(3)", "bad argument #1 to 'CV.Counter.OnChanged:Add' (function expected, got number)"},
    };
    for (const Case& c : cases) {
        std::string text = ErrorOf(c.code);
        // Searches for the text instead of comparing it whole, as Lua may put a position in front.
        EXPECT_NE(text.find(c.error), std::string::npos) << c.code << "\n got: " << text;
    }
    // After all the failed calls nothing may be left on the Lua stack.
    EXPECT_EQ(Top(), 0);
}

TEST_F(ClassTest, OverloadChosenByArityAndTypes) {
    struct Case {
        const char* args;
        const char* chosen;
    };
    // 1 would fit double as well, so an integer prefers int. 2^53 is a float in Lua with a whole
    // value, but too large for int, and so goes to double. "1, 2" is settled by the number of
    // arguments alone.
    const Case cases[] = {{"1", "int"},     {"1.5", "double"},       {"'s'", "string"},
                          {"1, 2", "int,int"}, {"counter", "counter"}, {"2^53", "double"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Eval<std::string>(std::string("CV.Counter.Describe(") + c.args + ")"), c.chosen) << c.args;
    }
}

TEST_F(ClassTest, ConversionsOfContainersOptionalsAndCallbacks) {
    EXPECT_EQ(Eval<int>("CV.Counter.Sum({1, 2, 3})"), 6);
    // std::map sorts its keys, so the result does not depend on the order in which Lua walks the
    // table.
    EXPECT_EQ(Eval<std::string>("table.concat(CV.Counter.Keys({b = 2, a = 1}), ',')"), "a=1,b=2");
    EXPECT_EQ(Eval<int>("CV.Counter.Maybe(nil)"), -1);
    EXPECT_EQ(Eval<int>("CV.Counter.Maybe(4)"), 4);
    // Two letters and two zero bytes make 4, so the length comes from Lua and not from a search
    // for a terminator.
    EXPECT_EQ(Eval<int>("CV.Counter.Len('a\\0b\\0')"), 4);
    // The length 3 is given explicitly, since a string built from the literal alone would end at
    // the zero byte.
    EXPECT_EQ(Eval<std::string>("CV.Counter.Echo('x\\0y')"), std::string("x\0y", 3));
    EXPECT_EQ(Eval<int>("CV.Counter.Apply(function(v) return v * 3 end, 5)"), 15);
    // nil becomes an empty std::function, which Apply tests before calling and answers with -1.
    EXPECT_EQ(Eval<int>("CV.Counter.Apply(nil, 5)"), -1);
    // The callback raises a local of the enclosing Lua function, so 2 shows that both calls
    // reached the same closure.
    EXPECT_EQ(Eval<int>("(function() local n = 0 CV.Counter.CallTwice(function() n = n + 1 end) return n end)()"), 2);
    EXPECT_EQ(Eval<int>("CV.Counter.TypeOf(nil)"), LUA_TNIL);
    EXPECT_EQ(Eval<int>("CV.Counter.Size({1, 2})"), 2);
    // The tuple arrives in Lua as two separate results, and select(2, ...) starts at the second.
    EXPECT_EQ(Eval<std::string>("select(2, CV.Counter.Pair())"), "two");
    // The result of a callback is converted as strictly as an argument: a string where int is
    // expected raises an error.
    EXPECT_NE(ErrorOf("CV.Counter.Apply(function() return 'x' end, 1)").find("bad result"), std::string::npos);
    EXPECT_EQ(Eval<std::string>("CV.Counter.AsString(CV.Counter.Bytes('\\0\\1\\255'))"), std::string("\0\1\xff", 3));
    EXPECT_EQ(Eval<bool>("CV.Counter.IsNil(nil)"), true);
    EXPECT_NE(ErrorOf("CV.Counter.IsNil(1)").find("(nil expected, got number)"), std::string::npos);
}

TEST_F(ClassTest, SameObjectIsTheSameLuaValue) {
    // rawequal goes round any __eq, so it holds only if both reads give the very same Lua value
    // for one C++ object.
    Run(R"(
        local a = CV.Counter.Instance
        local b = CV.Counter.Instance
        assert(rawequal(a, b))
        assert(CV.Counter.Same(counter) == counter)
        same = CV.Counter.Same
    )");
    // The same must hold after a trip through C++: the pointer is read out, stored under another
    // name and is still the same Lua value.
    auto fromLua = env.Global().Get<std::shared_ptr<Counter>>("counter");
    env.Global().Set("again", fromLua);
    EXPECT_TRUE(Eval<bool>("rawequal(again, counter)"));
    // The first 11 characters are the type name and the colon. What follows is not checked.
    EXPECT_EQ(Eval<std::string>("tostring(counter):sub(1, 11)"), "CV.Counter:");
}

TEST_F(ClassTest, DerivedObjectsSeeBaseMembersAndPassAsBase) {
    // Reading an unknown member such as s.radius gives nil, while assigning one raises an error,
    // as checked after this script. Make is a static function of Shape that is also found through
    // CV.Circle.
    Run(R"(
        local c = CV.Shape.Make(true)
        local s = CV.Shape.Make(false)
        assert(tostring(c):find('CV.Circle'), tostring(c))
        assert(c:Kind() == 'circle' and s:Kind() == 'shape')
        assert(c.id == 1 and c.radius == 2.5 and s.radius == nil)
        c.id = 4
        assert(CV.Shape.KindOf(c) == 'circle')
        assert(CV.Circle.Make(false):Kind() == 'shape')
    )");
    EXPECT_NE(ErrorOf("CV.Shape.Make(false).radius = 1").find("no such member"), std::string::npos);
}

// Whichever binder names a base first, a type ends on its nearest bound base; an unrelated
// base is refused.
TEST(ClassBases, NearestBaseWinsWhateverTheBinderOrder) {
    struct Case {
        const char* order;
        std::vector<int> steps;  // 1: Label on Node, 2: Label on Widget, 3: Widget on Node
    };
    // In the first order Label starts on Node and must move to Widget once that proves nearer. In
    // the second and third, naming Node last must not undo the nearer base. The fourth repeats two
    // steps, which must not add a second entry.
    const Case cases[] = {
        {"farther base first", {1, 3, 2}},
        {"nearer base first", {3, 2, 1}},
        {"nearer base before its own base", {2, 3, 1}},
        {"same base twice", {3, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Bases build up inside an environment, so each order needs a new one.
        Env env;
        env.Class<CV::Node>("CV.Node").Field("tag", &CV::Node::tag);
        env.Class<CV::Widget>("CV.Widget").Field("shown", &CV::Widget::shown);
        env.Class<CV::Label>("CV.Label").Field("caption", &CV::Label::caption);
        env.Class<CV::Mixed>("CV.Mixed").Base<CV::Label>();
        for (int step : c.steps) {
            if (step == 1) env.Class<CV::Label>("CV.Label").Base<CV::Node>();
            if (step == 2) env.Class<CV::Label>("CV.Label").Base<CV::Widget>();
            if (step == 3) env.Class<CV::Widget>("CV.Widget").Base<CV::Node>();
        }
        const TypeInfo* label = env.Types().Of<CV::Label>();
        ASSERT_EQ(label->bases.size(), 1u);
        EXPECT_EQ(label->bases[0].base, env.Types().Of<CV::Widget>());
        // When Label moves to Widget, it must also vanish from Node's list of derived types.
        EXPECT_EQ(env.Types().Of<CV::Node>()->derived, std::vector<TypeInfo*>{env.Types().Of<CV::Widget>()});
        // A Mixed's Label part sits after its Stranger part: each step casts its own way.
        auto mixed = std::make_shared<CV::Mixed>();
        // Reading tag climbs from Mixed over Label and Widget to Node. The 7, unlike the default
        // 1, shows that the value was read from this object.
        mixed->tag = 7;
        env.Global().Set("m", mixed);
        auto result = env.TryDoString("return m.tag, m.shown, m.caption", "=bases");
        ASSERT_TRUE(result) << result.Error();
        EXPECT_EQ(result.Value()[0].As<int>(), 7);
        EXPECT_TRUE(result.Value()[1].As<bool>());
        EXPECT_EQ(result.Value()[2].As<std::string>(), "ok");
    }
    Env env;
    env.Class<CV::Stranger>("CV.Stranger");
    env.Class<CV::Label>("CV.Label");
    env.Class<CV::Mixed>("CV.Mixed").Base<CV::Stranger>();
    // Caught by hand instead of with EXPECT_THROW, so the message can be checked for the base
    // already taken.
    try {
        env.Class<CV::Mixed>("CV.Mixed").Base<CV::Label>();
        ADD_FAILURE() << "an unrelated base was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("CV.Mixed derives from CV.Stranger"), std::string::npos) << e.what();
    }
}

TEST_F(ClassTest, CppExceptionsBecomeLuaErrors) {
    EXPECT_NE(ErrorOf("counter:Fail()").find("counter broke"), std::string::npos);
    // pcall gets the function and self separately. The comparison is exact here: the exception's
    // text arrives with no position in front.
    EXPECT_EQ(Eval<std::string>("select(2, pcall(counter.Fail, counter))"), "counter broke");
    // C++ -> Lua -> C++ -> throw -> Lua error -> C++ exception with the text.
    Run("function callsFail() counter:Fail() end");
    auto callsFail = env.GetFunction<void()>("callsFail");
    try {
        callsFail();
        FAIL() << "no exception";
    } catch (const LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("counter broke"), std::string::npos);
    }
    EXPECT_EQ(Top(), 0);
}

TEST_F(ClassTest, LuaFunctionRemovedFromCppEventByIdentity) {
    // The counter goes from 5 to 6, 7 and 8. lookalike has the same code but is another function,
    // so its removal fails and 7 is still recorded. After handler is removed, the 8 is not.
    Run(R"(
        calls = {}
        handler = function(v) calls[#calls + 1] = v end
        lookalike = function(v) calls[#calls + 1] = v end
        counter.OnChanged:Add(handler)
        counter:Add(1)
        assert(counter.OnChanged:Remove(lookalike) == false)
        counter:Add(1)
        assert(counter.OnChanged:Remove(handler) == true)
        counter:Add(1)
        assert(#calls == 2 and calls[1] == 6 and calls[2] == 7, #calls)
        CV.Counter.OnGlobal:Add(handler)
    )");
    // The same Lua function also listens to an event that carries a string, and the text becomes
    // the third entry.
    Counter::OnGlobal.Invoke("hello");
    EXPECT_EQ(Eval<std::string>("calls[3]"), "hello");
    // The event is static and would outlive the Lua state that owns the handler, so the handler
    // has to be removed here. The same goes for OnFocus below.
    Run("CV.Counter.OnGlobal:Remove(handler)");
    EXPECT_TRUE(Counter::OnGlobal.empty());
    Run("focus = nil onFocus = function(v) focus = v end CV.Counter.OnFocus:Add(onFocus)");
    Counter::OnFocus.Invoke(true);
    EXPECT_TRUE(Eval<bool>("focus"));
    EXPECT_TRUE(Eval<bool>("CV.Counter.OnFocus:Remove(onFocus)"));
    EXPECT_TRUE(Counter::OnFocus.empty());
}

TEST_F(ClassTest, LuaErrorInEventHandlerReachesTheInvoker) {
    Run("counter.OnChanged:Add(function() error('handler failed') end)");
    auto c = env.Global().Get<std::shared_ptr<Counter>>("counter");
    try {
        // The Lua error travels out through Invoke as a LuaError to whoever raised the event on
        // the C++ side.
        c->OnChanged.Invoke(1);
        FAIL() << "no exception";
    } catch (const LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("handler failed"), std::string::npos);
    }
    // Lua's global table still holds the counter, and the counter's event holds a Lua function.
    // Clearing the event breaks that ring.
    c->OnChanged.Clear();
}

TEST_F(ClassTest, ValueTypesWithFieldsAndOperators) {
    // v == CV.Vec2(1, 2) compares two separate objects, so it is true only through the bound __eq.
    // Assigning v.x changes the value in place.
    Run(R"(
        local v = CV.Vec2(1, 2)
        local w = CV.Vec2.New(3, 4)
        assert((v + w).x == 4 and (v + w).y == 6)
        assert((v * 2).y == 4 and (3 * v).x == 3)
        assert((-v).x == -1)
        assert(v == CV.Vec2(1, 2) and v ~= w)
        assert(tostring(w) == '(3, 4)', tostring(w))
        v.x = 10
        assert(v.x == 10)
    )");
    env.Global().Set("p", CV::Vec2{5, 6});
    // The sum is made in Lua and comes back to C++ as a Vec2: 6 + 6 = 12.
    EXPECT_EQ(Eval<CV::Vec2>("p + p").y, 12.0f);
    // A string fits neither of the two __mul overloads.
    EXPECT_NE(ErrorOf("return CV.Vec2(1, 2) * 'x'").find("no overload of 'CV.Vec2.__mul'"), std::string::npos);
}

TEST_F(ClassTest, TypeRegistryListsMembers) {
    const TypeInfo* type = env.Types().Find("CV.Counter");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind, TypeKind::Class);
    struct Case {
        const char* name;
        MemberKind kind;
        bool writable;
    };
    // Count is bound with a getter alone and so cannot be written, unlike the two fields. An event
    // is changed through Add and Remove, not by assignment, and counts as not writable too.
    const Case cases[] = {{"New", MemberKind::Constructor, false},  {"Add", MemberKind::Method, false},
                          {"Count", MemberKind::Property, false},   {"value", MemberKind::Field, true},
                          {"OnChanged", MemberKind::Event, false},  {"Twice", MemberKind::StaticFunction, false},
                          {"Instance", MemberKind::StaticProperty, false}, {"s_Limit", MemberKind::StaticField, true},
                          {"kMax", MemberKind::Constant, false}};
    for (const Case& c : cases) {
        const MemberInfo* member = type->FindMember(c.name);
        ASSERT_NE(member, nullptr) << c.name;
        EXPECT_EQ(member->kind, c.kind) << c.name;
        EXPECT_EQ(member->writable, c.writable) << c.name;
    }
    // Here the lookup goes by C++ type instead of by name, and must find the same entry.
    const TypeInfo* circle = env.Types().Find(typeid(CV::Circle));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->name, "CV.Circle");
    // Circle binds no Kind itself, so the search has to go on into its base.
    EXPECT_NE(circle->FindMember("Kind"), nullptr);
    EXPECT_EQ(env.Types().Find("CV.GameState")->kind, TypeKind::Enum);
    EXPECT_EQ(env.Types().Find("CV.Vec2")->kind, TypeKind::Value);
}

TEST_F(ClassTest, StackBalancedAfterManyCalls) {
    // Each round also makes a failing call under pcall, so the error path is checked for leftovers
    // along with the normal one.
    Run(R"(
        function work(i)
            local c = CV.Counter(i)
            c:Add(1)
            local ok = pcall(CV.Counter.Twice, 'bad')
            return c.Count + CV.Counter.Twice(i) + (CV.Vec2(i, 0) + CV.Vec2(1, 1)).x
        end
    )");
    auto work = env.GetFunction<double(int)>("work");
    // Taken after fetching the function, so the loop is compared with the depth just before it.
    const int top = Top();
    double total = 0;
    for (int i = 0; i < 10000; ++i) total += work(i);
    EXPECT_GT(total, 0);
    EXPECT_EQ(Top(), top);
    auto failing = env.GetFunction<void(int)>("CV.Counter.Fail");
    // The 1 lands in the place of self, which is not a Counter, so each call fails while its
    // arguments are checked and the body of Fail is not reached.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(failing.TryCall(1));
    EXPECT_EQ(Top(), top);
}

TEST_F(ClassTest, NoRegistryRefsLeftAfterTheWorkIsDropped) {
    // Garbage from the setup is collected first. Otherwise references freed later could hide a
    // leak in the count.
    Run("collectgarbage()");
    env.Tick();
    const int before = LiveRegistryEntries();
    {
        auto c = std::make_shared<Counter>(1);
        env.Global().Set("temp", c);
        Run(R"(
            f = function() end
            temp.OnChanged:Add(f)
            temp.OnChanged:Add(function() end)
            temp.OnChanged:Remove(f)
        )");
        // Removes the second handler, which has no name in Lua and so could not be passed to
        // Remove.
        c->OnChanged.Clear();
        // The table, the function and the results are C++ handles to Lua values. They go at the
        // end of this block, before the final count.
        Table t = env.NewTable();
        auto fn = env.GetFunction<void()>("f");
        auto results = env.DoString("return {}, function() end, 'x'");
        Run("temp = nil f = nil");
    }
    // An object with a finaliser is finalised in one collection and its memory freed in a later
    // one, hence two runs.
    Run("collectgarbage() collectgarbage()");
    // The count is taken after a collection and a Tick, just like the first one, so the two can be
    // compared.
    env.Tick();
    EXPECT_EQ(LiveRegistryEntries(), before);
}

}  // namespace
}  // namespace engine::lua::testing
