// Lua bindings of object templates with real Lua, real templates from a bundle and the
// pooled-instance provider; the frame loop is stepped by hand.
#include "BindingTestSupport.h"
#include "engine/core/Transform.h"
#include "luabind/Errors.h"
#include "luabind/binding/HiddenLayer.h"
#include "luabind/binding/IReleaseProvider.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"

namespace {

using namespace binding_testing;
using CV::Lua::LuaBinding;
using CV::Lua::LuaBindingPool;
using engine::GameObject;

// A view-like part that takes its instance back itself.
class ReleasingPart : public engine::Behaviour, public CV::Addressable::IReleaseProvider {
public:
    // The object goes back to the content system and is not destroyed, so with the pooled provider
    // a test can still read the count afterwards.
    void Release() override {
        ++releases;
        engine::content::Content::ReleaseInstance(gameObject());
    }
    int releases = 0;
};

// makeController builds the table that LuaBinding.Create takes: _address names the template, and
// the hooks get the controller as first argument. __onInit stores the instance and __onError the
// message, and the tests poll these two fields. __onDestroy leaves instance set, so a released
// instance can still be reached through its old controller.
const char* kMain = R"(
function makeController(name, address)
    local c = { name = name, _address = address }
    function c.__onInit(ctrl, inst, addr) ctrl.instance = inst; log('ctrl.init', ctrl.name, addr) end
    function c.__onDestroy(ctrl, inst) log('ctrl.destroy', ctrl.name) end
    function c.__onError(ctrl, msg) ctrl.error = msg; log('ctrl.error', ctrl.name) end
    return c
end
)";

// Module sources by require name. The global loads counts how often Panel's chunk runs. Panel logs
// each of its hooks, and its init logs '-' if the child were not injected by then. Child has only
// ctor and init, so it adds nothing to later call lists. ui.NotATable loads without error but
// gives no class.
const std::map<std::string, std::string> kModules = {
    {"ui.Panel", R"(
loads = (loads or 0) + 1
local Panel = {}
Panel.__index = Panel
function Panel.ctor(self) log('ctor', self.gameObject.name) end
function Panel.__onInit(self) log('init', self.child and self.child.gameObject.name or '-') end
function Panel.__onActiveChanged(self, active) log('active', active) end
function Panel.__onDestroy(self) log('destroy') end
return Panel
)"},
    {"ui.Child", R"(
local Child = {}
Child.__index = Child
function Child.ctor(self) log('child.ctor') end
function Child.__onInit(self) log('child.init') end
return Child
)"},
    {"ui.Quiet", "local Q = {} Q.__index = Q return Q"},
    {"ui.NotATable", "return 42"},
};

// Starts with a comma because it is appended behind the binding's other properties. The ids are
// those of the Panel template: 2 is the Child binding, 3 and 4 are the plain objects A and B.
// items therefore mixes a binding between two objects.
const std::string kInjections = R"(, "m_Injections": {
    "objectInjections": [{"m_Name": "child", "m_Value": {"$ref": 2}}],
    "objectArrayInjections": [{"m_Name": "items", "m_Value": [{"$ref": 3}, {"$ref": 2}, {"$ref": 4}]}],
    "objectMapInjections": [{"m_Name": "map", "m_Value": [{"m_Name": "a", "m_Value": {"$ref": 3}}]}]})";

// Plain has no binding and Pathless has one with an empty script path: both instantiate and are
// refused afterwards. Layered spreads its objects over several layers, one of them inactive and
// one two levels deep, so a walk that skips either kind is noticed.
std::vector<Asset> Templates() {
    return {
        {"Panel", "template",
         BoundTemplate("Panel", "ui.Panel", "",
                       R"({"name": "Child", "components": [{"$type": "CV.Lua.LuaBinding", "$id": 2, "m_LuaScriptPath": "ui.Child"}]},
                          {"name": "A", "$id": 3}, {"name": "B", "$id": 4})",
                       kInjections)},
        {"Solo", "template", BoundTemplate("Solo", "ui.Quiet")},
        {"Faded", "template", R"({"name": "Faded", "layer": "UI", "components": [{"$type": "engine.ui.CanvasGroup"},
                                  {"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": "ui.Quiet"}]})"},
        {"Layered", "template", R"({"name": "Layered", "layer": "UI", "components": [{"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": "ui.Quiet"}],
                                    "children": [{"name": "Zero", "layer": 0, "children": [{"name": "Deep", "layer": 4}]},
                                                 {"name": "Off", "layer": 4, "active": false}]})"},
        {"Viewed", "template", BoundTemplate("Viewed", "ui.Quiet", R"({"$type": "test.ReleasingPart"})")},
        {"Plain", "template", R"({"name": "Plain"})"},
        {"Pathless", "template", BoundTemplate("Pathless", "")},
    };
}

// Runs the main script and the modules in real Lua over these templates. Tests create instances
// through controllers and compare the log of hook calls as one string, so the order of the hooks
// is part of what is checked.
class BindingLifecycleTest : public BindingFixture {
protected:
    // The part's type name is registered before the content starts, as the Viewed template refers
    // to it.
    BindingLifecycleTest() {
        engine::content::ComponentTypes::Register<ReleasingPart>("test.ReleasingPart");
        Boot(kMain, kModules);
        StartContent(Templates());
    }
    // The registration goes through a static call and is not tied to this fixture, so it is taken
    // back here. The body runs before the base fixture is torn down.
    ~BindingLifecycleTest() override { engine::content::ComponentTypes::Unregister("test.ReleasingPart"); }

    // Creates through Lua and steps until the controller's instance arrived.
    void CreateAndWait(const std::string& controller, const std::string& address) {
        // The name serves twice, as the Lua global and as the controller's name in the log.
        Run(controller + " = makeController('" + controller + "', '" + address + "'); CV.Lua.LuaBinding.Create(" + controller + ", nil)");
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(Step([&] { return Eval<bool>(controller + ".instance ~= nil"); })) << Calls();
    }
    // Reads the table the controller stored, so it also finds an object that was released to the
    // pool in the meantime.
    GameObject* InstanceOf(const std::string& controller) {
        return Eval<engine::ObjRef<GameObject>>(controller + ".instance.gameObject").Get();
    }
};

TEST_F(BindingLifecycleTest, TwoControllersGetTwoInstancesSharingOneClassTable) {
    CreateAndWait("c1", "Panel");
    CreateAndWait("c2", "Panel");
    EXPECT_TRUE(Eval<bool>("c1.instance ~= c2.instance"));
    EXPECT_TRUE(Eval<bool>("c1.instance.class == c2.instance.class"));
    // The instance table holds its own fields and finds the hooks through __index in the shared
    // class table. A change to the class therefore reaches every instance.
    EXPECT_TRUE(Eval<bool>("getmetatable(c1.instance).__index == c2.instance.class"));
    EXPECT_EQ(Eval<int>("loads"), 1);  // required once for both
    EXPECT_TRUE(Eval<bool>("c1.instance.__binding.Controller == c1 and c2.instance.__binding.Controller == c2"));
    EXPECT_NE(InstanceOf("c1"), InstanceOf("c2"));
    EXPECT_TRUE(Eval<bool>("c1.instance.gameObject == c1.instance.transform.gameObject"));

    // A binding with a controller keeps it.
    ClearCalls();
    // Init on an attached binding does nothing: c1 stays and no ctrl.init is logged for c3.
    Run("c1.instance.__binding:Init(makeController('c3', 'Panel'), 'Panel')");
    EXPECT_EQ(Eval("c1.instance.__binding.Controller.name"), "c1");
    EXPECT_EQ(Calls(), "");
}

TEST_F(BindingLifecycleTest, HooksRunOnceForTheInstanceAndPerAttachAcrossReleaseAndReuse) {
    CreateAndWait("c1", "Panel");
    // Creation: the tables, then descendants initialised before the parent, then the attach.
    EXPECT_EQ(Calls(), "ctor Panel,child.ctor,child.init,init Child,active true,ctrl.init c1 Panel");

    ClearCalls();
    GameObject* first = InstanceOf("c1");
    // Release detaches the controller and hands the object to the pool. The instance table
    // survives, so c1.instance can still be used below although its Controller is nil.
    Run("c1.instance.__binding:Release()");
    // Once by Release, once by the pool's deactivation; the controller hears it once.
    EXPECT_EQ(Calls(), "active false,ctrl.destroy c1,active false");
    EXPECT_EQ(m_Provider->IdleCount(), 1u);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(Eval<bool>("c1.instance.__binding.Controller == nil"));

    ClearCalls();
    // The same object and table come back from the pool. ctor and init belong to the instance and
    // are not repeated; active and ctrl.init belong to the attach and are.
    CreateAndWait("c2", "Panel");
    EXPECT_EQ(InstanceOf("c2"), first);
    EXPECT_TRUE(Eval<bool>("c1.instance == c2.instance"));  // the same instance table
    EXPECT_EQ(Calls(), "active true,ctrl.init c2 Panel");
    EXPECT_TRUE(first->activeSelf());

    ClearCalls();
    // Destroyed while attached, without a Release before it. The controller must still hear of it,
    // and exactly once.
    engine::Object::Destroy(first);
    m_Player.Step();
    // The pool's deactivation walk detaches first, then the destruction detaches again.
    EXPECT_EQ(Calls(), "active false,ctrl.destroy c2,active false,destroy");
}

TEST_F(BindingLifecycleTest, InjectionsFillTheInstanceTableWithBindingsAsTheirTables) {
    CreateAndWait("c1", "Panel");
    // An injected binding arrives as its Lua instance table, recognisable by its class field, and
    // not as the component.
    EXPECT_TRUE(Eval<bool>("c1.instance.child.class ~= nil and c1.instance.child.class ~= c1.instance.class"));
    EXPECT_EQ(Eval<int>("#c1.instance.items"), 3);
    // Both injections refer to id 2, so they must give the identical table and not two wrappers. A
    // and B carry no binding and arrive as plain objects.
    EXPECT_TRUE(Eval<bool>("c1.instance.items[2] == c1.instance.child"));
    EXPECT_EQ(Eval("c1.instance.items[1].name"), "A");
    EXPECT_EQ(Eval("c1.instance.items[3].name"), "B");
    EXPECT_EQ(Eval("c1.instance.map.a.name"), "A");
}

// One address that cannot be created, with the place where the failure shows up: a bad address
// type is known inside Create, anything else only after frames have run.
struct CreateFailure {
    const char* address;  // Lua expression
    const char* error;    // part of the text "__onError" receives
    bool immediate;       // reported inside Create
};

TEST_F(BindingLifecycleTest, CreateFailuresReachOnErrorAndTheLog) {
    const CreateFailure cases[] = {
        {"nil", "Value cannot be null. (Parameter 'table do not contains res address')", true},
        {"42", "Value cannot be null. (Parameter 'The target res address is not valid.')", true},
        {"'Nowhere'", "Nowhere", false},
        {"'Plain'", "LuaBinding is not valid.", false},
        {"'Pathless'", "LuaBinding is not valid.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new controller for each row, otherwise the error of the previous row would satisfy the
        // wait at once.
        Run(std::string("e = makeController('e', ") + c.address + "); CV.Lua.LuaBinding.Create(e, nil)");
        // No frame has been stepped yet, so an error present here was reported by Create itself.
        if (c.immediate) {
            EXPECT_TRUE(Eval<bool>("e.error ~= nil"));
        }
        ASSERT_TRUE(Step([&] { return Eval<bool>("e.error ~= nil"); }));
        EXPECT_NE(Eval("e.error").find(c.error), std::string::npos) << Eval("e.error");
        EXPECT_TRUE(m_Player.log().Contains(c.error));
        // A controller hears either __onInit or __onError: after a failure no instance has been
        // stored.
        EXPECT_TRUE(Eval<bool>("e.instance == nil"));
    }
    // The templates without a usable binding went back.
    EXPECT_EQ(m_Provider->ActiveCount(), 0u);
    EXPECT_EQ(LuaBinding::PendingRequests(), 0u);

    // Without a controller table there is no __onError to call, so the failure is raised into Lua
    // and pcall catches it.
    Run("ok, err = pcall(CV.Lua.LuaBinding.Create, nil, nil)");
    EXPECT_FALSE(Eval<bool>("ok"));
    EXPECT_NE(Eval("err").find("Value cannot be null. (Parameter 'table does not exist.')"), std::string::npos);
}

TEST_F(BindingLifecycleTest, AnInstanceReadyAtOnceIsHiddenUntilItsControllerIsAttached) {
    CreateAndWait("c1", "Solo");
    // Both instances come from the same template and share its name. Renaming the first lets
    // Find("Solo") return only the second.
    InstanceOf("c1")->set_name("First");
    // The layer of a shown instance, which the second one must get back once it is attached.
    const int layer = InstanceOf("c1")->layer();
    Run("c2 = makeController('c2', 'Solo'); CV.Lua.LuaBinding.Create(c2, nil)");
    GameObject* second = GameObject::Find("Solo");
    ASSERT_NE(second, nullptr) << "the loaded template gave its instance inside Create";
    // The object already exists but its controller has not been told. The hidden layer keeps it
    // out of sight until the next step attaches and shows it.
    EXPECT_EQ(second->layer(), CV::Lua::HiddenLayer());
    EXPECT_TRUE(Eval<bool>("c2.instance == nil"));
    m_Player.Step();
    EXPECT_TRUE(Eval<bool>("c2.instance ~= nil"));
    EXPECT_EQ(second->layer(), layer);
}

TEST_F(BindingLifecycleTest, ACanvasGroupHidesByAlphaAndRaycastsNeverByLayers) {
    CreateAndWait("c1", "Faded");
    Run("c2 = makeController('c2', 'Faded'); CV.Lua.LuaBinding.Create(c2, nil)");
    InstanceOf("c1")->set_name("First");
    GameObject* second = GameObject::Find("Faded");
    ASSERT_NE(second, nullptr);
    auto* group = second->GetComponent<engine::ui::CanvasGroup>();
    // With a CanvasGroup, hiding means alpha 0 and no raycasts. The layer stays at 5 throughout,
    // so the layer alone does not tell whether such an object is hidden.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_EQ(second->layer(), 5);
    m_Player.Step();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_EQ(second->layer(), 5);
}

TEST_F(BindingLifecycleTest, ShowingAfterLayerHidingPutsTheWholeTreeOnTheRootsLayer) {
    auto handle = engine::content::Content::InstantiateAsync("Layered");
    ASSERT_TRUE(Step([&] { return handle.IsDone(); }));
    GameObject* root = handle.Result().Get();
    ASSERT_NE(root, nullptr);
    // Collected in the order Layered, Zero, Deep, Off, which makes tree[1] the object Zero. The
    // loops go two levels down, enough for this template, and the count of four guards that.
    std::vector<GameObject*> tree = {root};
    for (engine::Transform* t : root->transform()->children()) {
        tree.push_back(t->gameObject());
        for (engine::Transform* d : t->children()) tree.push_back(d->gameObject());
    }
    ASSERT_EQ(tree.size(), 4u);
    LuaBinding::SwitchVisible(root, false);
    for (GameObject* go : tree) EXPECT_EQ(go->layer(), CV::Lua::HiddenLayer()) << go->name();
    // Zero was on layer 0, Deep and Off on 4, and all of them end on the root's 5: only the root's
    // layer is brought back, not each object's own.
    LuaBinding::SwitchVisible(root, true);
    for (GameObject* go : tree) EXPECT_EQ(go->layer(), 5) << go->name();
    // Nothing recorded: showing again changes nothing.
    tree[1]->set_layer(0);
    // The first showing used up the recorded layer. If it were still applied, Zero would jump from
    // 0 to 5 again.
    LuaBinding::SwitchVisible(root, true);
    EXPECT_EQ(tree[1]->layer(), 0);
}

TEST_F(BindingLifecycleTest, ReleaseGoesThroughAReleaseProviderWhenTheObjectHasOne) {
    CreateAndWait("v", "Viewed");
    auto* part = InstanceOf("v")->GetComponent<ReleasingPart>();
    // The part's Release is called in place of the binding's own way back. It returns the object
    // itself, so one release and one idle instance show that it was not returned twice.
    Run("v.instance.__binding:Release()");
    EXPECT_EQ(part->releases, 1);
    EXPECT_EQ(m_Provider->IdleCount(), 1u);

    CreateAndWait("p", "Solo");
    // Solo has no such part, so the binding returns the instance by itself. The idle count grows
    // to 2 while the part's counter stays at 1.
    Run("p.instance.__binding:Release()");
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
    EXPECT_EQ(part->releases, 1);
}

TEST_F(BindingLifecycleTest, ClassTablesComeFromRequireWithThePathAsAnArgument) {
    // A path is a module name, never source: nothing in it runs.
    Run("injected = false");
    // Pasted between quotes into a require call, this text would close the string and run the
    // assignment. Passed as an argument it is only the name of a module that does not exist.
    EXPECT_THROW(LuaBindingPool::LoadIndexedTable("x') injected = true --"), std::exception);
    EXPECT_FALSE(Eval<bool>("injected"));
    // The module is found but returns 42, which is a different error from a module that cannot be
    // found. Neither failure leaves an entry in the cache.
    EXPECT_THROW(LuaBindingPool::LoadIndexedTable("ui.NotATable"), CV::Lua::NullReferenceError);
    EXPECT_THROW(LuaBindingPool::LoadIndexedTable("ui.Missing"), engine::lua::LuaError);
    EXPECT_EQ(LuaBindingPool::Count(), 0u);

    auto& entry = LuaBindingPool::LoadIndexedTable("ui.Panel");
    EXPECT_TRUE(entry.OnCtor && entry.OnInit && entry.OnActiveChanged && entry.OnDestroy);
    // The address is compared: a second request returns the cached entry and does not build an
    // equal one.
    EXPECT_EQ(&LuaBindingPool::LoadIndexedTable("ui.Panel"), &entry);
    using Fn1 = engine::lua::Function<void(const engine::lua::Table&)>;
    using Fn2 = engine::lua::Function<void(const engine::lua::Table&, bool)>;
    // The first request fixes the cached type for ctor. The request as Fn2 below gets null and no
    // conversion, so callers of one name have to agree on its signature.
    EXPECT_NE(LuaBindingPool::TryGetDelegate<Fn1>("ui.Panel", "ctor"), nullptr);
    // Cached by name only: the same name as another type gives nothing.
    EXPECT_EQ(LuaBindingPool::TryGetDelegate<Fn2>("ui.Panel", "ctor"), nullptr);
    EXPECT_EQ(LuaBindingPool::TryGetDelegate<Fn1>("ui.Panel", "nothing"), nullptr);

    // The Lua host's teardown empties the cache.
    engine::Object::Destroy(m_Manager->gameObject());
    m_Player.Step();
    // The manager is gone after the step, so the fixture's pointer to it is cleared. The reference
    // entry was taken from the cache and must not be used past this point either.
    m_Manager = nullptr;
    EXPECT_EQ(LuaBindingPool::Count(), 0u);
}

}  // namespace
