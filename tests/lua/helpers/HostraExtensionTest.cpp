// HostraExtension's widget, scene, timeline and device helpers, mostly through Lua.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ControlClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/device/GameActivity.h"
#include "engine/device/ProcessMemory.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/lua/SceneBindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraShotClip.h"
#include "engine/rig/RigTypes.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/Image.h"
#include "lua/helpers/HostraExtension.h"
#include "lua/helpers/HostraExtension_lua.h"
#include "support/TestPlayer.h"

namespace {

using CV::HostraExtension;
using engine::GameObject;
using engine::Vector3;

// Shared ground for the tests below: a test player, a Lua environment with the helpers bound, and
// a destructor that resets the device and network state which the tests change through static
// setters.
class HostraExtensionTest : public ::testing::Test {
protected:
    HostraExtensionTest() {
        // KeyboardHeightWifiAndActivityQueries relies on this size: with a visible frame 1200 high
        // it expects 1920 - 1200 = 720.
        engine::Screen::SetResolution(1080, 1920);
        // Registration is not handed the environment, while ApplyAll is, so it has to come before
        // ApplyAll for the helpers to be among what gets applied.
        CV::Lua::RegisterHostraExtensionLua();
        engine::lua::BindScene(env);
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
    }
    // These settings go through static setters and would otherwise carry over into the next test.
    // The body runs before the members are destroyed, so player and env still exist here.
    ~HostraExtensionTest() override {
        engine::device::GameActivity::SetCurrent(nullptr);
        engine::device::ProcessMemory::SetSummaryPath({});
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Takes an expression, not a statement, because "return " is put in front. Further results of
    // a call with several are dropped, as with PhysicsRaycast, which also returns a hit.
    template <typename T>
    T Eval(const std::string& expression) {
        return env.DoString("return " + expression).at(0).As<T>();
    }
    // Gives an empty string when the chunk succeeds. Searching that for a message yields npos, so
    // a call that should have failed but did not still fails the test.
    std::string ErrorOf(const std::string& chunk) {
        auto result = env.TryDoString(chunk);
        return result ? std::string() : result.Error();
    }

    // Declared before env, so it is built first and destroyed last; the Lua environment lives
    // entirely within the player's lifetime.
    testing_support::TestPlayer player;
    engine::lua::Env env;
};

// ---- Lines, layers, widgets ----

TEST_F(HostraExtensionTest, SetPositionsTakesTheListPartOnly) {
    auto* line = GameObject::Create("Line")->AddComponent<engine::render::LineRenderer>();
    env.Global().Set("line", line);
    // The x values run 1 to 4 so that the loop below can check order as well as count: index i
    // must hold i + 1, because Lua counts from 1 and the renderer from 0.
    env.DoString("local V = engine.Vector3 line:SetPositions({V(1, 0, 0), V(2, 0, 0), V(3, 0, 0), V(4, 0, 0)})");
    ASSERT_EQ(line->positionCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(line->GetPosition(i), Vector3(static_cast<float>(i + 1), 0, 0));

    // # of this table is 2: the entry at 5 lies outside the list and is not written anywhere.
    env.DoString("local V = engine.Vector3 line:SetPositions({V(7, 0, 0), V(8, 0, 0), [5] = V(9, 0, 0)})");
    // The count drops from 4 to 2, so a call replaces the earlier positions instead of overwriting
    // the first few.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(8, 0, 0));

    // The first entry is valid and the second is a string; the message counts entries the Lua way,
    // from 1.
    const std::string error = ErrorOf("line:SetPositions({engine.Vector3(1, 1, 1), 'x'})");
    EXPECT_NE(error.find("entry 2 is not a vector"), std::string::npos) << error;
    EXPECT_EQ(line->positionCount(), 2) << "the positions stay";
}

TEST_F(HostraExtensionTest, SetLayersReachesInactiveDescendantsAndRefusesBadLayers) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    GameObject* grandchild = GameObject::Create("Grandchild");
    child->transform()->SetParent(root->transform(), false);
    grandchild->transform()->SetParent(child->transform(), false);
    // The grandchild stays active itself but now hangs below an inactive object, so the layer
    // reaches it only if the walk does not stop at inactive children.
    child->SetActive(false);
    env.Global().Set("root", root);
    env.DoString("root:SetLayers(5)");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 5);
    // The two values just past either end of the range. The layer of 5 set above must survive both
    // refusals.
    for (const char* bad : {"root:SetLayers(32)", "root:SetLayers(-1)"}) {
        EXPECT_NE(ErrorOf(bad).find("outside 0..31"), std::string::npos) << bad;
        EXPECT_EQ(child->layer(), 5) << bad;
    }
}

TEST_F(HostraExtensionTest, SetOptionsOnBothDropdowns) {
    auto* ui = GameObject::Create<engine::ui::RectTransform>("Ui")->AddComponent<engine::ui::Dropdown>();
    auto* mesh = GameObject::Create<engine::ui::RectTransform>("Mesh")->AddComponent<engine::text::TextMeshDropdown>();
    env.Global().Set("ui", ui);
    env.Global().Set("mesh", mesh);
    // The same table goes to both dropdown types. In Lua, image = nil is the same as leaving the
    // key out, so the second entry also covers an option without a sprite.
    env.DoString(R"(
        local list = {{text = "one"}, {text = "two", image = nil}, {text = "three"}}
        ui:SetOptions(list)
        mesh:SetOptions(list)
    )");
    ASSERT_EQ(ui->options().size(), 3u);
    EXPECT_EQ(ui->options()[2].text, "three");
    ASSERT_EQ(mesh->options().size(), 3u);
    EXPECT_EQ(mesh->options()[1].text, "two");
    // The list gives no colour, and the options must come out opaque white.
    for (const auto& o : mesh->options()) EXPECT_EQ(o.color, engine::Color(1, 1, 1, 1));

    // The error is a fragment to look for, so the text around it in the real message may vary.
    struct Case {
        const char* chunk;
        const char* error;
    };
    // The first case puts a good entry before the bad one. Since three options remain afterwards,
    // a failing list must not be applied in part.
    const Case cases[] = {
        {"ui:SetOptions({{text = 'a'}, 'b'})", "entry 2 is not a table"},
        {"mesh:SetOptions({{text = 'a', image = 5}})", "entry 1 has an image that is not a sprite"},
        {"ui:SetOptions({{text = {}}})", "entry 1 has a text that is not a string"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.chunk);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << ": " << error;
    }
    // Checked after all the failing calls, so one that had replaced or cleared the options would
    // show here.
    EXPECT_EQ(ui->options().size(), 3u) << "the options stay";
    EXPECT_EQ(mesh->options().size(), 3u);
}

TEST_F(HostraExtensionTest, SizesAndTextMeasuresInLayoutUnits) {
    GameObject* canvasGo = GameObject::Create<engine::ui::RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<engine::ui::Canvas>();
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("Label");
    go->transform()->SetParent(canvasGo->transform(), false);
    auto* label = go->AddComponent<engine::ui::Text>();
    label->set_fontSize(20);
    env.Global().Set("rect", go->transform());
    env.Global().Set("label", label);
    // The second call changes the width alone: 100 by 40 becomes 60 by 40. That 60 is also the
    // width at which the height measurement wraps.
    env.DoString("rect:SetSize(100, 40) rect:SetWidth(60)");
    EXPECT_EQ(dynamic_cast<engine::ui::RectTransform*>(go->transform())->sizeDelta(), engine::Vector2(60, 40));

    // Each character advances half the font size: "abcd" is 40 wide, wrapped at 60 it is two lines.
    const float width = Eval<float>("CV.HostraExtension.CalcTextPreferredWidth(label, 'abcd')");
    // Nine characters at 10 each need 90, more than the 60 available, so the text breaks at the
    // space into two lines of 40.
    const float height = Eval<float>("CV.HostraExtension.CalcTextPreferredHeight(label, 'abcd abcd')");
    EXPECT_FLOAT_EQ(width, 40);
    // Both measures were taken at the earlier scale. Doubling it must leave them alone, as the
    // results are in layout units and not in pixels.
    canvas->set_scaleFactor(2);
    EXPECT_FLOAT_EQ(label->pixelsPerUnit(), 2);
    EXPECT_FLOAT_EQ(Eval<float>("CV.HostraExtension.CalcTextPreferredWidth(label, 'abcd')"), width) << "the scale cancels out";
    EXPECT_FLOAT_EQ(Eval<float>("CV.HostraExtension.CalcTextPreferredHeight(label, 'abcd abcd')"), height);
    // One and a half line heights tells two lines from one without fixing the exact line spacing.
    EXPECT_GT(height, label->lineHeight() * 1.5f) << "wrapped at the rectangle's width";
}

TEST_F(HostraExtensionTest, AlphaGradientAndReplay) {
    GameObject* canvasGo = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvasGo->AddComponent<engine::ui::Canvas>();
    auto* image = GameObject::Create<engine::ui::RectTransform>("Image")->AddComponent<engine::ui::Image>();
    auto* text = GameObject::Create<engine::ui::RectTransform>("Text")->AddComponent<engine::text::TextMeshUI>();
    image->set_color(engine::Color(0.2f, 0.4f, 0.6f, 1));
    text->set_color(engine::Color(1, 0, 0, 1));
    env.Global().Set("image", image);
    env.Global().Set("text", text);
    // The gradient takes its corners row by row: the second argument lands in topRight and the
    // third in bottomLeft. SetAlpha must leave red, green and blue as they were set above.
    env.DoString(R"(
        image:SetAlpha(0.25)
        text:SetAlpha(0.5)
        local C = engine.Color
        text:SetGLXGradientColor(C(1, 0, 0, 1), C(0, 1, 0, 1), C(0, 0, 1, 1), C(1, 1, 1, 1))
    )");
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(text->vertexGradient().topRight, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(text->vertexGradient().bottomLeft, engine::Color(0, 0, 1, 1));

    auto* animation = GameObject::Create("Anim")->AddComponent<engine::Animation>();
    auto* idle = engine::Object::Create<engine::AnimationClip>();
    auto* wave = engine::Object::Create<engine::AnimationClip>();
    idle->set_name("idle");
    wave->set_name("wave");
    animation->AddClip(idle, "idle");
    animation->AddClip(wave, "wave");
    // The default clip, which Replay without a name falls back to.
    animation->set_clip(idle);
    env.Global().Set("animation", animation);
    env.DoString("animation:Replay('wave')");
    EXPECT_TRUE(animation->IsPlaying("wave"));
    // Called while "wave" is playing, so this covers both the choice of the default clip and the
    // end of the other one.
    env.DoString("animation:Replay()");
    EXPECT_TRUE(animation->IsPlaying("idle"));
    EXPECT_FALSE(animation->IsPlaying("wave"));
    // The component goes before the clips, so it never refers to a clip that has been destroyed.
    // The clips were created on their own and are destroyed one by one.
    engine::Object::DestroyImmediate(animation->gameObject());
    engine::Object::DestroyImmediate(idle);
    engine::Object::DestroyImmediate(wave);
}

TEST_F(HostraExtensionTest, LoadAssetFailureIsNoneNamingTheAddressAndComponentsAreAddedOnce) {
    // A short wait keeps the lookup of a missing address from holding up the run. The setting is
    // static and the fixture's destructor does not reset it, so it is set again right after the
    // call.
    HostraExtension::s_LoadAssetTimeoutSeconds = 0.05;
    EXPECT_EQ(HostraExtension::LoadAsset<engine::anim::TimelineAsset>("Missing/Cutscene"), nullptr);
    HostraExtension::s_LoadAssetTimeoutSeconds = 30;
    // Scans the whole log for the address, since the failure returns a plain null and the log is
    // where the caller learns which asset was missing.
    bool named = false;
    for (const auto& line : player.log().lines()) named = named || line.text.find("Missing/Cutscene") != std::string::npos;
    EXPECT_TRUE(named);

    GameObject* go = GameObject::Create("Holder");
    auto* first = HostraExtension::GetComponentOrAdd<engine::BoxCollider>(go);
    // The second call must find the collider the first one added: same pointer, and a single
    // component on the object.
    EXPECT_EQ(HostraExtension::GetComponentOrAdd<engine::BoxCollider>(go), first);
    EXPECT_EQ(go->GetComponents<engine::BoxCollider>().size(), 1u);
}

// ---- Physics and camera ----

TEST_F(HostraExtensionTest, PhysicsRaycastSkipsTheIgnoreRaycastLayer) {
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<engine::BoxCollider>();
    // No local here: ok, hit and short become globals, so the later Eval chunks can read them. The
    // box's near face is at z = -0.5, which is 9.5 from the origin at z = -10; a ray of length 5
    // ends at z = -5 and misses.
    env.DoString(R"(
        ok, hit = CV.HostraExtension.PhysicsRaycast(engine.Ray(engine.Vector3(0, 0, -10), engine.Vector3(0, 0, 1)), 100)
        short = CV.HostraExtension.PhysicsRaycast(engine.Ray(engine.Vector3(0, 0, -10), engine.Vector3(0, 0, 1)), 5)
    )");
    EXPECT_TRUE(Eval<bool>("ok"));
    EXPECT_FLOAT_EQ(Eval<float>("hit.distance"), 9.5f);
    EXPECT_EQ(Eval<GameObject*>("hit.transform.gameObject"), box);
    EXPECT_FALSE(Eval<bool>("short"));
    // Layer 2 is the Ignore Raycast layer. The ray that hit a moment ago must now pass through the
    // same box.
    box->set_layer(2);
    EXPECT_FALSE(Eval<bool>("CV.HostraExtension.PhysicsRaycast(engine.Ray(engine.Vector3(0, 0, -10), engine.Vector3(0, 0, 1)), 100)"));
}

TEST_F(HostraExtensionTest, CameraPlaneBoundsLookingDownAndAway) {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::render::Camera>();
    camera->set_orthographic(true);
    // This is half the view's height. With an aspect of 0.5 the half width is 2.5, which gives the
    // "down" case its x range of -2.5 to 2.5 and z range of -5 to 5.
    camera->set_orthographicSize(5);
    camera->set_aspect(0.5f);
    camera->transform()->set_position({0, 10, 0});
    env.Global().Set("camera", camera);
    struct Case {
        const char* name;
        float pitch;
        Vector3 min, max;
    };
    // Looking up from y = 10, no view ray meets the plane y = 0, so the bounds stay inverted, with
    // min at the largest float and max at the lowest. A caller can recognise an empty result by
    // min being greater than max.
    const Case cases[] = {
        {"down", 90, {-2.5f, 0, -5}, {2.5f, 0, 5}},
        {"away", -90, {FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}},
    };
    for (const Case& c : cases) {
        camera->transform()->set_rotation(engine::Quaternion::Euler(c.pitch, 0, 0));
        // Kept in a global so that both corners can be read by separate chunks, and so that the
        // last case's result is still there after the loop.
        env.DoString("b = camera:GetCameraPlaneBounds(engine.Plane(engine.Vector3(0, 1, 0), 0))");
        const Vector3 lo = Eval<Vector3>("b.min"), hi = Eval<Vector3>("b.max");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-3f) << c.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-3f) << c.name << " axis " << axis;
        }
    }
    // Reads what the last pass left in b, so the "away" case has to stay last in the table.
    EXPECT_EQ(Eval<Vector3>("b.min"), Vector3(FLT_MAX, FLT_MAX, FLT_MAX)) << "exact extremes";
    EXPECT_EQ(Eval<Vector3>("b.max"), Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

// ---- Timelines ----

class DirectorTest : public HostraExtensionTest {
protected:
    // The base constructor has already bound the environment, so the director can be set as a
    // global here. Play on awake is off, so a test fills the timeline first and starts playback
    // itself.
    DirectorTest() {
        engine::anim::RegisterAnimTypes();
        engine::rig::RegisterRigTypes();
        stage = GameObject::Create("Stage");
        director = stage->AddComponent<engine::anim::PlayableDirector>();
        director->set_playOnAwake(false);
        timeline = engine::Object::Create<engine::anim::TimelineAsset>();
        director->set_playableAsset(timeline);
        env.Global().Set("director", director);
    }
    // Playback stops first so that no running graph uses the assets being destroyed. Runs before
    // the base destructor, while player and env still exist.
    ~DirectorTest() override {
        director->Stop();
        for (auto* t : owned) engine::Object::DestroyImmediate(t);
        engine::Object::DestroyImmediate(timeline);
    }
    GameObject* stage = nullptr;
    engine::anim::PlayableDirector* director = nullptr;
    // Empty when a test begins; each test adds the tracks it needs. Created in the constructor and
    // destroyed in the destructor.
    engine::anim::TimelineAsset* timeline = nullptr;
    // Extra assets a test creates by hand and wants destroyed with the fixture, after the director
    // has stopped.
    std::vector<engine::Object*> owned;
};

TEST_F(DirectorTest, GenericBindingGoesToTheFirstMatchingOutputOnly) {
    auto* first = timeline->CreateTrack("Arrow");
    auto* second = timeline->CreateTrack("Arrow");
    GameObject* target = GameObject::Create("Target");
    env.Global().Set("target", target);
    // The second call differs only in case and passes another object. The first track must keep
    // target, so 'arrow' does not match 'Arrow'.
    env.DoString("director:SetDirectorGenericBinding('Arrow', target) director:SetDirectorGenericBinding('arrow', director)");
    EXPECT_EQ(director->GetGenericBinding(first), target);
    EXPECT_EQ(director->GetGenericBinding(second), nullptr);
}

TEST_F(DirectorTest, ControlClipTakesTheReferenceAndTheDurationAndTheGraphIsRebuilt) {
    auto* track = timeline->CreateTrack("Ship");
    auto* control = engine::Object::Create<engine::anim::ControlClip>();
    // The clip does not point at an object; it holds this key, and the director maps the key to
    // one. The helper finds the clip by track name and stores the ship under this key.
    control->sourceGameObject.exposedName = "shipRef";
    // Starts at 1 and lasts 1, so it covers 1 to 2. Once it takes the inner timeline's 4 seconds
    // it covers 1 to 5, and the times used below are picked around those ends.
    engine::anim::TimelineClip& clip = track->CreateClip(control, 1, 1);
    timeline->set_fixedDuration(10);

    GameObject* ship = GameObject::Create("Ship");
    auto* inner = ship->AddComponent<engine::anim::PlayableDirector>();
    inner->set_playOnAwake(false);
    auto* innerTimeline = engine::Object::Create<engine::anim::TimelineAsset>();
    owned.push_back(innerTimeline);
    innerTimeline->set_fixedDuration(4);
    inner->set_playableAsset(innerTimeline);
    // Inactive from the start, so that becoming active later can be put down to the clip.
    ship->SetActive(false);

    // Played before the helper is called, so there is a graph to compare with the one that exists
    // afterwards.
    director->Play();
    const auto before = director->playableGraph();
    env.Global().Set("ship", ship);
    env.DoString("director:SetDirectorReferenceValue('Ship', ship, true)");
    bool valid = false;
    EXPECT_EQ(director->GetReferenceValue("shipRef", valid), ship);
    EXPECT_TRUE(valid);
    EXPECT_DOUBLE_EQ(clip.duration(), 4);
    EXPECT_FALSE(director->playableGraph() == before) << "rebuilt";

    player.Step();
    EXPECT_FALSE(ship->activeSelf()) << "before the clip";
    // Past the old end at 2 but before the new end at 5, so the ship is active only if the running
    // graph has picked up the new duration.
    director->set_time(2.5);
    player.Step();
    EXPECT_TRUE(ship->activeSelf()) << "inside the clip";
    // Local time is 2.5 - 1 = 1.5; the tolerance leaves room for the frame that was just stepped.
    EXPECT_NEAR(inner->time(), 1.5, 0.05) << "follows the clip's local time";
    director->set_time(6);
    player.Step();
    EXPECT_FALSE(ship->activeSelf()) << "past the clip's new end";

    // No track has this name, so the call must pass without an error and leave the clip's length
    // alone.
    env.DoString("director:SetDirectorReferenceValue('Nothing', ship, true)");
    EXPECT_DOUBLE_EQ(clip.duration(), 4);
}

TEST_F(DirectorTest, TheShotCameraIsLiveOverPriorityWhileItsClipPlays) {
    auto* cameraGo = GameObject::Create("Main Camera");
    cameraGo->AddComponent<engine::render::Camera>();
    auto* brain = cameraGo->AddComponent<engine::rig::CameraBrain>();
    auto make = [](const std::string& name, int priority) {
        auto* c = GameObject::Create(name)->AddComponent<engine::rig::VirtualCamera>();
        c->set_priority(priority);
        return c;
    };
    // By priority alone Wide wins, 20 against 1. Close can therefore be live only through its
    // shot.
    auto* wide = make("Wide", 20);
    auto* close = make("Close", 1);
    auto* track = timeline->CreateTrack<engine::rig::CameraTrack>("Cameras");
    auto* shot = engine::Object::Create<engine::rig::CameraShotClip>();
    shot->virtualCamera.exposedName = "closeShot";
    // The display name and the exposed name differ on purpose: the helper picks the clip by the
    // first and sets the reference under the second.
    track->CreateClip(shot, 0, 2).set_displayName("Close");
    auto* other = engine::Object::Create<engine::rig::CameraShotClip>();
    other->virtualCamera.exposedName = "otherShot";
    // The shots cover 0 to 2 and 2 to 4, so time 5 below lies outside both while still inside the
    // timeline's 10 seconds.
    track->CreateClip(other, 2, 2).set_displayName("Other");
    timeline->set_fixedDuration(10);
    // Ties the track to the brain whose live camera its shots are to decide.
    director->SetGenericBinding(track, brain);

    env.Global().Set("close", close);
    env.DoString("director:SetVirtualCamera('Cameras', 'Close', close)");
    bool valid = false;
    EXPECT_EQ(director->GetReferenceValue("closeShot", valid), close);
    EXPECT_EQ(director->GetReferenceValue("otherShot", valid), nullptr);
    EXPECT_FALSE(valid) << "only the clip of that display name";

    director->Play();
    player.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), close);
    director->set_time(5);
    player.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide) << "outside every shot: priority";
    // Going back into the shot makes Close live again, which also sets up the next check: Stop is
    // called while a shot holds the camera, and the brain must then return to priority.
    director->set_time(1);
    player.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), close);
    director->Stop();
    player.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide) << "no graph: priority";
}

TEST_F(DirectorTest, TimelineAssetsNameControlClipsAndCameraShots) {
    // The $type names can be resolved because the fixture's constructor registers the anim and rig
    // types before the asset is loaded.
    player.WriteBuiltin("Timelines/Show.json", R"({
        "$type": "engine.anim.TimelineAsset", "m_Duration": 4,
        "m_Tracks": [
            {"$type": "engine.anim.TrackAsset", "m_Name": "Ship",
             "m_Clips": [{"m_Start": 0, "m_Duration": 1,
                          "m_Asset": {"$type": "engine.anim.ControlClip", "sourceGameObject": {"exposedName": "ship"}}}]},
            {"$type": "engine.rig.CameraTrack", "m_Name": "Cameras",
             "m_Clips": [{"m_Start": 0, "m_Duration": 2, "m_DisplayName": "Close",
                          "m_Asset": {"$type": "engine.rig.CameraShotClip", "virtualCamera": {"exposedName": "close"}}}]}
        ]})");
    auto* loaded = engine::Resources::Load<engine::anim::TimelineAsset>("Timelines/Show");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->outputTrackCount(), 2);
    // A clip hands out its asset as a base type, so the cast is what shows that the $type in the
    // JSON produced the right class.
    auto* control = dynamic_cast<engine::anim::ControlClip*>(loaded->GetOutputTrack(0)->GetClips()[0].asset());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->sourceGameObject.exposedName, "ship");
    EXPECT_NE(dynamic_cast<engine::rig::CameraTrack*>(loaded->GetOutputTrack(1)), nullptr);
    auto* shot = dynamic_cast<engine::rig::CameraShotClip*>(loaded->GetOutputTrack(1)->GetClips()[0].asset());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->virtualCamera.exposedName, "close");
    EXPECT_FALSE(player.log().Contains("left out"));
}

// Built on the plain fixture because DirectorTest always assigns a timeline. The last call goes
// further and passes no director at all.
TEST_F(HostraExtensionTest, TimelineHelpersIgnoreADirectorWithoutATimeline) {
    auto* director = GameObject::Create("D")->AddComponent<engine::anim::PlayableDirector>();
    EXPECT_NO_THROW(HostraExtension::SetDirectorGenericBinding(director, "A", director));
    EXPECT_NO_THROW(HostraExtension::SetDirectorReferenceValue(director, "A", director, true));
    EXPECT_NO_THROW(HostraExtension::SetVirtualCamera(director, "A", "B", nullptr));
    EXPECT_NO_THROW(HostraExtension::SetVirtualCamera(nullptr, "A", "B", nullptr));
}

// ---- Device and text ----

TEST_F(HostraExtensionTest, Md5OfTexts) {
    struct Case {
        const char* text;
        const char* hash;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"你好, мир", "3bb17b6e2a90172dd438241806c8e2b5"},
    };
    for (const Case& c : cases) {
        // Passed as a global instead of being pasted into the chunk, so the text needs no Lua
        // quoting and arrives as its plain bytes.
        env.Global().Set("text", std::string(c.text));
        EXPECT_EQ(Eval<std::string>("CV.HostraExtension.GetMd5Hash(text)"), c.hash) << c.text;
    }
}

TEST_F(HostraExtensionTest, BatteryTemperatureFromTheLastIntent) {
    // The test keeps its own pointer so that it can change the recorded answers after the activity
    // has been made current.
    auto activity = std::make_shared<engine::device::RecordingGameActivity>();
    engine::device::GameActivity::SetCurrent(activity);
    using Intent = engine::device::BroadcastIntent;
    struct Case {
        const char* name;
        std::optional<Intent> intent;
        float celsius;
    };
    // The extra is in tenths of a degree: 305 / 10 = 30.5. An intent without the extra gives -0.1,
    // as -1 tenth would, which keeps it apart from the 0 returned when there is no intent.
    const Case cases[] = {
        {"305 tenths", Intent{Intent::kBatteryChanged, {{"temperature", 305}}}, 30.5f},
        {"no extra", Intent{Intent::kBatteryChanged, {{"level", 80}}}, -0.1f},
        {"no intent", std::nullopt, 0.0f},
    };
    for (const Case& c : cases) {
        // Cleared for each case; otherwise "no intent" would still find the intent left by the
        // case before it.
        activity->stickyIntents.clear();
        if (c.intent) activity->stickyIntents[Intent::kBatteryChanged] = *c.intent;
        EXPECT_FLOAT_EQ(Eval<float>("CV.HostraExtension.GetBatteryTemperature()"), c.celsius) << c.name;
    }
}

TEST_F(HostraExtensionTest, UsedPssMemoryFromTheSummaryFile) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
        int mib;
    };
    // The file counts in kB and the result is in whole MiB: 20480 / 1024 = 20, and 2047 / 1024 is
    // cut down to 1. The Rss and Pss_Anon lines must not be mistaken for Pss. Whatever cannot be
    // read or parsed gives -1.
    const Case cases[] = {
        {"well formed", "Rss:  30000 kB\nPss:  20480 kB\nPss_Anon: 100 kB\n", 20},
        {"rounds down", "Pss: 2047 kB\n", 1},
        {"unreadable", nullptr, -1},
        {"no unit", "Pss: 20480\n", -1},
        {"not a number", "Pss: lots kB\n", -1},
        {"no line", "Rss: 10 kB\n", -1},
    };
    for (const Case& c : cases) {
        // Named after the case, so each has its own path and "unreadable" points at a file that
        // was not written.
        const auto file = player.root() / (std::string(c.name) + ".txt");
        if (c.contents) testing_support::TestPlayer::WriteFile(file, c.contents);
        engine::device::ProcessMemory::SetSummaryPath(file);
        EXPECT_EQ(Eval<int>("CV.HostraExtension.GetUsedPssMemory()"), c.mib) << c.name;
    }
}

TEST_F(HostraExtensionTest, KeyboardHeightWifiAndActivityQueries) {
    auto activity = std::make_shared<engine::device::RecordingGameActivity>();
    activity->phoneInfo = "model X";
    activity->googleValid = true;
    engine::device::GameActivity::SetCurrent(activity);
    EXPECT_EQ(Eval<int>("CV.HostraExtension.GetKeyboardHeight()"), 0) << "the whole screen is visible";
    // The visible part now ends at 1200 of 1920, and the 720 hidden below it count as the
    // keyboard.
    activity->visibleDisplayFrame = engine::RectInt(0, 0, 1080, 1200);
    EXPECT_EQ(Eval<int>("CV.HostraExtension.GetKeyboardHeight()"), 720);
    EXPECT_EQ(Eval<std::string>("CV.HostraExtension.GetPhoneInfo()"), "model X");
    EXPECT_TRUE(Eval<bool>("CV.HostraExtension.IsGoogleValid()"));
    EXPECT_TRUE(Eval<bool>("CV.HostraExtension.IsWifi()"));
    engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(Eval<bool>("CV.HostraExtension.IsWifi()"));

    // One platform call fails at a time while all four queries run. Queries that do not use it
    // succeed and are skipped; those that fail must name the call, and at least one has to fail,
    // so an error cannot be swallowed unnoticed.
    for (const char* call : {"getPhoneInfo", "isGoogleValid", "registerReceiver", "getWindowVisibleDisplayFrame"}) {
        activity->failingCalls = {call};
        bool failed = false;
        for (const char* query : {"GetPhoneInfo", "IsGoogleValid", "GetBatteryTemperature", "GetKeyboardHeight"}) {
            const std::string error = ErrorOf(std::string("CV.HostraExtension.") + query + "()");
            if (!error.empty()) {
                failed = true;
                EXPECT_NE(error.find(std::string(call) + " failed"), std::string::npos) << error;
            }
        }
        EXPECT_TRUE(failed) << call;
    }
    // With no activity set, the query must report that as an error and not return an empty string.
    engine::device::GameActivity::SetCurrent(nullptr);
    EXPECT_NE(ErrorOf("CV.HostraExtension.GetPhoneInfo()").find("no current activity"), std::string::npos);
}

}  // namespace
