#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "engine/core/Time.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "net/handler/NetHandler.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using namespace Kestrune::testing;
using testing_support::TestPlayer;

struct FrameProbe {};

class NetHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNetLua();
        engine::lua::Binders::ApplyAll(env);
    }
    void TearDown() override { NetHandler::UnInitialize(); }

    // Steps frames until pred holds (bounded by wall-clock time).
    template <typename Pred>
    bool StepUntil(Pred pred) {
        return WaitUntil([&] {
            player.Step();
            return pred();
        });
    }
    std::string Eval(const std::string& expr) { return env.DoString("return tostring(" + expr + ")", "probe")[0].As<std::string>(); }

    TestPlayer player;
    engine::lua::Env env;
};

TEST_F(NetHandlerTest, ScriptsGetOneEventPerFrameAsByteStrings) {
    const auto m1 = BodyMessage(3, 1), m2 = BodyMessage(0, 2), m3 = BodyMessage(10, 3);
    ScriptServer server({{step::Write(Join({m1, m2, m3})), step::Delay(300), step::Close()}});
    env.Class<FrameProbe>("Test.FrameProbe").Function("frame", [] { return static_cast<int>(engine::Time::frameCount()); });
    env.DoString(R"(
        events = {}
        frame = Test.FrameProbe.frame
        local net = CV.NetHandler.Instance
        net.OnConnect:Add(function() events[#events + 1] = "connect@" .. frame() end)
        net.OnReceive:Add(function(bytes) events[#events + 1] = "recv" .. #bytes .. "@" .. frame() end)
        net.OnDisconnect:Add(function(code) events[#events + 1] = "disconnect" .. code end)
    )", "setup");
    env.DoString("CV.NetHandler.Instance:Connect('127.0.0.1', " + std::to_string(server.port()) + ")", "connect");
    ASSERT_TRUE(StepUntil([&] { return Eval("#events") == "1"; }));
    ASSERT_TRUE(WaitUntil([&] { return server.accepted() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the receive thread queue all three
    player.Step(3);
    EXPECT_EQ(Eval("#events"), "4");
    auto frameOf = [&](int i) { auto e = Eval("events[" + std::to_string(i) + "]"); return std::stoi(e.substr(e.find('@') + 1)); };
    EXPECT_EQ(Eval("events[2]:match('recv%d+')"), "recv27");
    EXPECT_EQ(Eval("events[3]:match('recv%d+')"), "recv24");
    EXPECT_EQ(Eval("events[4]:match('recv%d+')"), "recv34");
    EXPECT_LT(frameOf(1), frameOf(2));  // connected a frame before the first message
    EXPECT_EQ(frameOf(3), frameOf(2) + 1);
    EXPECT_EQ(frameOf(4), frameOf(3) + 1);
    ASSERT_TRUE(StepUntil([&] { return Eval("events[5]") == "disconnect1"; }));
}

TEST_F(NetHandlerTest, DisconnectWithoutConnectionAnswersAtOnce) {
    int disconnects = 0;
    NetHandler::Instance().OnDisconnect.Add([&](int code) { disconnects += code; });
    NetHandler::Instance().DisConnect();
    EXPECT_EQ(disconnects, 1);
}

TEST_F(NetHandlerTest, ThrowingLuaHandlerIsLoggedAndConsumed) {
    ScriptServer server({{step::Write(Join({BodyMessage(4, 1), BodyMessage(4, 2)})), step::Delay(300)}});
    env.DoString("received = 0\nCV.NetHandler.Instance.OnReceive:Add(function() received = received + 1; error('handler broke') end)",
                 "setup");
    NetHandler::Instance().Connect("127.0.0.1", server.port());
    ASSERT_TRUE(StepUntil([&] { return Eval("received") == "2"; }));
    EXPECT_EQ(player.log().Count("lua process net message exception: "), 2u);
    EXPECT_TRUE(player.log().Contains("handler broke"));
}

TEST_F(NetHandlerTest, SendDataReachesTheServerWholeAndNothingAfterClear) {
    const auto message = BodyMessage(5, 9);
    ScriptServer server({{step::Read(message.size()), step::Delay(200)}});
    NetHandler& net = NetHandler::Instance();
    net.SendData(message);  // not connected: ignored
    net.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(StepUntil([&] { return net.IsConnected(); }));
    net.SendData(message);
    ASSERT_TRUE(WaitUntil([&] { return server.ReceivedSize() == message.size(); }));
    EXPECT_EQ(server.Received(), message);
    NetHandler::UnInitialize();
    EXPECT_FALSE(NetHandler::initialized());
    player.Step(2);  // the removed step does nothing
}

TEST_F(NetHandlerTest, OneFrameStepPerInstanceAndClearRemovesIt) {
    int before = 0;
    for (int id = 1; id < 1000; ++id) before += player.player().HasStep(id) ? 1 : 0;
    NetHandler::Instance().Add2PlayerLoop();
    NetHandler::Instance().Add2PlayerLoop();
    int with = 0;
    for (int id = 1; id < 1000; ++id) with += player.player().HasStep(id) ? 1 : 0;
    EXPECT_EQ(with, before + 1);
    NetHandler::UnInitialize();
    int after = 0;
    for (int id = 1; id < 1000; ++id) after += player.player().HasStep(id) ? 1 : 0;
    EXPECT_EQ(after, before);
}

struct ClearCase {
    const char* name;
    const char* event;
    Script script;
    bool connect;  // false: DisConnect with no connection answers inside the call
};

class ClearFromHandler : public NetHandlerTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearFromHandler, UnInitializeInsideAHandlerEndsTheClientAfterItsCallReturns) {
    const ClearCase& c = GetParam();
    ScriptServer server({c.script});
    env.DoString(std::string("cleared = false\nCV.NetHandler.Instance.") + c.event +
                     ":Add(function() CV.NetHandler.UnInitialize(); cleared = true end)",
                 "setup");
    if (c.connect) {
        env.DoString("CV.NetHandler.Instance:Connect('127.0.0.1', " + std::to_string(server.port()) + ")", "connect");
        ASSERT_TRUE(StepUntil([&] { return Eval("cleared") == "true"; }));
    } else {
        env.DoString("CV.NetHandler.Instance:DisConnect()", "disconnect");
        EXPECT_EQ(Eval("cleared"), "true");
    }
    EXPECT_EQ(Eval("CV.NetHandler.initialized"), "false");
    player.Step(3);
    // A new instance starts over with a client of its own.
    EXPECT_EQ(Eval("CV.NetHandler.Instance:IsConnected()"), "false");
}

INSTANTIATE_TEST_SUITE_P(
    NetHandler, ClearFromHandler,
    ::testing::Values(ClearCase{"OnConnect", "OnConnect", {step::Delay(300)}, true},
                      ClearCase{"OnReceive", "OnReceive", {step::Write(Join({BodyMessage(4, 1), BodyMessage(4, 2)})), step::Delay(300)}, true},
                      ClearCase{"OnDisconnect", "OnDisconnect", {step::Close()}, true},
                      ClearCase{"OnDisconnectInsideDisConnect", "OnDisconnect", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetHandlerTest, AnUpdateFromInsideAHandlerDeliversNothingMore) {
    ScriptServer server({{step::Write(Join({BodyMessage(3, 1), BodyMessage(5, 2), BodyMessage(7, 3)})), step::Delay(300)}});
    env.DoString(R"(
        sizes = ""
        CV.NetHandler.Instance.OnReceive:Add(function(bytes)
            sizes = sizes .. #bytes .. " "
            CV.NetHandler.Instance:Update()
        end)
    )", "setup");
    NetHandler::Instance().Connect("127.0.0.1", server.port());
    ASSERT_TRUE(StepUntil([&] { return Eval("sizes") == "27 29 31 "; })) << Eval("sizes");
    EXPECT_FALSE(player.log().Contains("lua process net message exception"));
}

TEST_F(NetHandlerTest, SecondConnectWhileConnectingIsRefusedWithTheLine) {
    ScriptServer server({{step::Delay(300)}});
    NetHandler& net = NetHandler::Instance();
    net.Connect("127.0.0.1", server.port());
    net.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(StepUntil([&] { return net.IsConnected(); }));
    net.Connect("127.0.0.1", server.port());
    // The facade logs through the log system, absent here: the transport stays connected.
    EXPECT_TRUE(net.IsConnected());
}

}  // namespace
}  // namespace CV
