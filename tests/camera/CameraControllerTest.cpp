// The perspective ground camera: pans, slides, zooms, twists and stays in its polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "UITestSupport.h"
#include "camera/CameraController.h"
#include "camera/Camera_lua.h"
#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/core/Time.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/render/Camera.h"
#include "framework/events/Messenger.h"

namespace ui_test {
namespace {

using CV::CameraController;
using CV::CameraMoveType;
using CV::CameraSettingData;
using engine::Input;

float Pitch(const Vector3& f) { return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 180.0f / 3.14159265f; }
float Yaw(const Vector3& f) { return std::atan2(f.x, f.z) * 180.0f / 3.14159265f; }

std::unique_ptr<CameraSettingData> MakeSetting(float begin) {
    auto s = std::make_unique<CameraSettingData>();
    s->cameraMinLength = 10;
    s->cameraMaxLength = 50;
    s->cameraBeginLength = begin;
    s->damp = 1;
    s->limitPosition = {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    return s;
}

class CameraControllerTest : public UIFixture {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetSimulateMouseWithTouches(false);
        Input::SetTouchSupported(false);
        Input::SetMousePosition({400, 300});
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>()->set_input(&input);
        es->AddComponent<CV::StandaloneFallbackInputModule>();
        options.push_back(MakeSetting(30));
        options.push_back(MakeSetting(20));
        controller = MakeController({options[0].get(), options[1].get()});
        Step(30);  // past the start-pose glide
    }
    void TearDown() override {
        CameraController::Enabled = true;
        engine::Time::set_timeScale(1);
        CV::Messenger::Cleanup();
        Input::Reset();
    }
    CameraController* MakeController(std::vector<CameraSettingData*> settings) {
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag(render::Camera::kMainCameraTag);
        go->AddComponent<render::Camera>();
        go->transform()->set_position({0, 30, -30});
        go->transform()->set_eulerAngles({45, 0, 0});
        auto* c = go->AddComponent<CameraController>();
        for (CameraSettingData* s : settings) c->SettingOptions.emplace_back(s);
        return c;
    }
    Vector3 Forward() const { return controller->transform()->forward(); }
    Vector3 Position() const { return controller->transform()->position(); }

    BaseInput input;
    std::vector<std::unique_ptr<CameraSettingData>> options;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, FirstRunAppliesOptionOneAndOptionIndexesOutsideTheListChangeNothing) {
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(controller->SettingData(), options[1].get());
    EXPECT_NEAR(controller->GetCameraForwardToLandDistance(), 20, 1e-3f);
    EXPECT_NEAR(Pitch(Forward()), controller->PitchForDistance(20), 1e-2f);
    EXPECT_TRUE(controller->CameraIsSlideing()) << "a camera at rest";

    for (int bad : {-1, 2}) {
        const Vector3 before = Position();
        controller->TryRefreshSetting(bad);
        Step();
        EXPECT_EQ(controller->SettingData(), options[1].get()) << bad;
        EXPECT_EQ(controller->curSettingIndex(), 1) << bad;
        EXPECT_NEAR((Position() - before).magnitude(), 0, 1e-4f) << bad;
        EXPECT_TRUE(m_Player.log().Contains("no setting option " + std::to_string(bad))) << bad;
    }
    controller->TryRefreshSetting(0);
    Step(30);
    EXPECT_EQ(controller->SettingData(), options[0].get());
    EXPECT_NEAR(controller->GetCameraForwardToLandDistance(), 30, 1e-2f);

    // A scene with only one option cannot apply option 1 on its first run.
    GameObject::Destroy(controller->gameObject());
    Step();
    CameraController* lone = MakeController({options[0].get()});
    Step();
    EXPECT_EQ(lone->SettingData(), nullptr);
    EXPECT_TRUE(m_Player.log().Contains("no setting option 1 (1 options)"));
    EXPECT_EQ(CameraController::Instance(), lone) << "the destroyed one gave way";
}

TEST_F(CameraControllerTest, GridPointCallbackAndEnabledSwitch) {
    int calls = 0;
    controller->AddCameraPosChangeFunc([&] { ++calls; });
    controller->setTransPosition({3.1f, 10.9f, 0.4f}, false);
    EXPECT_EQ(calls, 1);
    controller->setTransPosition({3.7f, 10.2f, -0.5f}, false);
    EXPECT_EQ(calls, 1) << "grid point (3, 10, 0) both times";
    controller->setTransPosition({-3.7f, 10.2f, -0.5f}, false);
    EXPECT_EQ(calls, 2);

    CameraController::Enabled = false;
    const Vector3 held = Position();
    controller->TweenToLength(45, 0.2f, nullptr);
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMousePosition({300, 200});
    Step(20);
    EXPECT_EQ(Position(), held) << "neither the tween nor the drag moved it";
    EXPECT_EQ(calls, 2);
}

TEST_F(CameraControllerTest, WheelZoomPastTheMaximumStopsThereWithThePitchOfTheAskedDistance) {
    Input::SetScrollDelta({0, 10});
    Step();
    Input::SetScrollDelta({0, 0});
    EXPECT_NEAR(controller->GetCameraForwardToLandDistance(), 50, 1e-2f);
    EXPECT_NEAR(Pitch(Forward()), controller->PitchForDistance(70), 1e-2f);
    EXPECT_NEAR(Pitch(Forward()), 70, 1e-2f);
    EXPECT_EQ(controller->CheckCameraZoomDistance(70), 1);
    EXPECT_EQ(controller->CheckCameraZoomDistance(5), -1);
    EXPECT_EQ(controller->CheckCameraZoomDistance(30), 0);
}

TEST_F(CameraControllerTest, ABottomTouchNeitherPansNorStopsTheSlide) {
    Input::SetTouchSupported(true);
    Vector2 p(400, 300);
    Input::BeginTouch(0, p);
    Step();
    for (int i = 0; i < 3; ++i) {
        p = p + Vector2(0, 20);
        Input::MoveTouch(0, p);
        Step();
    }
    EXPECT_TRUE(controller->IsMoved());
    Input::EndTouch(0);
    Step(2);
    const float speed = controller->Speed().magnitude();
    ASSERT_GT(speed, 1);
    const Vector3 before = Position();
    Input::BeginTouch(1, {400, 40});
    Step();
    Input::MoveTouch(1, {300, 20});
    Step();
    EXPECT_GT(controller->Speed().magnitude(), 0) << "still sliding";
    EXPECT_LT(controller->Speed().magnitude(), speed);
    EXPECT_GT((Position() - before).magnitude(), 0);
}

TEST_F(CameraControllerTest, ATwistOfMoreThanFiveDegreesYawsByFive) {
    Input::SetTouchSupported(true);
    const Vector2 a(300, 300);
    Input::BeginTouch(0, a);
    Input::BeginTouch(1, a + Vector2(200, 0));
    Step();
    const float yaw = Yaw(Forward());
    const float r = 20 * 3.14159265f / 180;
    Input::MoveTouch(1, a + Vector2(200 * std::cos(r), 200 * std::sin(r)));
    Step();
    EXPECT_NEAR(std::fabs(Yaw(Forward()) - yaw), 5, 1e-2f);
    EXPECT_NEAR(controller->GetCameraForwardToLandDistance(), 20, 1e-2f) << "the spread kept: no zoom";
}

TEST_F(CameraControllerTest, AFrameWithoutTimeKeepsTheDragVelocity) {
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMousePosition({400, 340});
    Step();
    const Vector3 speed = controller->Speed();
    ASSERT_GT(speed.magnitude(), 1);
    engine::Time::set_timeScale(0);
    Input::SetMousePosition({400, 380});
    Step();
    EXPECT_EQ(controller->Speed(), speed);
    EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().z));
}

TEST_F(CameraControllerTest, TheLimitStepPullsTheViewCentreBackOntoThePolygon) {
    controller->setTransPosition(Position() + Vector3(500, 0, 0), false);
    Step();
    const Vector3 centre = controller->GetLandIntersectionByRay(controller->GetCameraForwardRay());
    EXPECT_NEAR(centre.x, 100, 1e-2f);
    EXPECT_NEAR(controller->GetMarginLengthByIndex(0), 200, 1e-4f);
    EXPECT_EQ(controller->GetMarginLengthByIndex(4), 0);
    EXPECT_EQ(controller->GetMarginLengthByIndex(-1), 0);
}

TEST_F(CameraControllerTest, FollowModeAndItsExitEvent) {
    controller->EnterFollowMode(Vector3(20, 0, 10), "exit.follow");
    controller->EnterFollowMode("exit.follow");
    Step();
    EXPECT_EQ(controller->MoveType(), CameraMoveType::Follow);
    const Vector3 centre = controller->GetLandIntersectionByRay(controller->GetCameraForwardRay());
    EXPECT_NEAR(centre.x, 20, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-2f);
    controller->ExitFollowMode();
    EXPECT_EQ(controller->MoveType(), CameraMoveType::Normal);
    // The subscription stays: a later broadcast ends whatever follow is then in force.
    controller->EnterFollowMode(Vector3(0, 0, 0), "");
    CV::Messenger::Broadcast<>("exit.follow");
    EXPECT_EQ(controller->MoveType(), CameraMoveType::Normal);
    // Subscribed once, and a destroyed controller no longer hears it.
    GameObject::Destroy(controller->gameObject());
    Step();
    CV::Messenger::Broadcast<>("exit.follow");
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

TEST_F(CameraControllerTest, SettingFileSaveAndLoadTakeWholeFilesOnly) {
    CameraSettingData& s = *options[1];
    s.damp = 7;
    s.Save();
    s.damp = 3;
    s.Load();
    EXPECT_EQ(s.damp, 7) << "a good file is read back";
    EXPECT_EQ(s.limitPosition.size(), 4u);
    const std::filesystem::path file = CameraSettingData::SerializeFile();
    for (const char* text : {"not json", "[1, 2]", R"({"damp": 9, "cameraMaxLength": "far"})", R"({"limitPosition": [[1, 2], "x"]})"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        s.Load();
        EXPECT_EQ(s.damp, 7) << text;
        EXPECT_EQ(s.cameraMaxLength, 50) << text;
        EXPECT_EQ(s.limitPosition.size(), 4u) << text;
    }
    std::filesystem::remove(file);
    s.Load();
    EXPECT_EQ(s.damp, 7);
}

TEST_F(CameraControllerTest, ScriptsDriveTheInstance) {
    CV::RegisterCameraLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        local c = CV.CameraController.Instance
        moves = 0
        c:AddCameraPosChangeFunc(function() moves = moves + 1 end)
        c:MoveToTargetPos(engine.Vector3(30, 0, 40), false)
        far = c:CheckCameraZoomDistance(80)
        edge = c:GetMarginLengthByIndex(1)
        c.MoveType = 2
        kind = c.MoveType
        c.MoveType = 9
        slide = c.CameraIsSlideing
        c.ScreenMarginValue = 0.2
        CV.CameraController.Enabled = false
        local ray = c:GetCameraForwardRay()
        land = c:GetLandIntersectionByRay(ray)
        horns = c:GetCameraFourHornRay()
        hornCount = #horns
        hornLand = c:GetLandIntersectionByRay(engine.Ray(horns[1].origin, horns[1].direction))
    )", "probe");
    EXPECT_EQ(env.DoString("return moves", "m")[0].As<double>(), 1);
    EXPECT_EQ(env.DoString("return far", "f")[0].As<double>(), 1);
    EXPECT_EQ(env.DoString("return edge", "e")[0].As<double>(), 200);
    EXPECT_EQ(env.DoString("return kind", "k")[0].As<double>(), 2);
    EXPECT_TRUE(env.DoString("return slide", "s")[0].As<bool>());
    EXPECT_EQ(controller->MoveType(), CameraMoveType::ScreenMarginDrag) << "move type 9 refused";
    EXPECT_FLOAT_EQ(controller->ScreenMarginValue, 0.2f);
    EXPECT_FALSE(CameraController::Enabled);
    const Vector3 centre = controller->GetLandIntersectionByRay(controller->GetCameraForwardRay());
    EXPECT_NEAR(centre.x, 30, 1e-2f);
    EXPECT_NEAR(centre.z, 40, 1e-2f);
    const Vector3 land = env.DoString("return land", "l")[0].As<Vector3>();
    EXPECT_NEAR(land.x, centre.x, 1e-4f);
    EXPECT_NEAR(land.z, centre.z, 1e-4f);
    EXPECT_EQ(env.DoString("return hornCount", "h")[0].As<int>(), 4);
    const Vector3 corner = env.DoString("return hornLand", "c")[0].As<Vector3>();
    const Vector3 expected = controller->GetLandIntersectionByRay(controller->GetCameraFourHornRay()[0]);
    EXPECT_NEAR(corner.x, expected.x, 1e-3f);
    EXPECT_NEAR(corner.z, expected.z, 1e-3f);
}

}  // namespace
}  // namespace ui_test
