// The pooled-instance provider driven through the content system: templates come from a
// bundle written in the test, the frame loop is stepped by hand with a fixed dt.
#include <stdexcept>

#include "ContentTestSupport.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "startup/pool/AssetInstantiator.h"
#include "startup/pool/PooledInstanceBehaviour.h"
#include "startup/pool/PooledInstanceProvider.h"
#include "startup/pool/PooledInstanceProviderBehaviour.h"
#include "startup/pool/PooledInstanceTypes.h"

namespace {

using namespace engine::content;
using Corvane::Addressable::PooledInstanceBehaviour;
using Corvane::Addressable::PooledInstanceProvider;
using Corvane::Addressable::PooledInstanceProviderBehaviour;
using engine::GameObject;
using engine::ObjRef;

// One log shared by the parts and message recorders, which are created from templates and have no
// way to reach the fixture. Tests compare it as a whole to check the order of hooks, and the
// fixture's constructor empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

// A part with its priority, label and behaviour from the template; it records every hook.
class RecordingPart : public PooledInstanceBehaviour {
public:
    int priority() const override { return m_Priority; }
    void OnActive() override {
        // Remembers whether the object was already on when the hook ran. The latest walk
        // overwrites the value of earlier ones.
        m_ActiveSelfAtOnActive = gameObject()->activeSelf();
        Calls().push_back(m_Label + ".OnActive");
        // Thrown after the call is logged, so the throwing part still shows up in the record.
        if (m_Throw == "OnActive") throw std::runtime_error(m_Label + " broke");
    }
    void OnInactive() override {
        Calls().push_back(m_Label + ".OnInactive");
        // A hook that gives another instance back, as a Lua hook may.
        if (m_ReleasesTarget) Content::ReleaseInstance(s_Target.Get());
    }
    void OnActiveChanged(bool active) override {
        Calls().push_back(m_Label + (active ? ".OnActiveChanged(true)" : ".OnActiveChanged(false)"));
        // A view opens and closes itself instead of switching its object.
        if (!m_KeepsActive) PooledInstanceBehaviour::OnActiveChanged(active);
    }
    // Keys left out of the template fall back to the defaults, so a template states only what its
    // test is about.
    void Deserialize(const nlohmann::json& data, const TemplateResolver&) {
        m_Label = data.value("m_Label", "");
        m_Priority = data.value("m_Priority", 0);
        m_KeepsActive = data.value("m_KeepsActive", false);
        m_Throw = data.value("m_Throw", "");
        m_ReleasesTarget = data.value("m_ReleasesTarget", false);
    }

    // Static because template data cannot name a live object. The test points it at an instance
    // before the release and resets it afterwards.
    static inline ObjRef<GameObject> s_Target;

    std::string m_Label;
    int m_Priority = 0;
    bool m_KeepsActive = false;
    // Name of the hook that should throw; only "OnActive" has an effect.
    std::string m_Throw;
    bool m_ReleasesTarget = false;
    bool m_ActiveSelfAtOnActive = false;
};

// A component that answers named messages, as a template script does.
class MessageRecorder : public engine::Behaviour, public engine::IMessageReceiver {
public:
    // Takes every message by any name, so an extra or misspelt one would show up in the log.
    bool ReceiveMessage(std::string_view name) override {
        Calls().push_back("message " + std::string(name));
        return true;
    }
    void Deserialize(const nlohmann::json&, const TemplateResolver&) {}
};

// JSON for one part of a template. The extra text is pasted in just before the closing brace, so
// it has to begin with a comma: the extra ', "m_KeepsActive": true' adds one more key after the
// priority.
std::string Part(const std::string& label, int priority, const std::string& extra = "") {
    return R"({"$type": "test.RecordingPart", "m_Label": ")" + label + R"(", "m_Priority": )" + std::to_string(priority) + extra + "}";
}

// Runs the real content system over a bundle and a catalog written for the test. The constructor
// registers the component names the templates use, and each test then calls Start() before it asks
// for an instance.
class PoolTest : public startup_testing::ContentFixture {
protected:
    PoolTest() {
        // The names have to match the "$type" values in the templates, and they must be known
        // before a template is read.
        ComponentTypes::Register<RecordingPart>("test.RecordingPart");
        ComponentTypes::Register<MessageRecorder>("test.MessageRecorder");
        Corvane::Addressable::RegisterPooledInstanceTypes();
        Calls().clear();
    }
    ~PoolTest() override {
        // The registry outlives the test, so the two test-only names are taken out again.
        ComponentTypes::Unregister("test.RecordingPart");
        ComponentTypes::Unregister("test.MessageRecorder");
    }

    // The content system with the provider picked by the runtime settings; `data` is the JSON
    // value of the settings' "data" (none when empty).
    void Start(const std::string& data = "") {
        std::string text = R"({"instanceProvider": {"type": "Corvane.Addressable.PooledInstanceProvider")";
        // The text goes in as raw JSON. A string value therefore needs its own quotes, and an
        // object is passed as it is.
        if (!data.empty()) text += R"(, "data": )" + data;
        text += "}}";
        RuntimeSettings settings;
        std::string error;
        ASSERT_TRUE(RuntimeSettings::Parse(text, settings, error)) << error;
        auto init = Content::InitializeAsync(settings);
        ASSERT_TRUE(StepUntil([&] { return init.IsDone(); }));
        EXPECT_EQ(init.Status(), AsyncOperationStatus::Succeeded);
        init.Release();
        AddCatalog();
        // Checks that the type named in the settings was really created and is in use. The later
        // tests call this object directly.
        m_Provider = dynamic_cast<PooledInstanceProvider*>(&Content::GetInstanceProvider());
        ASSERT_NE(m_Provider, nullptr);
    }

    void AddCatalog() {
        // Name, type and content of each asset. The priorities in "Panel" are out of order on
        // purpose, and its child carries the highest one, 1000, so a walk in template order or one
        // that included children would give a different log.
        std::vector<std::tuple<std::string, std::string, std::string>> assets = {
            {"Panel", "template",
             R"({"name": "Panel", "components": [)" + Part("plain", 0) + "," + Part("view", 100, R"(, "m_KeepsActive": true)") + "," +
                 Part("binding", 10) + R"(], "children": [{"name": "Child", "components": [)" + Part("child", 1000) + "]}]}"},
            {"Bound", "template", R"({"name": "Bound", "components": [)" + Part("binding", 10) + "]}"},
            {"Broken", "template",
             R"({"name": "Broken", "components": [)" + Part("second", 0) + "," + Part("first", 10, R"(, "m_Throw": "OnActive")") + "]}"},
            {"Releaser", "template",
             R"({"name": "Releaser", "components": [)" + Part("releaser", 10, R"(, "m_ReleasesTarget": true)") + "]}"},
            {"Plain", "template", R"({"name": "Plain", "children": [{"name": "Inside"}]})"},
            {"Heard", "template",
             R"({"name": "Heard", "components": [)" + Part("view", 100, R"(, "m_KeepsActive": true)") +
                 R"(, {"$type": "test.MessageRecorder"}], "children": [{"name": "Deaf", "components": [{"$type": "test.MessageRecorder"}]}]})"},
            {"HeardPlain", "template", R"({"name": "HeardPlain", "components": [{"$type": "test.MessageRecorder"}]})"},
            {"Other", "template", R"({"name": "Other"})"},
            {"Slot", "template", R"({"name": "Slot", "components": [{"$type": "CV.AssetInstantiator", "m_Reference": "Other"}]})"},
        };
        // The bundle must lie under the content path, because the catalog entry below refers to it
        // through "{ContentPath}".
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "ui.bundle", BuildBundle("ui", assets));
        nlohmann::json catalog = {{"m_LocatorId", "Main"},
                                  {"bundles", {{{"key", "ui.bundle"}, {"internalId", "{ContentPath}/ui.bundle"},
                                                {"provider", "engine.content.AssetBundleProvider"}, {"options", nlohmann::json::object()}}}},
                                  {"assets", nlohmann::json::array()}};
        // Each asset is found by its own name as the key, and all of them come from the one
        // bundle.
        for (const auto& [name, type, bytes] : assets)
            catalog["assets"].push_back(
                {{"keys", {name}}, {"type", type}, {"bundle", "ui.bundle"}, {"provider", "engine.content.BundledAssetProvider"}});
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }

    // Local bundles complete on the main thread: a few frames are enough, no waiting.
    template <typename Done>
    bool StepUntil(Done done, int frames = 20) {
        for (int i = 0; i < frames && !done(); ++i) m_Player.Step();
        return done();
    }

    // The handle is not released here, so the request keeps its reference to the template until
    // the instance is released. TemplateRefs() counts on that.
    GameObject* Instantiate(const std::string& key, engine::Transform* parent = nullptr) {
        auto handle = Content::InstantiateAsync(key, parent);
        EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); }));
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
        return handle.Result().Get();
    }

    // Expects the content system to know the instance. It therefore cannot be used for a repeated
    // or unknown release; those tests call the provider itself.
    void Release(GameObject* instance) { EXPECT_TRUE(Content::ReleaseInstance(instance)); }

    // References on the template's load besides the one this call takes.
    int TemplateRefs(const std::string& key) {
        auto handle = Content::LoadAssetAsync<GameObjectTemplate>(key);
        EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); }));
        // Loading the template adds a reference of its own, which is subtracted. A count of 1 here
        // means that nobody else holds the template and yields 0.
        int refs = handle.ReferenceCount() - 1;
        handle.Release();
        return refs;
    }

    ResourceManager& Rm() { return Content::GetResourceManager(); }
    // The object under which idle instances are kept. It needs a living driver, so a test that
    // destroys the driver has to fetch it beforehand.
    GameObject* Holder() const { return m_Provider->behaviour()->gameObject(); }

    // Borrowed from the content system and not owned; it must not be used after
    // Content::Shutdown().
    PooledInstanceProvider* m_Provider = nullptr;
};

// --- activation order ---------------------------------------------------------------------

TEST_F(PoolTest, LeaderWalksPartsByDescendingPriorityBothWays) {
    Start();
    GameObject* panel = Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    // Priorities 100, 10 and 0 give this order, although the template lists plain, view, binding.
    // The part with the highest priority leads, and it alone gets OnActiveChanged, after the
    // others have run. The child's part is absent despite its 1000.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view.OnActive", "binding.OnActive", "plain.OnActive", "view.OnActiveChanged(true)"}));

    Calls().clear();
    Release(panel);
    // Same order as activation, not reversed; parts of child objects never take part.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view.OnInactive", "binding.OnInactive", "plain.OnInactive", "view.OnActiveChanged(false)"}));
    // A view leads: the pool never switches its object off.
    EXPECT_TRUE(panel->activeSelf());
    // Being idle shows in the parent rather than in the active flag here, since the view keeps its
    // object on.
    EXPECT_EQ(panel->transform()->parent(), Holder()->transform());
}

TEST_F(PoolTest, BindingLedInstanceRunsItsHooksBeforeTheObjectComesOn) {
    Start();
    GameObject* bound = Instantiate("Bound");
    // One round trip leaves the object switched off, so the next take shows whether the hooks run
    // before or after it is switched on.
    Release(bound);
    EXPECT_FALSE(bound->activeSelf());

    Calls().clear();
    GameObject* again = Instantiate("Bound");
    ASSERT_EQ(again, bound);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"binding.OnActive", "binding.OnActiveChanged(true)"}));
    // Written by the second walk, so the object was still off while the hook ran.
    EXPECT_FALSE(bound->GetComponent<RecordingPart>()->m_ActiveSelfAtOnActive);
    // The switch itself happened in the leader's OnActiveChanged, which falls through to the base
    // class for this part.
    EXPECT_TRUE(bound->activeSelf());
}

// Template scripts hear the instance's activation after the walk and its deactivation
// before it; components of child objects do not.
TEST_F(PoolTest, InstancesSendTheirActivationMessagesToTheRootsComponents) {
    Start();
    GameObject* heard = Instantiate("Heard");
    ASSERT_NE(heard, nullptr);
    // One message only, although the child named "Deaf" has a recorder too.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view.OnActive", "view.OnActiveChanged(true)", "message OnInstanceActive"}));
    Calls().clear();
    Release(heard);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"message OnInstanceInactive", "view.OnInactive", "view.OnActiveChanged(false)"}));

    Calls().clear();
    // No pooled part at all on this template, yet its components still get both messages.
    GameObject* plain = Instantiate("HeardPlain");
    EXPECT_TRUE(plain->activeSelf());
    Release(plain);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"message OnInstanceActive", "message OnInstanceInactive"}));
    EXPECT_FALSE(plain->activeSelf());
}

// With no part to lead, the provider switches the object itself, on a fresh instance and on a
// reused one alike.
TEST_F(PoolTest, TemplateWithoutPartsIsSwitchedOnAndOff) {
    Start();
    GameObject* plain = Instantiate("Plain");
    EXPECT_TRUE(plain->activeSelf());
    Release(plain);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_TRUE(Instantiate("Plain")->activeSelf());
}

TEST_F(PoolTest, ThrowingHookEndsTheWalkAndIsLogged) {
    Start();
    // "first" is listed second in the template but has priority 10 against 0, so it walks first
    // and its exception keeps "second" from being called.
    GameObject* broken = Instantiate("Broken");
    ASSERT_NE(broken, nullptr);
    // The part after the thrower and the leader's final hook are skipped for this walk.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.OnActive"}));
    EXPECT_TRUE(m_Player.log().Contains("Activating pooled instance Broken failed: first broke"));
    // Still handed out and released normally.
    Calls().clear();
    Release(broken);
    // The activation that broke off leaves no mark: the way back runs all parts and the leader's
    // final hook.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.OnInactive", "second.OnInactive", "first.OnActiveChanged(false)"}));
    // The instance goes back to its pool like any other.
    EXPECT_EQ(m_Provider->IdleCount(), 1u);
}

TEST_F(PoolTest, ActiveInstanceDestroyedFromOutsideStillRunsItsDeactivation) {
    Start();
    // The handle is kept, unlike in Instantiate(), because the test gives the request's reference
    // back by itself at the end.
    auto request = Content::InstantiateAsync("Panel");
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }));
    ObjRef<GameObject> panel = request.Result();
    Calls().clear();
    engine::Object::Destroy(panel.Get());
    // Destroy() takes effect at the end of the frame, so the object is gone only after this step.
    m_Player.Step();
    ASSERT_EQ(panel, nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view.OnInactive", "binding.OnInactive", "plain.OnInactive", "view.OnActiveChanged(false)"}));
    // Still recorded until someone releases it; the release only gives the reference back.
    EXPECT_EQ(m_Provider->ActiveCount(), 1u);
    // The request's reference and the provider's; destroying the object gave neither of them back.
    EXPECT_EQ(TemplateRefs("Panel"), 2);
    m_Player.log().Clear();
    // The tracked reference now reads as null, but the provider still finds its record by it. This
    // drops the provider's reference and takes the count from 2 to 1.
    m_Provider->ReleaseInstance(Rm(), panel);
    EXPECT_EQ(m_Provider->ActiveCount(), 0u);
    EXPECT_EQ(TemplateRefs("Panel"), 1);
    EXPECT_TRUE(m_Player.log().Texts(engine::LogType::Warning).empty());
    // The request's own reference.
    request.Release();
    EXPECT_EQ(TemplateRefs("Panel"), 0);
}

// --- reuse ----------------------------------------------------------------------------------

TEST_F(PoolTest, ReuseReturnsTheSameObjectPlacedAsAsked) {
    Start();
    GameObject* first = Instantiate("Plain");
    Release(first);
    // The idle object sits under the driver's holder, and that lives in the scene which survives
    // loading.
    EXPECT_EQ(first->scene(), engine::SceneManager::DontDestroyOnLoadScene());

    // No parent: back in the active scene.
    GameObject* again = Instantiate("Plain");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->transform()->parent(), nullptr);
    EXPECT_EQ(again->scene(), engine::SceneManager::GetActiveScene());

    // With a parent: simply under it.
    Release(again);
    GameObject* host = GameObject::Create("Host");
    GameObject* placed = Instantiate("Plain", host->transform());
    EXPECT_EQ(placed, first);
    EXPECT_EQ(placed->transform()->parent(), host->transform());
    // Every request for the same template used one pool, whatever parent was asked for.
    EXPECT_EQ(m_Provider->PoolCount(), 1u);
}

TEST_F(PoolTest, InstanceThatLivedInTheSurvivorSceneStaysThere) {
    Start();
    GameObject* plain = Instantiate("Plain");
    // Moved by its user while active. The pool has to remember this, because every idle instance
    // lies in the survivor scene and its place there says nothing about where it came from.
    GameObject::DontDestroyOnLoad(plain);
    Release(plain);
    GameObject* again = Instantiate("Plain");
    ASSERT_EQ(again, plain);
    EXPECT_EQ(again->transform()->parent(), nullptr);
    // The previous test's instance came back in the active scene; this one stays where its user
    // had put it.
    EXPECT_EQ(again->scene(), engine::SceneManager::DontDestroyOnLoadScene());
}

// A live instance holds two references: its request's and the provider's.
TEST_F(PoolTest, IdleInstanceKeepsTheReferenceOfItsRequest) {
    Start();
    GameObject* a = Instantiate("Plain");
    GameObject* b = Instantiate("Plain");
    // Two live instances with two references each.
    EXPECT_EQ(TemplateRefs("Plain"), 4);
    Release(a);
    Release(b);
    // Each return gives back one of the two, so each idle instance still keeps the template loaded
    // with one.
    EXPECT_EQ(TemplateRefs("Plain"), 2);
    GameObject* reused = Instantiate("Plain");
    // Two for the reused instance and one for the instance still idle.
    EXPECT_EQ(TemplateRefs("Plain"), 3);
    PooledInstanceProviderBehaviour::Flush();
    // The flush destroyed the idle one, and its reference is back without a frame in between. The
    // live instance's pair is untouched.
    EXPECT_EQ(TemplateRefs("Plain"), 2);
    Release(reused);
    PooledInstanceProviderBehaviour::Flush();
    EXPECT_EQ(TemplateRefs("Plain"), 0);
}

// --- releases the provider does not expect --------------------------------------------------

TEST_F(PoolTest, SecondReleaseOfAnIdleInstanceIsIgnored) {
    Start();
    GameObject* plain = Instantiate("Plain");
    Release(plain);
    ASSERT_EQ(m_Provider->IdleCount(), 1u);

    // The content system already forgot it; the provider is called straight.
    m_Provider->ReleaseInstance(Rm(), plain);
    // An object inside an idle instance counts as idle as well; taking it for a stranger would
    // tear a child out of the pooled object.
    m_Provider->ReleaseInstance(Rm(), plain->transform()->GetChild(0)->gameObject());
    // Even the holder is refused, since destroying it would take the whole pool along.
    m_Provider->ReleaseInstance(Rm(), Holder());
    // Lets a destruction that was only scheduled take place, so the checks below would notice it.
    m_Player.Step();

    EXPECT_EQ(m_Player.log().Count("is already idle in PooledInstanceProvider; the release is ignored."), 3u);
    EXPECT_FALSE(m_Player.log().Contains("Releasing unknown GameObject"));
    ObjRef<GameObject> kept(plain);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(m_Provider->IdleCount(), 1u);
    // The instance can still be handed out, with its child in place.
    EXPECT_EQ(Instantiate("Plain"), plain);
    EXPECT_EQ(plain->transform()->childCount(), 1);
}

TEST_F(PoolTest, UnknownObjectIsDestroyedAfterItsInstancesWentHome) {
    Start();
    ObjRef<GameObject> stranger(GameObject::Create("Stranger"));
    // One instance directly under the stranger and a second inside the first, so the search for
    // pooled objects has to go deeper than one level.
    GameObject* inner = Instantiate("Plain", stranger->transform());
    GameObject* deeper = Instantiate("Other", inner->transform());

    m_Provider->ReleaseInstance(Rm(), stranger.Get());
    // The stranger is destroyed at the end of the frame; by then both instances have moved under
    // the holder.
    m_Player.Step();

    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Releasing unknown GameObject Stranger to PooledInstanceProvider."));
    EXPECT_EQ(stranger, nullptr);
    // Both instances were rescued into their own pools before the stranger went.
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
    EXPECT_EQ(inner->transform()->parent(), Holder()->transform());
    EXPECT_EQ(deeper->transform()->parent(), Holder()->transform());
    // Taking it again shows that the rescued instance is whole and filed under its own template.
    EXPECT_EQ(Instantiate("Other"), deeper);
}

TEST_F(PoolTest, PanelHoldingAnotherInstanceReturnsTheInnerOneFirst) {
    Start();
    GameObject* panel = Instantiate("Panel");
    GameObject* inner = Instantiate("Bound", panel->transform());
    Calls().clear();
    Release(panel);
    // The first two entries belong to the inner "Bound" instance. The second "binding.OnInactive"
    // is the panel's own part of the same label.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"binding.OnInactive", "binding.OnActiveChanged(false)", "view.OnInactive",
                                                 "binding.OnInactive", "plain.OnInactive", "view.OnActiveChanged(false)"}));
    EXPECT_EQ(inner->transform()->parent(), Holder()->transform());
    // One idle instance in each of the two pools.
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
}

TEST_F(PoolTest, ReleaseFromInsideAHookDoesNotDisturbTheOuterWalk) {
    Start();
    ObjRef<GameObject> stranger(GameObject::Create("Stranger"));
    GameObject* first = Instantiate("Plain", stranger->transform());
    // Placed between two other instances on purpose: its hook releases something else while the
    // outer release still has a sibling to bring home.
    GameObject* releaser = Instantiate("Releaser", stranger->transform());
    GameObject* last = Instantiate("Other", stranger->transform());
    // The hook's target holds an instance of its own.
    GameObject* target = Instantiate("Bound");
    GameObject* targetInner = Instantiate("Other", target->transform());
    // Set before the release, since the hook reads it while the walk is running.
    RecordingPart::s_Target = target;

    m_Provider->ReleaseInstance(Rm(), stranger.Get());
    m_Player.Step();
    RecordingPart::s_Target.Reset();

    EXPECT_EQ(stranger, nullptr);
    EXPECT_EQ(m_Provider->ActiveCount(), 0u);
    // Three from under the stranger, plus the hook's target and the instance inside that target.
    EXPECT_EQ(m_Provider->IdleCount(), 5u);
    for (GameObject* go : {first, releaser, last, target, targetInner}) EXPECT_EQ(go->transform()->parent(), Holder()->transform()) << go->name();
    // Only the stranger itself was unknown; the nested release found its target in the records.
    EXPECT_EQ(m_Player.log().Count("Releasing unknown GameObject"), 1u);
}

TEST_F(PoolTest, MissingAndDestroyedObjectsGetALogLineAndNoHarm) {
    Start();
    // Never known: a warning, nothing else.
    m_Provider->ReleaseInstance(Rm(), static_cast<GameObject*>(nullptr));
    ObjRef<GameObject> gone(GameObject::Create("Gone"));
    // Destroyed at once, so the reference is already null when it reaches the provider and is
    // reported with the same text as a plain null.
    engine::Object::DestroyImmediate(gone.Get());
    m_Provider->ReleaseInstance(Rm(), gone);
    EXPECT_EQ(m_Player.log().Count("Releasing unknown GameObject null to PooledInstanceProvider."), 2u);

    // Known and destroyed in this frame: the template reference goes back without a warning.
    m_Player.log().Clear();
    GameObject* plain = Instantiate("Plain");
    // Only scheduled: the object is still there when it is released on the next line, and goes at
    // the end of the frame.
    engine::Object::Destroy(plain);
    Release(plain);
    m_Player.Step();
    EXPECT_TRUE(m_Player.log().Texts(engine::LogType::Warning).empty());
    EXPECT_EQ(m_Provider->ActiveCount(), 0u);
    // An object about to be destroyed is not put into the pool, where it would turn into a dead
    // entry.
    EXPECT_EQ(m_Provider->IdleCount(), 0u);
    // The request's reference and the provider's are both back.
    EXPECT_EQ(TemplateRefs("Plain"), 0);
}

TEST_F(PoolTest, IdleInstanceDestroyedFromOutsideIsNotHandedOut) {
    Start();
    ObjRef<GameObject> first(Instantiate("Plain"));
    Release(first.Get());
    // Destroyed behind the provider's back while it lies in the pool.
    engine::Object::Destroy(first.Get());
    m_Player.Step();
    GameObject* fresh = Instantiate("Plain");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    // Both belong to the fresh instance. The reference the dead one kept has been given back, or
    // this would be 3.
    EXPECT_EQ(TemplateRefs("Plain"), 2);
    Release(fresh);
    EXPECT_EQ(TemplateRefs("Plain"), 1);
}

// --- settings and the release timer ---------------------------------------------------------

struct ReleaseTimeCase {
    const char* name;
    std::string data;  // JSON value of "data"; empty: no data at all
    // Expected value in seconds after reading, whether the setting was given as a number, left out
    // or unreadable.
    float releaseTime;
    bool logsError;
};

// Runs the pool fixture once for each row of the table below.
class PoolReleaseTimeTest : public PoolTest, public ::testing::WithParamInterface<ReleaseTimeCase> {};

TEST_P(PoolReleaseTimeTest, SettingsTextGivesTheReleaseTime) {
    const auto& c = GetParam();
    // The settings are read while the content system starts, so the outcome can be checked
    // directly afterwards.
    Start(c.data);
    EXPECT_FLOAT_EQ(m_Provider->releaseTime(), c.releaseTime);
    EXPECT_EQ(m_Player.log().Contains("Cannot get release time from json:"), c.logsError);
    ASSERT_NE(m_Provider->behaviour(), nullptr);
    // The driver exists as soon as the provider does, before any instance is asked for, and in the
    // scene that survives loading.
    EXPECT_EQ(Holder()->name(), "PooledInstanceProviderBehaviour");
    EXPECT_EQ(Holder()->scene(), engine::SceneManager::DontDestroyOnLoadScene());
}

// The value may be an object or a string that holds JSON. No data or an empty text keeps the
// default of 10. An object without the key gives 0, not 10. Text that does not parse, a non-object
// or a non-number keeps 10 and logs an error. 1e300 does not fit a float and is held at the
// largest one.
INSTANTIATE_TEST_SUITE_P(
    Table, PoolReleaseTimeTest,
    ::testing::Values(ReleaseTimeCase{"Absent", "", 10.0f, false}, ReleaseTimeCase{"EmptyText", R"("")", 10.0f, false},
                      ReleaseTimeCase{"Present", R"({"releaseTime": 2.5})", 2.5f, false},
                      ReleaseTimeCase{"PresentAsText", R"("{\"releaseTime\": 4}")", 4.0f, false},
                      ReleaseTimeCase{"Zero", R"({"releaseTime": 0})", 0.0f, false},
                      ReleaseTimeCase{"KeyMissing", R"({})", 0.0f, false},
                      ReleaseTimeCase{"NotJson", R"("releaseTime=3")", 10.0f, true},
                      ReleaseTimeCase{"NotAnObject", R"("[3]")", 10.0f, true},
                      ReleaseTimeCase{"NotANumber", R"({"releaseTime": "3"})", 10.0f, true},
                      ReleaseTimeCase{"Huge", R"({"releaseTime": 1e300})", std::numeric_limits<float>::max(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, MalformedSettingsAreLoggedWithTheText) {
    Start(R"("{releaseTime")");
    // The offending text is part of the message, so a broken setting can be recognised from the
    // log alone.
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error, "Cannot get release time from json: {releaseTime."));
}

// Frame times (since the returns) at which the idle count dropped.
class PoolTimerTest : public PoolTest {
protected:
    // Steps the frames and notes the time of each one after which fewer instances were idle. Two
    // losses in one frame would give a single entry, so the size of the result counts frames, not
    // instances.
    std::vector<double> DropTimes(int frames) {
        std::vector<double> drops;
        // Unscaled time, because the timer under test runs on it; with scaled time the zero time
        // scale test would measure nothing.
        double start = engine::Time::unscaledTimeAsDouble();
        std::size_t idle = m_Provider->IdleCount();
        for (int i = 0; i < frames; ++i) {
            m_Player.Step();
            if (m_Provider->IdleCount() < idle) drops.push_back(engine::Time::unscaledTimeAsDouble() - start);
            idle = m_Provider->IdleCount();
        }
        return drops;
    }
    // One frame. The timer can only act on a frame, so the tolerances below are one and a half of
    // these.
    static constexpr double kDt = 1.0 / 60;
};

TEST_F(PoolTimerTest, QuietPoolShedsAtGrowingIntervals) {
    Start(R"({"releaseTime": 1})");
    std::vector<GameObject*> items = {Instantiate("Plain"), Instantiate("Plain"), Instantiate("Plain")};
    for (GameObject* item : items) Release(item);
    // The three waits are 20, 30 and 60 frames long, 110 together. Watching 240 leaves room for a
    // late drop and would show a surplus one.
    auto drops = DropTimes(240);
    // releaseTime / n of quiet for n idle: 1/3 s, then 1/2 s, then 1 s.
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_NEAR(drops[0], 1.0 / 3, 1.5 * kDt);
    EXPECT_NEAR(drops[1] - drops[0], 1.0 / 2, 1.5 * kDt);
    EXPECT_NEAR(drops[2] - drops[1], 1.0, 1.5 * kDt);
    // Each instance shed also gave its template reference back.
    EXPECT_EQ(TemplateRefs("Plain"), 0);
}

TEST_F(PoolTimerTest, SingleIdleInstanceWaitsForAQuietReleaseTime) {
    Start(R"({"releaseTime": 1})");
    GameObject* item = Instantiate("Plain");
    Release(item);
    // 50 frames are about 0.83 s, short of the 1 s release time.
    EXPECT_TRUE(DropTimes(50).empty());
    // A take and a return restart the wait.
    Release(Instantiate("Plain"));
    // By now 100 frames, about 1.67 s, have passed since the first return. Only a restarted wait
    // explains that nothing was shed.
    EXPECT_TRUE(DropTimes(50).empty());
    auto drops = DropTimes(30);
    ASSERT_EQ(drops.size(), 1u);
    // The restarted wait has 10 of its 60 frames left when this count begins, so the drop comes
    // after about 0.17 s.
    EXPECT_NEAR(drops[0], 1.0 - 50 * kDt, 1.5 * kDt);
}

TEST_F(PoolTimerTest, TimerRunsOnUnscaledTime) {
    Start(R"({"releaseTime": 0.5})");
    Release(Instantiate("Plain"));
    // Stops scaled time altogether. The 0.5 s wait takes 30 frames of unscaled time and fits into
    // the 40 watched.
    engine::Time::set_timeScale(0);
    EXPECT_EQ(DropTimes(40).size(), 1u);
}

TEST_F(PoolTimerTest, ZeroReleaseTimeShedsOnePerFrame) {
    // An object without the key means a release time of 0, not the default, as the settings table
    // shows.
    Start(R"({})");
    std::vector<GameObject*> items = {Instantiate("Plain"), Instantiate("Plain"), Instantiate("Plain")};
    for (GameObject* item : items) Release(item);
    auto drops = DropTimes(3);
    ASSERT_EQ(drops.size(), 3u);
    // Exact to a millionth here: with no wait to round up to a frame, the drops fall on frames one
    // to three.
    EXPECT_NEAR(drops[0], kDt, 1e-6);
    EXPECT_NEAR(drops[2], 3 * kDt, 1e-6);
}

// --- flush and the driver -------------------------------------------------------------------

TEST_F(PoolTest, FlushDestroysTheNewestIdleInstanceOfEveryPool) {
    Start();
    std::vector<ObjRef<GameObject>> plain = {Instantiate("Plain"), Instantiate("Plain"), Instantiate("Plain")};
    ObjRef<GameObject> other(Instantiate("Other"));
    // Returned in the order 0, 1, 2, so the last one is the newest idle instance of its pool.
    for (auto& p : plain) Release(p.Get());
    Release(other.Get());

    PooledInstanceProviderBehaviour::Flush();
    // The flushed objects are destroyed at the end of the frame, and their references turn null
    // only then.
    m_Player.Step();

    EXPECT_NE(plain[0], nullptr);
    EXPECT_NE(plain[1], nullptr);
    EXPECT_EQ(plain[2], nullptr);
    // The other pool held a single instance, so the flush emptied it.
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
    // The timer (10 s) has not shed anything meanwhile.
    m_Player.Step(30);
    // 30 frames are about half a second, far below the default release time.
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
}

TEST_F(PoolTest, DestroyingTheDriverTakesTheIdleInstancesAndTheirReferences) {
    Start();
    std::vector<GameObject*> items = {Instantiate("Plain"), Instantiate("Plain")};
    GameObject* active = Instantiate("Plain");
    for (GameObject* item : items) Release(item);
    // Fetched while the driver still exists, since Holder() goes through it.
    ObjRef<GameObject> holder(Holder());

    engine::Object::Destroy(holder.Get());
    m_Player.Step();

    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(PooledInstanceProviderBehaviour::AllBehaviours().empty());
    EXPECT_EQ(m_Provider->IdleCount(), 0u);
    // What is left belongs to the active instance. The two idle ones were destroyed together with
    // their parent, and their references were returned.
    EXPECT_EQ(TemplateRefs("Plain"), 2);
    // Without a holder a return destroys the instance and gives its reference back.
    ObjRef<GameObject> last(active);
    // The provider goes on working without its driver: it gives both references back and has the
    // object destroyed instead of storing it.
    Release(active);
    m_Player.Step();
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(TemplateRefs("Plain"), 0);
}

TEST_F(PoolTest, ProviderGoingAwayLeavesActiveInstancesSafe) {
    Start();
    ObjRef<GameObject> panel(Instantiate("Panel"));
    Release(Instantiate("Plain"));
    // From here on m_Provider points to an object that is gone, so the rest of the test avoids it
    // and the helpers built on it.
    Content::Shutdown();
    // Emptied after the shutdown, so only calls caused by the destruction below would be seen.
    Calls().clear();
    // Its leader no longer calls into a pool that is gone.
    engine::Object::Destroy(panel.Get());
    m_Player.Step();
    EXPECT_EQ(panel, nullptr);
    // With the provider alive, the same destruction ran the whole deactivation walk; now no hook
    // may run.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(PooledInstanceProviderBehaviour::AllBehaviours().empty());
}

// --- AssetInstantiator ----------------------------------------------------------------------

class InstantiatorTest : public PoolTest {
protected:
    CV::AssetInstantiator* MakeInstantiator() {
        GameObject* host = GameObject::Create("Host");
        auto* instantiator = host->AddComponent<CV::AssetInstantiator>();
        // Notes the names in the order in which instances were delivered, so a test can see both
        // how many came and which came first.
        instantiator->CompleteCallbck().Add([this](GameObject* go) { m_Shown.push_back(go->name()); });
        return instantiator;
    }
    std::vector<std::string> m_Shown;
};

TEST_F(InstantiatorTest, KeyAskedWhileAnotherIsInFlightFollowsIt) {
    Start();
    auto* instantiator = MakeInstantiator();
    instantiator->LoadAsync("Plain");
    // No frame has run since the first call, so that request is still open.
    instantiator->LoadAsync("Other");
    ASSERT_TRUE(StepUntil([&] { return m_Shown.size() == 2 && instantiator->isDone(); }));
    // The first key is not dropped in favour of the second: it is delivered, and then replaced.
    EXPECT_EQ(m_Shown, (std::vector<std::string>{"Plain", "Other"}));
    GameObject* shown = instantiator->instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "Other");
    EXPECT_EQ(shown->transform()->parent(), instantiator->transform());
    // The first instance went back to its pool.
    EXPECT_EQ(m_Provider->IdleCount(), 1u);
    // Only the instance on show is still out; at no point may both stay in use.
    EXPECT_EQ(m_Provider->ActiveCount(), 1u);
}

TEST_F(InstantiatorTest, DisablingGivesTheInstanceBack) {
    Start();
    auto* instantiator = MakeInstantiator();
    instantiator->LoadAsync("Plain");
    ASSERT_TRUE(StepUntil([&] { return instantiator->instance() != nullptr; }));
    // The instance is given back inside this call, before any frame runs.
    instantiator->set_enabled(false);
    EXPECT_EQ(instantiator->instance(), nullptr);
    EXPECT_EQ(m_Provider->IdleCount(), 1u);
    // Enabled again it asks for the same key once more and takes the idle one.
    instantiator->set_enabled(true);
    ASSERT_TRUE(StepUntil([&] { return instantiator->instance() != nullptr; }));
    // The second request took the pooled instance and did not build a new one.
    EXPECT_EQ(m_Provider->IdleCount(), 0u);
    // The callback runs for each delivery, also when the key and the object are the same as
    // before.
    EXPECT_EQ(m_Shown.size(), 2u);
}

TEST_F(InstantiatorTest, FailedKeyLogsTheObjectName) {
    Start();
    auto* instantiator = MakeInstantiator();
    instantiator->LoadAsync("NoSuchTemplate");
    // Being done includes failure; only instance() tells the two apart.
    ASSERT_TRUE(StepUntil([&] { return instantiator->isDone(); }));
    // The line starts with the name of the object that carries the component, "Host" from
    // MakeInstantiator(), so the faulty object can be found.
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Host 上资源加载失败，请检查key或者prefab的设置"));
    EXPECT_EQ(instantiator->instance(), nullptr);
    EXPECT_TRUE(m_Shown.empty());
}

TEST_F(InstantiatorTest, TemplateComponentPlacesItsReferenceAndFollowsThePool) {
    Start();
    GameObject* slot = Instantiate("Slot");
    ASSERT_NE(slot, nullptr);
    auto* instantiator = slot->GetComponent<CV::AssetInstantiator>();
    ASSERT_NE(instantiator, nullptr);
    // The slot is handed out before its reference is loaded. The placed instance is a request of
    // its own and takes further frames.
    ASSERT_TRUE(StepUntil([&] { return instantiator->instance() != nullptr; }));
    GameObject* placed = instantiator->instance();
    EXPECT_EQ(placed->name(), "Other");
    EXPECT_EQ(placed->transform()->parent(), slot->transform());

    // The placed instance is rescued into its pool first; the instantiator's own release of it
    // on disable then finds it idle and is refused without harm.
    Release(slot);
    // The switch-off of the slot disables the component, which then releases an instance the pool
    // has already taken home. That second release must end in this one log line.
    EXPECT_EQ(m_Player.log().Count("GameObject Other is already idle in PooledInstanceProvider"), 1u);
    // The slot and the instance that was placed in it, each in its own pool.
    EXPECT_EQ(m_Provider->IdleCount(), 2u);
    EXPECT_EQ(placed->transform()->parent(), Holder()->transform());

    // Reused, it asks again and takes the idle one back.
    EXPECT_EQ(Instantiate("Slot"), slot);
    ASSERT_TRUE(StepUntil([&] { return instantiator->instance() != nullptr; }));
    // The same object as before, so the refused release did not damage the pool's record of it.
    EXPECT_EQ(instantiator->instance(), placed);
    EXPECT_EQ(m_Provider->IdleCount(), 0u);
}

}  // namespace
