/*
 * Joins one network client to the events the scripts listen to. Initialize creates the client,
 * subscribes to its events and adds an end-of-frame step; that step ticks the client, and the
 * client's callbacks pass on to OnConnect, OnDisconnect and OnReceive. Clear takes this apart
 * again, and it may run from inside one of those events, so a client with a call still on the
 * stack is set aside until that call returns.
 */
#include "net/handler/NetHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "framework/log/LogSystem.h"
#include "net/Client.h"

namespace CV {

using Log::LogManager;

namespace {
const int s_QuitHookTag = 0;
// Builds the same delegate each time. Lambdas cannot be compared, so the key made from the tag's
// address lets Remove find what an earlier Add put in.
engine::Delegate<void()> QuitHook() {
    return engine::Delegate<void()>([] { NetHandler::UnInitialize(); }, engine::DelegateKey{&s_QuitHookTag, 1, 0});
}
}  // namespace

NetHandler::~NetHandler() { RemoveStep(); }

void NetHandler::Initialize() {
    Singleton::Initialize();
    Add2PlayerLoop();
    m_Client = std::make_unique<Kestrune::Client>(MAX_MESSAGE_SIZE);
    m_Client->OnConnected.Add(engine::Delegate<void()>::Bind(this, &NetHandler::OnConnectedCallBack));
    m_Client->OnDisconnected.Add(engine::Delegate<void()>::Bind(this, &NetHandler::OnDisConnectedCallBack));
    m_Client->OnData.Add(engine::Delegate<void(std::span<const std::uint8_t>)>::Bind(this, &NetHandler::OnRecvData));
    // Removing first keeps a repeated Initialize from installing the hook twice.
    engine::Application::quitting().Remove(QuitHook());
    engine::Application::quitting().Add(QuitHook());
}

void NetHandler::Add2PlayerLoop() {
    engine::Player* player = engine::Player::Current();
    if (!player) {
        engine::Debug::LogWarning("[NetHandler] no frame loop to join");
        return;
    }
    // A second step in the same player would tick the client twice per frame. If another player
    // has become current, the step is added there instead.
    if (m_StepPlayer == player && player->HasStep(m_Step)) return;
    // The step holds a weak reference, so the frame loop neither keeps the handler alive nor calls
    // into a destroyed one.
    std::weak_ptr<NetHandler> self = weak_from_this();
    m_Step = player->AddStep(engine::PlayerPhase::EndOfFrame, "NetHandler", [self] {
        if (auto handler = self.lock()) handler->Update();
    });
    m_StepPlayer = player;
}

void NetHandler::RemoveStep() {
    // The stored player is followed only if it is still the current one; otherwise it may already
    // be gone, and forgetting it is enough.
    if (m_StepPlayer && engine::Player::Current() == m_StepPlayer) m_StepPlayer->RemoveStep(m_Step);
    m_StepPlayer = nullptr;
    m_Step = 0;
}

NetHandler::ClientCall::ClientCall(NetHandler& handler) : m_Handler(handler.shared_from_this()) {
    ++m_Handler->m_ClientCalls;
}

// Calls can nest: a script that calls DisConnect during Update takes the count from 1 to 2 and
// back to 1. The set-aside client is destroyed only at 0, and m_Handler is released after that.
NetHandler::ClientCall::~ClientCall() {
    if (--m_Handler->m_ClientCalls == 0) m_Handler->m_Retired.reset();
}

void NetHandler::Update() {
    if (!Live()) return;
    ClientCall call(*this);
    m_Client->Tick(PACKET_NUM_ONE_FRAME);
}

void NetHandler::Connect(const std::string& ipStr, int port) {
    if (!Live()) return;
    LogManager::LogInfo("[NetHandler] Start Connect ");
    if (!m_Client->Connected() && !m_Client->Connecting()) {
        m_Client->Connect(ipStr, port);
        return;
    }
    LogManager::LogErrorFormat("[NetHandler] 请确认是否重复连接, Connected: {0}, Connecting:{1}", m_Client->Connected(),
                               m_Client->Connecting());
}

void NetHandler::DisConnect() {
    if (!Live()) return;
    LogManager::LogInfo("[NetHandler] Start DisConnect");
    ClientCall call(*this);
    m_Client->Disconnect();
}

bool NetHandler::IsConnected() const { return Live() && m_Client->Connected(); }
bool NetHandler::IsConnecting() const { return Live() && m_Client->Connecting(); }

void NetHandler::SendData(std::span<const std::uint8_t> data) {
    if (!IsConnected()) return;
    m_Client->Send(data);
}

void NetHandler::OnConnectedCallBack() {
    LogManager::LogInfo("[NetHandler] Connect Success");
    OnConnect.Invoke();
}

void NetHandler::OnDisConnectedCallBack() {
    LogManager::LogInfo("[NetHandler] Network DisConnect");
    OnDisconnect.Invoke(1);
}

void NetHandler::OnRecvData(std::span<const std::uint8_t> message) {
    OnReceive.Invoke(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
}

void NetHandler::Clear() {
    OnConnect.Clear();
    OnDisconnect.Clear();
    OnReceive.Clear();
    RemoveStep();
    engine::Application::quitting().Remove(QuitHook());
    // The callbacks come off before Disconnect, so nothing it raises comes back to this handler.
    if (m_Client) {
        m_Client->OnConnected.Remove(engine::Delegate<void()>::Bind(this, &NetHandler::OnConnectedCallBack));
        m_Client->OnDisconnected.Remove(engine::Delegate<void()>::Bind(this, &NetHandler::OnDisConnectedCallBack));
        m_Client->OnData.Remove(engine::Delegate<void(std::span<const std::uint8_t>)>::Bind(this, &NetHandler::OnRecvData));
        m_Client->Disconnect();
        // Destroying the client here would pull it from under the call still running in it, so the
        // last ClientCall does that. After the move m_Client is null and the reset below has no
        // effect.
        if (m_ClientCalls > 0) m_Retired = std::move(m_Client);
        m_Client.reset();
    }
}

}  // namespace CV
