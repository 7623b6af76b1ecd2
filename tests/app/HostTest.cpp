// The client started in process on the sample content, the way cvclient starts it, with the
// scripts reaching what the host wired up.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Host.h"
#include "engine/render/ImageConversion.h"
#include "engine/ui/Image.h"
#include "startup/ContentServer.h"
#include "startup/images/LoadImageMgr.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/render/Renderer.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "lua/LuaSystem.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/AssetRequestQueue.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/GameLoginPanel.h"
#include "startup/remote/HttpWebRequestQueue.h"
#include "startup/remote/PreloadProcessor.h"
#include "startup/version/VersionTxtKeys.h"
#include "support/TempDir.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIManager.h"
#include "ui/view/UIRoot.h"

namespace {

constexpr double kDt = 1.0 / 60;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.content = CV_SAMPLE_CONTENT;
        options.data = m_Data.path();
        options.dt = kDt;
        // The loading panel stops rotating tips for good once a preload ended in this process.
        m_FirstStartInProcess = !CV::GameLoginPanel::preloadCompleted();
        ASSERT_TRUE(m_Client.Start(options));
        // The sample's scripts run from the frame after the last start-up procedure.
        for (int i = 0; i < 60 && !CV::Lua::LuaManager::luaSystem(); ++i) Step();
        ASSERT_NE(CV::Lua::LuaManager::luaSystem(), nullptr);
        Step();
    }
    void TearDown() override {
        m_Client.Stop();
        // What ends with the process when cvclient quits, for the next start in this one.
        engine::content::Content::Shutdown();
        Corvane::Addressable::AddressableManager::Reset();
        Corvane::Addressable::AssetRequestQueue::Reset();
        Corvane::Addressable::BuiltinConfig::ResetInstance();
        Corvane::Addressable::PreloadProcessor::Instance().Reset();
        Corvane::Addressable::HttpWebRequestQueue::Reset();
        engine::Time::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Client.RunFrame(kDt);
    }
    // An expression evaluated in the scripts' environment, as text.
    static std::string Eval(const std::string& expr) {
        return CV::Lua::LuaManager::DoString("return tostring(" + expr + ")", "probe")[0].As<std::string>();
    }

    testing_support::TempDir m_Data;
    app::Client m_Client;
    bool m_FirstStartInProcess = true;
};

TEST_F(HostTest, StartUpTextsComeFromTheContentsStringTable) {
    CV::GameLoginPanel* panel = CV::GameLoginPanel::current();
    ASSERT_NE(panel, nullptr) << "the sample's main opens the loading panel";
    ASSERT_TRUE(panel->m_Tips && panel->m_PrivacyPolicyTxt && panel->m_GameTips);
    EXPECT_EQ(panel->m_Tips->text(), "Loading game data...");
    EXPECT_EQ(panel->m_PrivacyPolicyTxt->text(), "Privacy Policy");
    if (m_FirstStartInProcess) {
        EXPECT_EQ(panel->m_GameTips->text().rfind("Tip: ", 0), 0u) << panel->m_GameTips->text();
    }
    EXPECT_EQ(CV::VersionTxtKeys::GetLocalizationTxt(CV::VersionTxtKeys::RETRY), "Retry");
    CV::VersionTxtKeys::InitLocalizationTxt();
    EXPECT_EQ(CV::VersionTxtKeys::GetLocalizationTxt(CV::VersionTxtKeys::UPDATE_WITHOUT_WIFI_NOTE),
              "You are not on Wi-Fi. The update needs {0} MB. Download now?");
    CV::VersionTxtKeys::Clear();
    EXPECT_EQ(Eval("CV.CvLocalizeUtil.GetLocalizeString('Login_dec15')"), "Help");
}

TEST_F(HostTest, FullScreenFittersFollowTheScreen) {
    // 1080 x 1920 is narrower than the default threshold ratio of 1.
    EXPECT_EQ(Eval("CV.UISystem.AspectFullFitter.IsFull"), "true");
    auto* layer = CV::UISystem::UIManager::root()->GetCanvasLayer(CV::UISystem::UICanvasType::Auto);
    ASSERT_NE(layer, nullptr);
    engine::GameObject* go = engine::GameObject::Create<engine::ui::RectTransform>("Fitted");
    go->transform()->SetParent(layer->transform(), false);
    go->AddComponent<CV::UISystem::AspectFullFitter>();
    Step();
    auto* rect = static_cast<engine::ui::RectTransform*>(go->transform());
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    engine::Screen::SetNativeSize(1920, 1080);
    Step();
    EXPECT_EQ(Eval("CV.UISystem.AspectFullFitter.IsFull"), "false");
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.5f, 1));
    engine::Screen::SetNativeSize(1080, 1920);
}

// With every area's binder run, a component reaches its object and the members of each of
// its bases, whichever binder bound it first.
TEST_F(HostTest, BoundComponentsReachTheirObjectAndEveryBase) {
    auto* ui = engine::GameObject::Create<engine::ui::RectTransform>("Faces");
    auto* world = engine::GameObject::Create("WorldFaces");
    auto global = CV::Lua::LuaManager::global();
    global.Set("uiObject", ui);
    global.Set("worldObject", world);
    global.Set("textMesh", ui->AddComponent<engine::text::TextMeshUI>());
    global.Set("image", engine::GameObject::Create<engine::ui::RectTransform>("Picture")->AddComponent<engine::ui::Image>());
    global.Set("dropdown", engine::GameObject::Create<engine::ui::RectTransform>("Choice")->AddComponent<engine::ui::Dropdown>());
    global.Set("sprite", world->AddComponent<engine::render::SpriteRenderer>());
    global.Set("director", engine::GameObject::Create("Cutscene")->AddComponent<engine::anim::PlayableDirector>());
    // name, then the members it must reach through its bases (nil means missing).
    const std::string failures = CV::Lua::LuaManager::DoString(R"(
        local cases = {
            {'textMesh', function(c) return c.gameObject == uiObject, c.enabled ~= nil, c.color, c.maskable ~= nil, c:IsActive() ~= nil end},
            {'image', function(c) return c.gameObject.name == 'Picture', c.enabled ~= nil, c.color, c.maskable ~= nil, c.SetAlpha end},
            {'dropdown', function(c) return c.gameObject.name == 'Choice', c.enabled ~= nil, c:IsActive() ~= nil, c.SetOptions end},
            {'sprite', function(c) return c.gameObject == worldObject, c.enabled ~= nil, c.isVisible ~= nil end},
            {'director', function(c) return c.gameObject.name == 'Cutscene', c.enabled ~= nil, c.transform end},
        }
        local failures = {}
        for _, case in ipairs(cases) do
            local results = table.pack(pcall(case[2], _G[case[1]]))
            if not results[1] then
                failures[#failures + 1] = case[1] .. ': ' .. tostring(results[2])
            end
            for i = 2, results.n do
                if results[i] == nil or results[i] == false then
                    failures[#failures + 1] = case[1] .. ': member ' .. (i - 1) .. ' missing'
                end
            end
        end
        return table.concat(failures, '; ')
    )", "bases")[0].As<std::string>();
    EXPECT_EQ(failures, "");
    for (const char* name : {"uiObject", "worldObject", "textMesh", "image", "dropdown", "sprite", "director"})
        global.Set(name, nullptr);
    for (const char* name : {"Faces", "WorldFaces", "Picture", "Choice", "Cutscene"})
        engine::Object::DestroyImmediate(engine::GameObject::Find(name));
}

TEST_F(HostTest, TheDefaultCanvasMaterialTakesTheUIShader) {
    EXPECT_EQ(engine::ui::Graphic::defaultGraphicMaterial()->shaderName(), "UI/Default");
}

TEST_F(HostTest, ScriptsReadAndChangeTheChunkStore) {
    EXPECT_EQ(Eval("CV.PreloadConfigs.Instance:GetConfig('protos', 'sample'):match('message %a+')"), "message Notice");
    EXPECT_EQ(Eval("CV.PreloadConfigs.Instance == CV.PreloadConfigs.Instance"), "true");
    CV::Lua::LuaManager::DoString(R"(
        local store = CV.PreloadConfigs.Instance
        assert(store:InsertConfig('protos', 'extra', 'bytes\0two') == true)
        assert(store:InsertConfig('protos', 'extra', 'other') == false)
        assert(store:GetConfig('protos', 'extra') == 'bytes\0two')
        assert(store:GetConfig('protos', 'absent') == nil and store:GetConfig('absent', 'x') == nil)
        local found, map = store:GetConfigs('protos')
        assert(found == true and map.extra == 'bytes\0two' and map.sample ~= nil)
        store:UnloadConfig('protos', 'extra')
        assert(store:GetConfig('protos', 'extra') == nil)
        store:RemoveConfigs('protos')
        local gone, none = store:GetConfigs('protos')
        assert(gone == false and none == nil)
        -- The notice's module is still waiting for its first require.
        assert(store:GetLuaData('sample_notice') ~= nil)
        store:RemoveLuaData('absent')
        store:Dispose()
    )", "store");
}

TEST_F(HostTest, ScriptsUseTheCipherWithOffsetsAndNewKeys) {
    CV::Lua::LuaManager::DoString(R"(
        local Cryptor = CV.Common.AESCBCCryptor
        local iv, key = '0123456789abcdef', '0123456789abcdef0123456789abcdef'
        local iv2, key2 = 'fedcba9876543210', 'ffffffffffffffffffffffffffffffff'
        local both = Cryptor(2, iv, key)
        local sealed = both:Encrypt('[[Hello, cipher!]]', 2, 14)
        assert(#sealed == 16)
        assert(both:Decrypt(sealed) == 'Hello, cipher!')
        assert(both:Decrypt('xyz' .. sealed, 3, -1) == 'Hello, cipher!')
        assert(not pcall(both.Decrypt, both, sealed, 20, 1))
        both:UpdateDecryptIVnKey(iv2, key2)
        local other = Cryptor(2, iv2, key2)
        assert(both:Decrypt(other:Encrypt('new key')) == 'new key')
        -- Encryption keeps the constructor's key and vector.
        assert(both:Encrypt('Hello, cipher!') == sealed)
        both:UpdateEncryptIVnKey(iv2, key2)
        assert(both:Encrypt('same') == other:Encrypt('same'))
    )", "cipher");
}

TEST_F(HostTest, ScriptsCheckHugeVersionTextsAndFormatAnyDuration) {
    EXPECT_EQ(Eval("CV.VersionUtility.IsValid(string.rep('1', 100000))"), "false");
    EXPECT_EQ(Eval("CV.VersionUtility.IsValid(string.rep('1', 100000) .. '.2.3.4')"), "true");
    EXPECT_EQ(Eval("Corvala.TimeUtility.Format(0/0)"), "0秒");
    EXPECT_EQ(Eval("Corvala.TimeUtility.Format(math.huge) == Corvala.TimeUtility.Format(3.4028234663852886e38)"), "true");
}

TEST_F(HostTest, ANoticeOpensFromLuaThroughThePoolAndItsMaskClickClosesIt) {
    engine::ui::BaseInput input;
    engine::GameObject* system = engine::GameObject::Create("EventSystem");
    system->AddComponent<engine::ui::EventSystem>()->set_input(&input);
    system->AddComponent<engine::ui::StandaloneInputModule>();

    CV::Lua::LuaManager::DoString(R"(
        autoViews = CV.UISystem.UIManager.GetAllViews(CV.UISystem.UICanvasType.Auto)
        assert(autoViews.Count == 0 and #autoViews == 0)
        notice = { _address = 'ui/sample-notice' }
        function notice.__onInit(controller, instance, address) controller.instance = instance end
        CV.Lua.LuaBinding.Create(notice, nil)
    )", "open");
    for (int i = 0; i < 30 && Eval("notice.instance ~= nil") != "true"; ++i) Step();
    ASSERT_EQ(Eval("notice.instance ~= nil"), "true");
    Step();
    // The pool's messages reach the template's script; the binding injected its body.
    EXPECT_EQ(Eval("Sample.noticeShown"), "1");
    EXPECT_EQ(Eval("Sample.noticeBody ~= nil"), "true");
    // The list taken before the notice opened is the layer's live list.
    EXPECT_EQ(Eval("autoViews.Count"), "1");
    EXPECT_EQ(Eval("autoViews:Get(1).name:find('SampleNotice', 1, true) ~= nil"), "true");
    EXPECT_EQ(Eval("autoViews:Contains(CV.UISystem.UIManager.FindView('SampleNotice'))"), "true");
    EXPECT_EQ(Eval("autoViews:Get(2)"), "nil");
    EXPECT_EQ(Eval("CV.UISystem.UIManager.IsMaskOpened()"), "true");
    EXPECT_EQ(Eval("CV.UISystem.UIManager.loadImageHelper"), "nil");

    // Injections read and written by the scripts, in the template's shape.
    CV::Lua::LuaManager::DoString(R"(
        local binding = notice.instance.__binding
        local sets = binding.Injections
        assert(#sets.objectInjections == 1 and sets.objectInjections[1].m_Name == 'body')
        assert(sets.objectInjections[1].m_Value ~= nil)
        binding.Injections = { objectInjections = { { m_Name = 'me', m_Value = binding } },
                               objectArrayInjections = { { m_Name = 'list', m_Value = { binding, binding } } } }
        local again = binding.Injections
        assert(again.objectInjections[1].m_Name == 'me' and again.objectInjections[1].m_Value == binding)
        assert(#again.objectArrayInjections[1].m_Value == 2 and #again.objectMapInjections == 0)
        assert(not pcall(function() binding.Injections = { objectInjections = { { m_Value = binding } } } end))
    )", "injections");

    // A dependency recorded by a script goes when another one (here none) replaces it.
    auto* asset = engine::Object::Create<engine::ui::Material>();
    engine::ObjRef<engine::Object> assetRef(asset);
    CV::Lua::LuaManager::global().RawSet("probeAsset", static_cast<engine::Object*>(asset));
    CV::Lua::LuaManager::DoString("notice.instance.__binding:AddDependenices(notice.instance.__binding, probeAsset)", "dep");
    Step();
    EXPECT_TRUE(assetRef.Get());
    CV::Lua::LuaManager::DoString("probeAsset = nil notice.instance.__binding:AddDependenices(notice.instance.__binding, nil)", "dep");
    Step();
    EXPECT_FALSE(assetRef.Get());

    // A click on the dim mask, away from the notice's body, closes the notice (no mask event).
    engine::Input::SetMousePosition({20, 20});
    Step();
    engine::Input::SetMouseButton(0, true);
    Step();
    engine::Input::SetMouseButton(0, false);
    Step(3);
    EXPECT_EQ(Eval("Sample.noticeHidden"), "1");
    EXPECT_EQ(Eval("autoViews.Count"), "0");
    EXPECT_EQ(Eval("CV.UISystem.UIManager.IsMaskOpened()"), "false");
    engine::Object::Destroy(system);
}

}  // namespace

namespace {

TEST_F(HostTest, ScriptsShowWebPicturesThroughTheLoadImageHelper) {
    startup_testing::ContentServer server;
    const std::vector<engine::Color32> pixels(15, engine::Color32(10, 200, 30, 255));
    const std::vector<std::uint8_t> png = engine::render::ImageConversion::EncodePNG(5, 3, pixels);
    server.Put("/face.png", std::string(reinterpret_cast<const char*>(png.data()), png.size()));

    auto* go = engine::GameObject::Create<engine::ui::RectTransform>("Pictures");
    go->AddComponent<CV::LoadImageHelper>();
    auto* raw = go->AddComponent<engine::ui::RawImage>();
    auto* imageGo = engine::GameObject::Create<engine::ui::RectTransform>("Picture");
    auto* image = imageGo->AddComponent<engine::ui::Image>();
    ASSERT_EQ(Eval("CV.UISystem.UIManager.loadImageHelper ~= nil"), "true");
    auto global = CV::Lua::LuaManager::global();
    global.Set("testRaw", raw);
    global.Set("testImage", image);
    global.Set("testUrl", server.Url("/face.png"));
    CV::Lua::LuaManager::DoString(R"(
        local helper = CV.UISystem.UIManager.loadImageHelper
        helper:LoadRawImage(testRaw, testUrl)
        helper:LoadImage(testImage, testUrl))",
                                  "show");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((!raw->texture() || !image->sprite()) && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(raw->texture(), nullptr);
    EXPECT_EQ(raw->texture()->width(), 5);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->rect().width(), 5);
    EXPECT_EQ(image->sprite()->rect().height(), 3);
    EXPECT_EQ(image->sprite()->pivot(), engine::Vector2(0.5f, 0.5f));
    engine::Object::DestroyImmediate(imageGo);
    engine::Object::DestroyImmediate(go);
    CV::LoadImageMgr::Reset();
}

}  // namespace

namespace {

TEST_F(HostTest, TheSampleStartsWithAnAudioManagerTheScriptsReach) {
    EXPECT_EQ(Eval("CV.CVAudioManager.Instance ~= nil"), "true");
    EXPECT_EQ(Eval("CV.CVAudioManager.Instance.BGMVolume"), "0.80000001192093");
    Eval("(function() CV.CVAudioManager.Instance:SetSFXVolume(0.5) return true end)()");
    EXPECT_EQ(Eval("CV.CVAudioManager.Instance:ConvertToMixerVoulme(1)"), "20.0");
}

}  // namespace
