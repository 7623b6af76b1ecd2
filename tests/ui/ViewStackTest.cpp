// Opening, closing, storing and the opaque-panel optimisation as Lua hears them: a real Lua
// host whose Event.dispatch records every message.
#include "UiTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shader.h"
#include "engine/ui/Texture2D.h"
#include "ui/camera/CullingMaskManager.h"

namespace ui_testing {
namespace {

class ViewStackTest : public UiFixture {
protected:
    // The root is left to the tests, because some check what happens before one exists.
    void SetUp() override { BootLua(); }
};

TEST_F(ViewStackTest, OpenAndCloseSendShowHideAndOneSortingMessagePerPass) {
    MakeRoot();
    UIPanel* panel = MakePanel("LoginPanel");
    UIView* view = MakeView("HudView");
    Open(panel);
    // The show message is sent inside OpenView, before any frame. The sorting message comes from
    // the pass in the next frame.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_SHOW:LoginPanel"}));
    Step();
    EXPECT_EQ(Messages(), (Strings{"ON_UIPANEL_SORTING_ORDER_CHANGED"}));
    Step();
    EXPECT_TRUE(Messages().empty());  // nothing dirty: no pass

    Open(view);
    Step();
    // A change on the Follow layer alone starts no pass.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_VIEW_SHOW:HudView"}));

    UIManager::CloseView(panel);
    UIManager::CloseView(view);
    // Hide messages also go out during the call, in the order of closing.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_HIDE:LoginPanel", "ON_UI_VIEW_HIDE:HudView"}));
    Step();
    EXPECT_EQ(Messages(), (Strings{"ON_UIPANEL_SORTING_ORDER_CHANGED"}));
    // CloseView hides without destroying: a frame later the panel can still be read. It is
    // invisible through its canvas group, while its game object stays active.
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->canvasGroup()->alpha(), 0);
    EXPECT_FALSE(panel->canvasGroup()->blocksRaycasts());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(ViewStackTest, StoringTwiceClosesTheFirstStoreAndRestoreGoesOnTop) {
    MakeRoot();
    UIPanel* a = MakePanel("A");
    UIPanel* b = MakePanel("B");
    Open(a, b);
    Step();
    // Discards the messages of the set-up, so that the next comparison sees only what storing
    // sends. Other tests here use a bare call in the same way.
    Messages();
    UIManager::StoreAllViews();
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_HIDE:A", "ON_UI_PANEL_HIDE:B"}));
    UIPanel* c = MakePanel("C");
    Open(c);
    UIManager::StoreAllViews();
    // A and B were stored before: they close (already hidden, so no second message); C is stored.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_SHOW:C", "ON_UI_PANEL_HIDE:C"}));
    // Taken before the step, because the raw pointers dangle once the frame destroys the panels.
    // An ObjRef tests false from then on.
    engine::ObjRef<UIPanel> aRef(a), bRef(b);
    Step();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    Messages();

    UIPanel* d = MakePanel("D");
    Open(d);
    UIManager::RestoreAllViews();
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_SHOW:D", "ON_UI_PANEL_SHOW:C"}));
    Step();
    // Auto starts at 100 and the panels lie 2 apart: D gets 102, and C, restored after D was
    // opened, gets 104 and lies above it.
    EXPECT_EQ(d->SortingOrder(), 102);
    EXPECT_EQ(c->SortingOrder(), 104);
    EXPECT_TRUE(Layer(UICanvasType::Auto)->GetStoredViews().empty());
}

TEST_F(ViewStackTest, AnOpaquePanelHidesWhatLiesBehindItAndTurnsTheWorldCameraOff) {
    MakeRoot(DefaultLayers(), /*optimize=*/true);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->set_tag(engine::render::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::render::Camera>();
    auto* culling = cameraObject->AddComponent<CV::CullingMaskManager>();
    // A mask other than 0 shows the difference between a camera switched off and one given back
    // its own mask.
    culling->set_LayerMask(0x21);

    UIPanel* follow = MakePanel("Follow", {.type = UICanvasType::Follow});
    UIPanel* below = MakePanel("Below");
    UIPanel* opaque = MakePanel("Opaque", {.transparent = false});
    UIPanel* above = MakePanel("Above");
    Open(follow, below, opaque, above);
    Messages();
    Step();
    // Hiding goes from the upper layer down: Below on Auto first, then Follow on the Follow layer.
    // The sorting message closes the pass.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_HIDE:Below", "ON_UI_PANEL_HIDE:Follow", "ON_UIPANEL_SORTING_ORDER_CHANGED"}));
    EXPECT_TRUE(opaque->IsVisible());
    EXPECT_TRUE(above->IsVisible());
    EXPECT_FALSE(culling->enabled());
    EXPECT_EQ(camera->cullingMask(), 0);
    // The dim mask belongs to the panel opened last on Auto, not to the opaque one.
    EXPECT_EQ(m_Root->m_Mask->Panel(), above);

    UIManager::CloseView(opaque);
    Messages();
    Step();
    // Closing the opaque panel does not show the others at once; the next pass brings them back,
    // in the order they were hidden.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_SHOW:Below", "ON_UI_PANEL_SHOW:Follow", "ON_UIPANEL_SORTING_ORDER_CHANGED"}));
    EXPECT_TRUE(culling->enabled());
    EXPECT_EQ(camera->cullingMask(), 0x21);

    // An opaque panel on the lowest layer leaves the world camera on.
    Open(MakePanel("FollowOpaque", {.type = UICanvasType::Follow, .transparent = false}));
    // A change on the Follow layer starts no pass by itself, so Auto is marked dirty to force one.
    Layer(UICanvasType::Auto)->SetDirty();
    Step();
    EXPECT_TRUE(culling->enabled());
}

TEST_F(ViewStackTest, ADirtyLayerBelowAnOpaquePanelKeepsThePassGoing) {
    MakeRoot(DefaultLayers(), /*optimize=*/true);
    Open(MakePanel("Low"), MakePanel("Top", {.type = UICanvasType::Fixed, .transparent = false}));
    Step();
    Messages();
    Step(2);
    // Nothing is opened or closed in these two frames, yet each runs a pass. Low's layer lies
    // behind the opaque panel on Fixed and stays dirty, whereas in the first test the second frame
    // is silent.
    EXPECT_EQ(Messages(), (Strings{"ON_UIPANEL_SORTING_ORDER_CHANGED", "ON_UIPANEL_SORTING_ORDER_CHANGED"}));
}

TEST_F(ViewStackTest, ScriptsSeeTheFacadeAndItsErrors) {
    // Runs a piece of Lua and returns its first result as a string, or an empty string when there
    // is none. Scripts therefore wrap numbers, nil and errors in tostring.
    auto eval = [&](const std::string& code) {
        auto results = m_Lua->DoString(code, "probe", engine::lua::Table());
        return results.empty() ? std::string() : results[0].As<std::string>();
    };
    // No root yet: the scripts receive the error rather than an empty answer.
    EXPECT_NE(eval("local ok, e = pcall(CV.UISystem.UIManager.FindView, 'x') return tostring(e)").find("UIRoot is not initialized."),
              std::string::npos);
    // Fixed and GM are left out on purpose, so that the lookups below meet a layer that does not
    // exist.
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, 100}});
    Open(MakePanel("ShopPanel"));
    // The short name is enough: 'Shop' finds the panel called ShopPanel.
    EXPECT_EQ(eval("return CV.UISystem.UIManager.FindView('Shop').name"), "ShopPanel");
    EXPECT_EQ(eval("return tostring(#CV.UISystem.UIManager.GetAllViews(CV.UISystem.UICanvasType.Auto))"), "1");
    EXPECT_EQ(eval("return tostring(CV.UISystem.UIManager.GetAllViews(CV.UISystem.UICanvasType.Fixed))"), "nil");
    EXPECT_NE(eval("local ok, e = pcall(CV.UISystem.UIManager.SetCanvasLayerHide, CV.UISystem.UICanvasType.GM) return tostring(e)")
                  .find("Can't find layer of type GM"),
              std::string::npos);
    // The script returns nothing, so the log line is the proof that the call reached the root.
    eval("CV.UISystem.UIManager.root:BlockClick(true)");
    EXPECT_TRUE(m_Player.log().Contains("debugGuide UIRoot BlockClick:true"));
}

TEST_F(ViewStackTest, WithoutRootOrLayerTheOperationsFail) {
    // Caught by hand because EXPECT_THROW checks only the type, and the exact text matters here.
    try {
        UIManager::FindView("x");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UIRoot is not initialized.");
    }
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, 100}});
    UIPanel* fixed = MakePanel("F", {.type = UICanvasType::Fixed});
    try {
        UIManager::OpenView(fixed);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't find layer of type Fixed");
    }
    // A missing layer is an error for opening a view, but a plain null for a query.
    EXPECT_EQ(UIManager::GetAllViews(UICanvasType::Fixed), nullptr);
    UIManager::HideCanvasLayer(UICanvasType::Fixed);  // no such layer: nothing
    engine::Object::Destroy(m_Root->gameObject());
    // Once the root is destroyed, the operations fail as they did before it was made.
    Step();
    EXPECT_THROW(UIManager::StoreAllViews(), std::runtime_error);
}

TEST_F(ViewStackTest, SceneChangeClosesAutoCloseViewsAndResetClosesEverything) {
    MakeRoot();
    UIPanel* gm = MakePanel("Gm", {.type = UICanvasType::GM});
    UIPanel* sticky = MakePanel("Sticky");
    sticky->m_AutoClose = false;
    UIPanel* plain = MakePanel("Plain");
    Open(gm, sticky, plain);
    engine::ObjRef<UIPanel> gmRef(gm), stickyRef(sticky), plainRef(plain);
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Next"));
    Step();
    EXPECT_FALSE(plainRef);
    EXPECT_TRUE(stickyRef);
    // Gm and Plain differ only in their canvas type, so it is the GM layer that keeps Gm open over
    // the scene change. Sticky stays because of its flag.
    EXPECT_TRUE(gmRef);
    CV::GameManager::ResetGame();
    Step();
    EXPECT_FALSE(stickyRef);
    EXPECT_FALSE(gmRef);
}

TEST_F(ViewStackTest, MaskClickClosesItsPanelUnlessSwitchedOff) {
    MakeRoot();
    UIPanel* panel = MakePanel("Dialog");
    Open(panel);
    Step();
    engine::ObjRef<UIPanel> ref(panel);
    // While interaction is off a mask click does nothing, so the panel outlives the frame.
    UIManager::SetInteractable(false);
    m_Root->m_Mask->OnMaskClick();
    Step();
    EXPECT_TRUE(ref);
    UIManager::SetInteractable(true);
    int clicks = 0;
    // With the event on, the click goes to the listener and the panel stays open. Switching it off
    // below makes the click close the panel again.
    panel->m_MaskEvent = true;
    panel->m_OnMaskClick.Add([&] { ++clicks; });
    m_Root->m_Mask->OnMaskClick();
    EXPECT_EQ(clicks, 1);
    // The mask's object takes pointer clicks itself.
    panel->m_MaskEvent = false;
    engine::ui::PointerEventData click(nullptr);
    EXPECT_TRUE(engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(m_Root->m_Mask->gameObject(), click));
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(ViewStackTest, TheDefaultMaterialTakesTheUIShaderOnlyWhenThePlatformHasIt) {
    engine::ui::Material* material = engine::ui::Graphic::defaultGraphicMaterial();
    material->set_shaderName(engine::ui::Shader::kBuiltinUI);
    // The platform now offers the built-in shader alone, so the update has to leave the material
    // as it is. After the reset it switches to UI/Default.
    engine::ui::Shader::SetPlatformShaders({engine::ui::Shader::kBuiltinUI});
    UIManager::UpdateDefaultMaterial();
    EXPECT_EQ(material->shaderName(), engine::ui::Shader::kBuiltinUI);
    engine::ui::Shader::ResetPlatformShaders();
    UIManager::UpdateDefaultMaterial();
    EXPECT_EQ(material->shaderName(), "UI/Default");
    // The material is shared beyond this test, so its built-in shader name is put back.
    material->set_shaderName(engine::ui::Shader::kBuiltinUI);
}

// A panel with "Open" and "Close" clips that fade its canvas group.
class PanelClipTest : public ViewStackTest {
protected:
    UIPanel* MakeAnimatedPanel(const std::string& name) {
        UIPanel* panel = MakePanel(name);
        auto* anim = panel->gameObject()->AddComponent<engine::Animation>();
        // The component must not start a clip by itself; opening and closing the panel do that.
        anim->set_playAutomatically(false);
        for (auto [clipName, from, to] : {std::tuple{"Open", 0.0f, 1.0f}, std::tuple{"Close", 1.0f, 0.0f}}) {
            auto* clip = engine::Object::Create<engine::AnimationClip>();
            // Alpha runs linearly over 0.5 s, which is five frames of this fixture's 0.1 s.
            clip->SetCurve("", "CanvasGroup", "m_Alpha", engine::AnimationCurve::Linear(0, from, 0.5f, to));
            m_Clips.emplace_back(clip);
            anim->AddClip(clip, clipName);
        }
        return panel;
    }
    // Runs before the base destructor, so the clips are destroyed while the player still exists.
    ~PanelClipTest() override {
        for (auto& clip : m_Clips) engine::Object::DestroyImmediate(clip.Get());
    }
    std::vector<engine::ObjRef<engine::AnimationClip>> m_Clips;
};

TEST_F(PanelClipTest, AReleaseDuringTheOpenClipIsKeptAndClosesAfterTheCloseClip) {
    MakeRoot();
    UIPanel* panel = MakeAnimatedPanel("Animated");
    engine::ObjRef<UIPanel> ref(panel);
    Open(panel);
    ASSERT_TRUE(panel->animation()->IsPlaying("Open"));
    Step();
    Messages();
    panel->Release();  // the open clip still runs
    EXPECT_TRUE(panel->animation()->IsPlaying("Close"));
    EXPECT_TRUE(panel->IsVisible());
    panel->Release();  // a close is under way: nothing more
    // Three frames are 0.3 s of the 0.5 s close clip, so the panel is still there. Five more bring
    // it to 0.8 s, past the end.
    Step(3);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(panel->IsVisible());
    Step(5);
    EXPECT_FALSE(ref);
    // Two releases give a single hide message.
    EXPECT_EQ(Messages(), (Strings{"ON_UI_PANEL_HIDE:Animated", "ON_UIPANEL_SORTING_ORDER_CHANGED"}));
}

TEST_F(PanelClipTest, SkippingTheAnimationClosesAtOnceAndClearsTheFlag) {
    MakeRoot();
    UIPanel* panel = MakeAnimatedPanel("Quick");
    engine::ObjRef<UIPanel> ref(panel);
    Open(panel);
    // Ten frames are 1 s, so the open clip is over before the release.
    Step(10);
    panel->set_IsSkipAnim(true);
    panel->Release();
    EXPECT_FALSE(panel->IsVisible());
    // The flag is used up by this close and would not affect a later one.
    EXPECT_FALSE(panel->IsSkipAnim());
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(PanelClipTest, HidingCutsTheOpenClipToItsEnd) {
    MakeRoot();
    UIPanel* panel = MakeAnimatedPanel("Cut");
    Open(panel);
    UIManager::StoreAllViews();
    EXPECT_FALSE(panel->animation()->isPlaying());
    UIManager::RestoreAllViews();  // without the clip
    EXPECT_FALSE(panel->animation()->isPlaying());
    // The open clip was cut at its start, but alpha is at the clip's end value of 1, not at the
    // value it had reached.
    EXPECT_EQ(panel->canvasGroup()->alpha(), 1);
}

}  // namespace
}  // namespace ui_testing
