/*
 * Checks how Lua holds C++ objects that it does not own. The fixture registers scene classes and a
 * unit type, and the tests push objects as raw pointers or weak handles, use them from scripts,
 * then destroy them and look at the errors. Scene objects are tracked by the engine, while units
 * are found by id in a global table through a traits specialisation. The last test covers types
 * with neither kind of handle, where a raw pointer is accepted if shared ownership can be
 * recovered from it.
 */
#include <cstdint>
#include <map>

#include "LuaFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace CV {

// A scene object: scripts hold it by weak handle.
struct Building : engine::Object {
    int level = 1;
    engine::Event<int> OnUpgrade;
    int Level() const { return level; }
    const char* GetTypeName() const override { return "CV.Building"; }
};
struct Barracks : Building {
    int Troops() const { return 12; }
};

// A test stand-in for any other weak handle kind: units live in a table by id.
struct Unit {
    std::int64_t id;
    int hp = 10;
    // Returns the hit points left, so a first hit of 3 on a fresh unit gives 10 - 3 = 7.
    int Hit(int damage) { return hp -= damage; }
};

}  // namespace CV

namespace {
// The table does not own its units. An entry must be erased before its unit goes away, or Get
// would return a dangling pointer.
std::map<std::int64_t, CV::Unit*> g_Units;

struct UnitHandle {
    std::int64_t id = 0;
    // Looks the id up on every call, so erasing the entry makes existing handles report null at
    // once.
    CV::Unit* Get() const {
        auto it = g_Units.find(id);
        return it == g_Units.end() ? nullptr : it->second;
    }
};
}  // namespace

template <>
struct engine::lua::HandleTraits<UnitHandle> {
    using Element = CV::Unit;
    // Needs no lookup, so the id can still be read after the unit has left the table.
    static std::int64_t Id(const UnitHandle& h) { return h.id; }
    // Reads through the pointer, so unit must not be null.
    static UnitHandle From(CV::Unit* unit) { return UnitHandle{unit->id}; }
    // The address of the static is what counts, not its value: it is unique to this handle kind
    // and stays the same for the whole run.
    static const void* Domain() {
        static const char s_Domain = 0;
        return &s_Domain;
    }
};

namespace engine::lua::testing {
namespace {

using CV::Barracks;
using CV::Building;

class HandleTest : public LuaFixture {
protected:
    // The member initialisers below create both objects before this body runs. LevelOf takes a raw
    // pointer, so a destroyed object is refused before the call, while IsAlive takes the weak
    // handle and can look at a dead one.
    HandleTest() {
        env.Class<Building>("CV.Building")
            .Method("Level", &Building::Level)
            .Property("level", &Building::Level)
            .Event("OnUpgrade", &Building::OnUpgrade)
            .Function("LevelOf", [](Building* b) { return b ? b->level : -1; })
            .Function("IsAlive", [](ObjRef<Building> b) { return static_cast<bool>(b); });
        env.Class<Barracks>("CV.Barracks").Base<Building>().Method("Troops", &Barracks::Troops);
        env.Class<CV::Unit>("CV.Unit")
            .Method("Hit", &CV::Unit::Hit)
            .Function("Alive", [](UnitHandle h) { return h.Get() != nullptr; });
    }
    // Runs before the base fixture is torn down, so the objects go first. The unit table is global
    // and has to be emptied, or entries would carry over into the next test.
    ~HandleTest() override {
        Object::DestroyImmediate(m_Building);
        Object::DestroyImmediate(m_Barracks);
        g_Units.clear();
    }
    Building* m_Building = Object::Create<Building>();
    Barracks* m_Barracks = Object::Create<Barracks>();
};

TEST_F(HandleTest, SceneObjectKeepsOneUserdataAndItsDynamicType) {
    Table globals = env.Global();
    globals.Set("a", m_Building);
    globals.Set("b", m_Building);
    // The static type is hidden on purpose: the script can still call Troops, so the pushed value
    // must take its class from the object itself.
    globals.Set("asBase", static_cast<Building*>(m_Barracks));
    globals.Set("ref", ObjRef<Building>(m_Building));
    Run(R"(
        assert(rawequal(a, b) and rawequal(a, ref))
        assert(a:Level() == 1 and a.level == 1)
        assert(tostring(asBase):find('CV.Barracks'), tostring(asBase))
        assert(asBase:Troops() == 12 and asBase:Level() == 1)
        assert(CV.Building.LevelOf(asBase) == 1 and CV.Building.IsAlive(a))
    )");
    EXPECT_EQ(globals.Get<Building*>("a"), m_Building);
    EXPECT_EQ(globals.Get<ObjRef<Barracks>>("asBase").Get(), m_Barracks);
}

TEST_F(HandleTest, DestroyedSceneObjectIsALuaErrorNeverACrash) {
    env.Global().Set("a", m_Building);
    // The event is stored before the object dies, so the case below tests an event value that
    // outlives its owner.
    Run("a.OnUpgrade:Add(function() end) event = a.OnUpgrade");
    Object::DestroyImmediate(m_Building);
    // Keeps the destructor of the fixture from passing on a stale pointer.
    m_Building = nullptr;
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"a:Level()", "bad self to 'CV.Building.Level' (object destroyed)"},
        {"return a.level", "bad self to 'CV.Building.level' (object destroyed)"},
        {"CV.Building.LevelOf(a)", "bad argument #1 to 'CV.Building.LevelOf' (object destroyed)"},
        {"event:Add(function() end)", "CV.Building.OnUpgrade: object destroyed"},
    };
    for (const Case& c : cases) {
        std::string text = ErrorOf(c.code);
        EXPECT_NE(text.find(c.error), std::string::npos) << c.code << "\n got: " << text;
    }
    EXPECT_EQ(Eval<bool>("CV.Building.IsAlive(a)"), false);
    EXPECT_EQ(Eval<std::string>("tostring(a)"), "CV.Building: destroyed");
    EXPECT_EQ(env.Global().Get<Building*>("b"), nullptr);  // nil: never pushed
    // The same dead value read as a raw pointer throws, since null would look like nil, while read
    // as a weak handle it comes back empty.
    EXPECT_THROW(env.Global().Get<Building*>("a"), LuaError);
    EXPECT_FALSE(env.Global().Get<ObjRef<Building>>("a"));
}

TEST_F(HandleTest, OtherWeakHandlesWorkThroughTheirTraits) {
    CV::Unit unit{42};
    g_Units[42] = &unit;
    env.Global().Set("u", UnitHandle{42});
    env.Global().Set("again", UnitHandle{42});
    Run("assert(rawequal(u, again)) assert(u:Hit(3) == 7) assert(CV.Unit.Alive(u))");
    // The unit itself still exists on the stack. Removing its entry is enough to make it count as
    // destroyed, because Get decides that.
    g_Units.erase(42);
    EXPECT_NE(ErrorOf("u:Hit(1)").find("object destroyed"), std::string::npos);
    EXPECT_EQ(Eval<bool>("CV.Unit.Alive(u)"), false);
    // A handle that is already dead is pushed as nil, not as a dead userdata.
    env.Global().Set("gone", UnitHandle{42});
    EXPECT_TRUE(env.Global().RawGet("gone").IsNil());
}

TEST_F(HandleTest, RawPointersOfSharedTypesAreRefused) {
    struct Plain {
        int v = 0;
    };
    env.Class<Plain>("CV.Plain");
    Plain plain;
    EXPECT_THROW(env.Global().Set("p", &plain), std::logic_error);
    struct Shared : std::enable_shared_from_this<Shared> {};
    env.Class<Shared>("CV.Shared");
    auto shared = std::make_shared<Shared>();
    // The raw pointer works here because enable_shared_from_this leads back to the owning
    // shared_ptr. That needs an object already held by one, as make_shared provides.
    env.Global().Set("s", shared.get());
    EXPECT_EQ(env.Global().Get<std::shared_ptr<Shared>>("s"), shared);
}

}  // namespace
}  // namespace engine::lua::testing
