/*
 * Builds the Lua side of a pooled instance and drives its hooks. Set-up goes from InitBinding to
 * InitTable, which takes the class table and hooks from LuaBindingPool, then injects objects and
 * runs the init hook. Init attaches one controller on top, and DetachController undoes that on
 * deactivation, release or destruction while the instance table survives for reuse. Hooks other
 * than the constructor run through Guard, so an error in one is logged and the surrounding
 * sequence goes on.
 */
#include "luabind/binding/LuaBinding.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "lua/LuaSystem.h"
#include "luabind/Errors.h"
#include "luabind/binding/LuaBindingPool.h"
#include "luabind/binding/IReleaseProvider.h"
#include "engine/content/Content.h"

namespace CV::Lua {

namespace {

// Gives the binding a handle of its own, so clearing it in OnDestroy leaves the pool entry's
// handle in place. An empty function stays empty.
template <typename Sig>
engine::lua::Function<Sig> CloneFunction(const engine::lua::Function<Sig>& fn) {
    return fn ? engine::lua::Function<Sig>(fn.ref().Clone()) : engine::lua::Function<Sig>();
}

LuaTable NewTable() {
    LuaTable table = LuaManager::NewTable();
    if (!table) throw std::runtime_error("the Lua environment does not exist");
    return table;
}

}  // namespace

void LuaBinding::Guard(const char* hook, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Debug::LogFormat(engine::LogType::Exception, "Lua hook {0} failed: {1}", hook, e.what());
    }
}

// A script failure is logged here so that it does not escape the component's wake-up. If it came
// before m_Table was set, InitBinding tries InitTable again later; if the constructor threw, the
// table is already in place and the constructor is not run again.
void LuaBinding::Awake() {
    try {
        InitTable();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void LuaBinding::InitTable() {
    if (m_Table) return;
    if (m_LuaScriptPath.empty())
        throw NullReferenceError("LuaBinding on " + (gameObject() ? gameObject()->name() : std::string("?")) + " has no script path.");
    LuaBindingPool::IndexedTableData& entry = LuaBindingPool::LoadIndexedTable(m_LuaScriptPath);
    m_BindingInit = CloneFunction(entry.OnInit);
    m_BindingActiveChanged = CloneFunction(entry.OnActiveChanged);
    m_BindingDestroy = CloneFunction(entry.OnDestroy);

    LuaTable table = NewTable();
    {
        LuaTable meta = NewTable();
        // Fields missing on the instance are read from the class table, while plain assignments
        // land on the instance, so instances of one script share methods but not state.
        meta.RawSet("__index", entry.table());
        table.SetMetatable(meta);
    }
    table.RawSet("__binding", this);
    table.RawSet("class", entry.table());
    table.RawSet("gameObject", gameObject());
    table.RawSet("transform", transform());
    // Stored before the constructor runs: a constructor that comes back through "__binding" finds
    // this table, and InitTable returns at once instead of building a second one.
    m_Table = std::move(table);
    if (entry.OnCtor) entry.OnCtor(m_Table);
}

void LuaBinding::InitBinding(bool initAll) {
    if (m_Initialized) return;
    // Set before any work, so a hook that asks for Table() during set-up does not start the
    // initialisation again.
    m_Initialized = true;
    if (initAll && gameObject()) {
        // Descendants first, in depth-first order; a hook may destroy any of them.
        std::vector<engine::ObjRef<LuaBinding>> bindings;
        for (LuaBinding* b : gameObject()->GetComponentsInChildren<LuaBinding>(false)) bindings.emplace_back(b);
        // Passing false stops each descendant from collecting its own subtree, because this list
        // already covers it. The binding itself is skipped here and continues below, after its
        // descendants.
        for (const auto& ref : bindings)
            if (LuaBinding* b = ref.Get(); b && b != this) b->InitBinding(false);
    }
    InitTable();
    // Injection comes before the init hook so that the hook can read the injected fields.
    m_Injections.InjectAll(m_Table);
    if (m_BindingInit) Guard(ON_INIT_FUNC_NAME, [this] { m_BindingInit(m_Table); });
}

const LuaTable& LuaBinding::Table() {
    InitBinding(true);
    return m_Table;
}

void LuaBinding::Init(const LuaTable& controller, const LuaRef& address) {
    // The first controller wins: a second Init is ignored until DetachController has cleared
    // m_Controller.
    if (m_Controller) return;
    if (!controller) return;
    m_Controller = controller.Clone();
    ++m_ControllerVersion;
    m_ControllerInit = m_Controller.GetFunction<void(const LuaTable&, const LuaTable&, const LuaRef&)>(ON_INIT_FUNC_NAME);
    m_ControllerDestroy = m_Controller.GetFunction<void(const LuaTable&, const LuaTable&)>(ON_DESTROY_FUNC_NAME);
    // The binding's own active hook runs before the controller's init, so the controller meets an
    // instance that has already been told it is active.
    if (m_BindingActiveChanged) Guard(ON_ACTIVE_CHANGED_FUNC_NAME, [this] { m_BindingActiveChanged(m_Table, true); });
    if (m_ControllerInit) Guard(ON_INIT_FUNC_NAME, [&] { m_ControllerInit(m_Controller, m_Table, address); });
}

void LuaBinding::DetachController() {
    if (m_BindingActiveChanged) Guard(ON_ACTIVE_CHANGED_FUNC_NAME, [this] { m_BindingActiveChanged(m_Table, false); });
    if (m_ControllerDestroy) {
        // A hook may attach a new controller: drop this one's handles first.
        auto destroy = std::move(m_ControllerDestroy);
        LuaTable controller = m_Controller.Clone();
        Guard(ON_DESTROY_FUNC_NAME, [&] { destroy(controller, m_Table); });
    }
    m_ControllerInit = {};
    m_ControllerDestroy = {};
    m_Controller = LuaTable();
    // Attaching counts too: from 0, the first attach gives 1 and its detach 2. Code that
    // remembered 1 can therefore tell its controller is gone even after another one is attached as
    // 3.
    ++m_ControllerVersion;
}

// Detaches first, while the instance is still intact, then hands the object back by one route: the
// first live component that is an IReleaseProvider, otherwise the content system. An object
// already being destroyed is not handed back.
void LuaBinding::Release() {
    DetachController();
    engine::GameObject* go = gameObject();
    if (!go || go->IsDestroying()) return;
    for (engine::Component* c : go->components()) {
        if (c->IsDestroying()) continue;
        if (auto* provider = dynamic_cast<CV::Addressable::IReleaseProvider*>(c)) {
            provider->Release();
            return;
        }
    }
    if (!engine::content::Content::ReleaseInstance(go))
        engine::Debug::LogFormat(engine::LogType::Warning, "LuaBinding.Release: {0} was not made by the content system.", go->name());
}

void LuaBinding::OnDestroy() {
    PooledInstanceBehaviour::OnDestroy();
    DetachController();
    // Runs after the controller's destroy hook and before the table is dropped, so the script can
    // still use its instance fields.
    if (m_BindingDestroy && m_Table) Guard(ON_DESTROY_FUNC_NAME, [this] { m_BindingDestroy(m_Table); });
    m_BindingInit = {};
    m_BindingActiveChanged = {};
    m_BindingDestroy = {};
    m_Table = LuaTable();
    // The map is moved to a local and cleared before the releases, so code reached from them sees
    // no half-released entries.
    auto dependencies = std::move(m_Dependencies);
    m_Dependencies.clear();
    for (auto& [id, dependency] : dependencies) dependency.Release();
}

void LuaBinding::AddDependency(std::int64_t componentId, LuaBindingDependency asset) {
    // An existing entry must be erased first because emplace leaves a present key untouched.
    // Passing an empty asset just releases the old one. Null components share the key 0, so they
    // replace each other's entries.
    if (auto it = m_Dependencies.find(componentId); it != m_Dependencies.end()) {
        LuaBindingDependency previous = std::move(it->second);
        m_Dependencies.erase(it);
        previous.Release();
    }
    if (asset.exists()) m_Dependencies.emplace(componentId, std::move(asset));
}

void LuaBindingDependency::Release() {
    // After the content system shut down its operations are gone with it.
    if (engine::content::Content::IsInitialized()) handle.Release();
    // Both fields end up empty, so exists() is false afterwards. The made object is destroyed even
    // when the content system is already down.
    handle = {};
    if (engine::Object* object = made.Get()) engine::Object::Destroy(object);
    made.Reset();
}

void LuaBinding::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    if (auto it = data.find("m_LuaScriptPath"); it != data.end()) {
        if (it->is_string()) m_LuaScriptPath = it->get<std::string>();
        else engine::Debug::LogFormat(engine::LogType::Warning, "LuaBinding: m_LuaScriptPath must be a text, not {0}", it->dump());
    }
    if (auto it = data.find("m_Injections"); it != data.end()) m_Injections.Read(*it, resolver);
}

// Copies configuration only. The instance table, hooks, controller and dependencies belong to the
// source, and the copy builds its own.
void LuaBinding::CopyFrom(const LuaBinding& source, const engine::content::CloneMap& map) {
    m_LuaScriptPath = source.m_LuaScriptPath;
    m_Injections.CopyFrom(source.m_Injections, map);
}

}  // namespace CV::Lua
