// Lua events: stored calls read from templates and resolved against the tables of the
// bindings around their target, runtime listeners, modes, failures and the snapshot walk.
#include "BindingTestSupport.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/events/LuaEvent.h"
#include "luabind/events/LuaEventStoredForm.h"

namespace {

using namespace binding_testing;
using CV::Lua::LuaBinding;
using CV::Lua::LuaEvent;
using engine::GameObject;
using engine::lua::Ref;
using engine::lua::Table;

// A template component holding stored events.
class EventHolder : public engine::Behaviour {
public:
    std::shared_ptr<LuaEvent<bool>> onBool = std::make_shared<LuaEvent<bool>>();
    std::shared_ptr<LuaEvent<std::int32_t>> onInt = std::make_shared<LuaEvent<std::int32_t>>();
    // The resolver is passed on because stored calls name their target and their object argument
    // by $ref.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        CV::Lua::ReadLuaEvent(data, "m_OnBool", resolver, *onBool);
        CV::Lua::ReadLuaEvent(data, "m_OnInt", resolver, *onInt);
    }
};

// The controllers share method names with the modules: both is in TC and ev.Target, shared in PC
// and ev.Grand, so the logged prefix tells which table won. ctrlOnly logs self.name, which
// separates tctrl from tctrl2. t and u are empty tables that matter only for their identity as a
// listener's self.
const char* kMain = R"(
local TC = {} TC.__index = TC
function TC:ctrlOnly(v) log(self.name .. '.ctrlOnly', v) end
function TC:both(v) log('tctrl.both', v) end
tctrl = setmetatable({ name = 'tctrl' }, TC)
tctrl2 = setmetatable({ name = 'tctrl2' }, TC)
local PC = {} PC.__index = PC
function PC:shared(v) log('pctrl.shared', v) end
pctrl = setmetatable({}, PC)
t, u = {}, {}
)";

// ev.Parent has no methods, so a lookup passes through it unless a controller is attached there.
// ev.Broken raises while loading and yields no class table. modes counts its arguments with
// select('#', ...), which tells a passed nil (1) from no argument at all (0).
const std::map<std::string, std::string> kModules = {
    {"ev.Grand", R"(
local G = {} G.__index = G
function G:shared(v) log('grand.shared', v) end
function G:grandOnly(v) log('grand.only', v) end
return G)"},
    {"ev.Parent", "local P = {} P.__index = P return P"},
    {"ev.Late", R"(
local L = {} L.__index = L
function L:__onInit() log('late.init') end
function L:go(v) log('late.go', v) end
return L)"},
    {"ev.Broken", "error('broken module')"},
    {"ev.Target", R"(
local T = {} T.__index = T
function T:both(v) log('target.both', v, rawequal(self, self.__binding.Table)) end
function T.modes(self, ...)
    local a = ...
    if type(a) == 'userdata' then a = a.name end
    log('modes', select('#', ...), tostring(a))
end
return T)"},
};

// Builds one stored call aimed at $id 12, the Target binding in TreeTemplate. The modes are 0
// event value, 1 no argument, 2 object, 3 int, 4 float, 5 string and 6 bool. The method name goes
// into the JSON unescaped, so it must not hold quotes or backslashes, and arguments must be a
// complete JSON object.
std::string StoredCall(const std::string& method, int mode, const std::string& arguments = "{}") {
    return R"({"m_Target": {"$ref": 12}, "m_MethodName": ")" + method + R"(", "m_Mode": )" + std::to_string(mode) +
           R"(, "m_Arguments": )" + arguments + "}";
}

std::string TreeTemplate() {
    std::string precedence;
    for (const char* m : {"both", "ctrlOnly", "shared", "grandOnly", "nowhere"}) precedence += (precedence.empty() ? "" : ",") + StoredCall(m, 0);
    // Nine entries: seven that can run, in the mode order 0, 1, 3, 4, 5, 6, 2, then one without a
    // target and one without a method name. The last two log nothing but still count as persistent
    // calls.
    const std::string modes = StoredCall("modes", 0) + "," + StoredCall("modes", 1) + "," +
                              StoredCall("modes", 3, R"({"m_IntArgument": 7})") + "," +
                              StoredCall("modes", 4, R"({"m_FloatArgument": 2.5})") + "," +
                              StoredCall("modes", 5, R"({"m_StringArgument": "s"})") + "," +
                              StoredCall("modes", 6, R"({"m_BoolArgument": true})") + "," +
                              StoredCall("modes", 2, R"({"m_ObjectArgument": {"$ref": 20}})") + "," +
                              R"({"m_Target": null, "m_MethodName": "modes"}, {"m_Target": {"$ref": 12}, "m_MethodName": ""})";
    // $ref 20 points at the Parent object, so the object argument shows up in the log as that
    // name.
    return R"({"name": "Grand", "components": [{"$type": "CV.Lua.LuaBinding", "$id": 10, "m_LuaScriptPath": "ev.Grand"}],
      "children": [{"name": "Parent", "$id": 20, "components": [{"$type": "CV.Lua.LuaBinding", "$id": 11, "m_LuaScriptPath": "ev.Parent"}],
        "children": [{"name": "Target", "components": [{"$type": "CV.Lua.LuaBinding", "$id": 12, "m_LuaScriptPath": "ev.Target"},
          {"$type": "test.EventHolder", "m_OnInt": {"m_PersistentCalls": {"m_Calls": [)" +
           precedence + R"(]}}, "m_OnBool": {"m_PersistentCalls": {"m_Calls": [)" + modes + "]}}}]}]}]}";
}

class LuaEventTest : public BindingFixture {
protected:
    // The holder type must be registered before the template is instantiated, and Boot must come
    // before the bindings in it run their scripts.
    LuaEventTest() {
        engine::content::ComponentTypes::Register<EventHolder>("test.EventHolder");
        Boot(kMain, kModules);
        StartContent({{"Tree", "template", TreeTemplate()}});
        auto handle = engine::content::Content::InstantiateAsync("Tree");
        EXPECT_TRUE(Step([&] { return handle.IsDone(); }));
        m_Grand = handle.Result().Get();
        GameObject* parent = m_Grand->transform()->GetChild(0)->gameObject();
        GameObject* target = parent->transform()->GetChild(0)->gameObject();
        m_ParentBinding = parent->GetComponent<LuaBinding>();
        m_TargetBinding = target->GetComponent<LuaBinding>();
        m_Holder = target->GetComponent<EventHolder>();
    }
    // The type registry is static, so the name would otherwise stay registered after the test.
    ~LuaEventTest() override { engine::content::ComponentTypes::Unregister("test.EventHolder"); }

    // Swaps a binding's controller: OnInactive lets go of the current one, then Init attaches the
    // global table of the given name. An empty name stops after the first step and leaves the
    // binding without a controller.
    void Attach(LuaBinding* binding, const std::string& controller) {
        binding->OnInactive();
        if (!controller.empty()) binding->Init(Eval<Table>(controller), Ref());
    }

    GameObject* m_Grand = nullptr;
    LuaBinding* m_ParentBinding = nullptr;
    LuaBinding* m_TargetBinding = nullptr;
    EventHolder* m_Holder = nullptr;
};

TEST_F(LuaEventTest, StoredCallsResolveInstanceThenControllerThenTheBindingsAbove) {
    Attach(m_TargetBinding, "tctrl");
    Attach(m_ParentBinding, "pctrl");
    ClearCalls();
    // Lookup climbs one binding at a time, trying the instance table and then the controller at
    // each. ctrlOnly is missing in ev.Target and falls to tctrl; grandOnly passes Target and
    // Parent and ends at ev.Grand.
    m_Holder->onInt->Invoke(7);
    // both: the target's instance table beats its controller; shared: the parent's
    // controller beats the grandparent's instance table; nowhere: skipped.
    EXPECT_EQ(Calls(), "target.both 7 true,tctrl.ctrlOnly 7,pctrl.shared 7,grand.only 7");
    // A name that resolves to nothing, here nowhere, does not keep the event dirty.
    EXPECT_FALSE(m_Holder->onInt->callsDirty());
}

TEST_F(LuaEventTest, ControllerBoundCallsFollowTheirOwnersController) {
    Attach(m_TargetBinding, "tctrl");
    // Resolves the calls against tctrl first, so the steps below must each replace an already
    // resolved list rather than build the first one.
    m_Holder->onInt->Invoke(1);
    // Parent has no controller here, so shared goes on to ev.Grand. With the empty name ctrlOnly
    // finds no owner and is skipped; the third step shows that it comes back once tctrl is
    // attached again.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"tctrl2", "target.both 2 true,tctrl2.ctrlOnly 2,grand.shared 2,grand.only 2"},
        {"", "target.both 3 true,grand.shared 3,grand.only 3"},
        {"tctrl", "target.both 4 true,tctrl.ctrlOnly 4,grand.shared 4,grand.only 4"},
    };
    int value = 2;
    for (const auto& [controller, expected] : steps) {
        Attach(m_TargetBinding, controller);
        ClearCalls();
        m_Holder->onInt->Invoke(value++);
        EXPECT_EQ(Calls(), expected) << "controller " << controller;
    }
}

TEST_F(LuaEventTest, ModesPassTheEventValueTheStoredArgumentOrNothing) {
    ClearCalls();
    m_Holder->onBool->Invoke(false);
    // Each entry is the argument count followed by the first argument. Mode 0 passes the false
    // given to Invoke, mode 1 passes nothing and logs 0 nil, and mode 6 passes its stored true
    // whatever the event value is.
    EXPECT_EQ(Calls(), "modes 1 false,modes 0 nil,modes 1 7,modes 1 2.5,modes 1 s,modes 1 true,modes 1 Parent");
    EXPECT_EQ(m_Holder->onBool->GetPersistentEventCount(), 9u);
}

TEST_F(LuaEventTest, StoredCallsRunBeforeRuntimeListenersAndRemoveAllKeepsThem) {
    Run("function rt(self, v) log('runtime', v, self == t) end");
    m_Holder->onInt->AddListener(Eval<Ref>("rt"), Eval<Table>("t"));
    // Adding the same pair again is not merged with the first, so runtime must appear twice in the
    // log.
    m_Holder->onInt->AddListener(Eval<Ref>("rt"), Eval<Table>("t"));
    ClearCalls();
    m_Holder->onInt->Invoke(5);
    EXPECT_EQ(Calls(), "target.both 5 true,grand.shared 5,grand.only 5,runtime 5 true,runtime 5 true");
    m_Holder->onInt->RemoveAllListeners();
    ClearCalls();
    m_Holder->onInt->Invoke(6);
    EXPECT_EQ(Calls(), "target.both 6 true,grand.shared 6,grand.only 6");
}

TEST_F(LuaEventTest, AThrowingListenerEndsThatInvokeOnly) {
    // first clears fail before it raises, so only the first Invoke breaks and the second can show
    // that the event still works.
    Run(R"(fail = true
        function first(self, v) if fail then fail = false; error('first broke') end log('first', v) end
        function second(self, v) log('second', v) end)");
    LuaEvent<std::int32_t> event;
    event.AddListener(Eval<Ref>("first"), Eval<Table>("t"));
    event.AddListener(Eval<Ref>("second"), Eval<Table>("t"));
    ClearCalls();
    try {
        event.Invoke(1);
        ADD_FAILURE() << "the error reaches the caller";
    } catch (const engine::lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("first broke"), std::string::npos);
    }
    // The error left the walk at the first listener, so second was not reached.
    EXPECT_EQ(Calls(), "");
    event.Invoke(2);
    EXPECT_EQ(Calls(), "first 2,second 2");
}

// Listeners whose values are not plain values of the event's environment.
TEST_F(LuaEventTest, ForeignTablesAreRefusedGoneEnvironmentsSkippedAndNoTableIsNil) {
    Run("function h(self, v) log('h', tostring(self), v) end");
    lua_State* L = m_System->luaEnv()->State();
    // Compared after the refused call, to show that the early exit leaves nothing behind on the
    // Lua stack.
    const int top = lua_gettop(L);
    // Declared ahead of both events, so it is destroyed after them.
    engine::lua::Env other;
    {
        LuaEvent<std::int32_t> foreign;
        // Only the table is foreign, h itself belongs to the right environment. The refusal comes
        // before h runs, so the log stays empty.
        foreign.AddListener(Eval<Ref>("h"), other.NewTable());
        ClearCalls();
        try {
            foreign.Invoke(1);
            ADD_FAILURE() << "a table of another environment was passed";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "lua: a Ref of another environment");
        }
        EXPECT_EQ(Calls(), "");
        EXPECT_EQ(lua_gettop(L), top);
    }
    LuaEvent<std::int32_t> event;
    // Function and table both come from other, which is disposed before the Invoke. The call is
    // then left out without an error, and the next listener still gets its turn.
    event.AddListener(std::move(other.DoString("return function() error('never') end").at(0)), other.NewTable());
    // An empty Table as target reaches Lua as nil, which tostring in h makes visible.
    event.AddListener(Eval<Ref>("h"), Table());
    other.Dispose();
    ClearCalls();
    event.Invoke(3);
    EXPECT_EQ(Calls(), "h nil 3");
}

TEST_F(LuaEventTest, ListenersAddedDuringAnInvokeWaitForTheNextOne) {
    Run(R"(
        ev = CV.Lua.LuaEvent_Int32.New()
        function late(self, v) log('late', v) end
        function adder(self, v) log('adder', v); if not added then added = true; ev:AddListener(late, t) end end
        ev:AddListener(adder, t)
        ev:Invoke(1)
        ev:Invoke(2)

        -- a nested invoke after a change rebuilds the list; the outer walk keeps its own
        ev2 = CV.Lua.LuaEvent_Int32.New()
        function nest(self, v) log('nest', v); if v == 1 then ev2:AddListener(late, t); ev2:Invoke(2) end end
        function tail(self, v) log('tail', v) end
        ev2:AddListener(nest, t)
        ev2:AddListener(tail, t)
        ev2:Invoke(1)
    )");
    // On ev, late is added during Invoke(1) and first runs in Invoke(2). On ev2, nest 1 adds late
    // and invokes again: the inner walk runs nest, tail and late with 2, then the outer walk goes
    // on with its own two entries and ends with tail 1.
    EXPECT_EQ(Calls(), "adder 1,adder 2,late 2,nest 1,nest 2,tail 2,late 2,tail 1");
}

TEST_F(LuaEventTest, RemoveListenerTakesEveryCallOfThatFunctionAndTable) {
    Run(R"(
        ev = CV.Lua.LuaEvent_Int32.New()
        function f(self, v) log(self == t and 'f.t' or 'f.u', v) end
        function g(self, v) log('g', v) end
        ev:AddListener(f, t); ev:AddListener(f, t); ev:AddListener(f, u); ev:AddListener(g, t)
        ev:Invoke(1)
        ev:RemoveListener(f, t)
        ev:RemoveListener(function() end, t)
        ev:RemoveListener(g, u)
        ev:Invoke(2)
    )");
    // A listener is removed only when function and table both match. Removing (f, t) takes both
    // copies and leaves (f, u), while the new anonymous function and the pair (g, u) match nothing
    // and change nothing.
    EXPECT_EQ(Calls(), "f.t 1,f.t 1,f.u 1,g 1,f.u 2,g 2");
}

TEST_F(LuaEventTest, RegistrationChecksTheTargetsClassTable) {
    auto& event = *m_Holder->onInt;
    // Five, the calls stored in the template, so before is also the index of the next entry.
    const std::size_t before = event.GetPersistentEventCount();
    // An unknown method is reported by a false result and a logged warning, not by an exception.
    EXPECT_FALSE(event.AddIntPersistentListener(m_TargetBinding, "missing", 3));
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning,
                                        "Could not register listener ev.Target.missing on Target the method could not be found."));
    // The empty call stays and is skipped.
    EXPECT_EQ(event.GetPersistentEventCount(), before + 1);
    EXPECT_EQ(event.GetPersistentTarget(before), nullptr);
    // Controllers and bindings above do not count for the check.
    Attach(m_TargetBinding, "tctrl");
    // An Invoke would find ctrlOnly in tctrl, yet registration looks at the script's class table
    // alone and refuses it.
    EXPECT_FALSE(event.AddVoidPersistentListener(m_TargetBinding, "ctrlOnly"));

    // modes is in ev.Target, so this entry is accepted. It marks the event dirty, and the next
    // Invoke resolves it and passes the stored 9 rather than the event value 1.
    EXPECT_TRUE(event.AddIntPersistentListener(m_TargetBinding, "modes", 9));
    EXPECT_TRUE(event.callsDirty());
    ClearCalls();
    event.Invoke(1);
    EXPECT_EQ(Calls(), "target.both 1 true,tctrl.ctrlOnly 1,grand.shared 1,grand.only 1,modes 1 9");

    try {
        // A missing target or method name throws, unlike an unknown method, which only returns
        // false.
        event.AddPersistentListener(nullptr, "modes");
        ADD_FAILURE();
    } catch (const CV::Lua::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Can not register without LuaBinding. (Parameter 'target')");
    }
    try {
        event.RegisterPersistentListener(0, m_TargetBinding, "");
        ADD_FAILURE();
    } catch (const CV::Lua::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Can not register null method. (Parameter 'methodName')");
    }
}

// A binding on an object made by hand, not yet initialised.
LuaBinding* LooseBinding(const std::string& script) {
    GameObject* go = GameObject::Create("Loose");
    // The object is inactive while the component is added, so the script path is set before the
    // binding first becomes active.
    go->SetActive(false);
    auto* binding = go->AddComponent<LuaBinding>();
    binding->set_LuaScriptPath(script);
    go->SetActive(true);
    return binding;
}

TEST_F(LuaEventTest, ResolvingInitialisesTheTargetFirstAndAFailureKeepsTheEventDirty) {
    LuaBinding* late = LooseBinding("ev.Late");
    ASSERT_FALSE(late->initialized());
    LuaEvent<std::int32_t> event;
    ASSERT_TRUE(event.AddPersistentListener(late, "go"));
    // Cleared after registration, so late.init in the log must come from the Invoke: resolving
    // runs __onInit before go is called.
    ClearCalls();
    event.Invoke(1);
    EXPECT_EQ(Calls(), "late.init,late.go 1");

    LuaBinding* broken = LooseBinding("ev.Broken");
    LuaEvent<std::int32_t> failing;
    // Registering needs an existing index, so an empty entry is appended first and then filled at
    // 0. The form without validation is used because ev.Broken fails to load and has no class
    // table to check against.
    failing.AddPersistentListener();
    failing.RegisterVoidPersistentListenerWithoutValidation(0, broken, "go");
    // The module's error leaves through Invoke before resolving is complete, so the event stays
    // dirty and the next Invoke resolves again.
    EXPECT_THROW(failing.Invoke(2), engine::lua::LuaError);
    EXPECT_TRUE(failing.callsDirty());
    // The binding's one-time initialisation has had its go: it has no table to call into.
    EXPECT_NO_THROW(failing.Invoke(3));
    // Without a table the call is skipped like an unresolved name, and the event counts as
    // resolved.
    EXPECT_FALSE(failing.callsDirty());
}

TEST_F(LuaEventTest, PersistentCallIndicesAreChecked) {
    auto& event = *m_Holder->onInt;
    const std::size_t count = event.GetPersistentEventCount();
    // Reading past the end gives null or an empty name, while the changing calls below throw and
    // leave the count as it was.
    EXPECT_EQ(event.GetPersistentTarget(count), nullptr);
    EXPECT_EQ(event.GetPersistentMethodName(count), "");
    EXPECT_EQ(event.GetPersistentMethodName(0), "both");
    EXPECT_THROW(event.RegisterIntPersistentListener(count, m_TargetBinding, "modes", 1), std::out_of_range);
    EXPECT_THROW(event.RemovePersistentListener(count), std::out_of_range);
    EXPECT_THROW(event.UnregisterPersistentListener(count + 5), std::out_of_range);
    EXPECT_EQ(event.GetPersistentEventCount(), count);

    event.UnregisterPersistentListener(0);  // the entry stays, now invalid
    event.RemovePersistentListener(m_TargetBinding, "grandOnly");
    // Of five entries, the one at 0 is emptied and grandOnly is gone, so four remain. ctrlOnly and
    // nowhere find no table without a controller, which leaves shared alone to log.
    EXPECT_EQ(event.GetPersistentEventCount(), count - 1);
    ClearCalls();
    event.Invoke(3);
    EXPECT_EQ(Calls(), "grand.shared 3");
}

TEST_F(LuaEventTest, TheUntypedInvokeChecksSizeAndTypes) {
    LuaEvent<std::int32_t> event;
    Run("function h(self, v) log('h', v) end");
    event.AddListener(Eval<Ref>("h"), Eval<Table>("t"));
    // Both values have the right type, so only the size can be refused.
    std::vector<std::any> two = {std::any(1), std::any(2)};
    try {
        event.Invoke(std::span<const std::any>(two));
        ADD_FAILURE();
    } catch (const CV::Lua::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Passed argument 'args' is invalid size. Expected size is 1");
    }
    // Wrong values are named as the typed calls name theirs, or by their readable C++ name.
    for (const auto& [value, name] : {std::pair{std::any(std::string("x")), "System.String"},
                                      std::pair{std::any(2.5f), "System.Single"}, std::pair{std::any(2.5), "double"},
                                      std::pair{std::any(std::vector<int>{}), "std::vector<int, std::allocator<int> >"}}) {
        // The type must match exactly and no conversion is tried: even the float 2.5f is refused
        // for an int parameter.
        std::vector<std::any> wrong = {value};
        try {
            event.Invoke(std::span<const std::any>(wrong));
            ADD_FAILURE() << name;
        } catch (const CV::Lua::ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Passed argument 'args[0]' is of the wrong type. Type: ") + name + " Expected: System.Int32");
        }
    }
    // An any that holds exactly std::int32_t passes the check and reaches the listener as a typed
    // Invoke(4) would.
    std::vector<std::any> one = {std::any(std::int32_t{4})};
    ClearCalls();
    event.Invoke(std::span<const std::any>(one));
    EXPECT_EQ(Calls(), "h 4");
}

}  // namespace
