#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Player.h"
#include "framework/utility/Singleton.h"

namespace Kestrune {
class Client;
}

namespace CV {

// The scripts' access to the game server: whole game messages in and out, and at most one
// connection event per frame, delivered from a step at the end of the frame loop.
class NetHandler : public Common::Singleton<NetHandler>, public std::enable_shared_from_this<NetHandler> {
public:
    static constexpr int MAX_MESSAGE_SIZE = 102400;
    static constexpr int PACKET_NUM_ONE_FRAME = 1;

    ~NetHandler() override;

    void Initialize() override;
    void Clear() override;

    // Installs this instance's frame step once; Clear removes it.
    void Add2PlayerLoop();
    void Connect(const std::string& ipStr, int port);
    void DisConnect();
    bool IsConnected() const;
    bool IsConnecting() const;
    void SendData(std::span<const std::uint8_t> data);
    void Update();

    engine::ConcurrentEvent<> OnConnect;
    engine::ConcurrentEvent<int> OnDisconnect;
    // One whole game message, header included; the bytes live only during the call.
    engine::ConcurrentEvent<std::string_view> OnReceive;

    void OnConnectedCallBack();
    void OnDisConnectedCallBack();
    void OnRecvData(std::span<const std::uint8_t> message);
    void OnError(const std::string&) {}

private:
    friend class Common::Singleton<NetHandler>;
    NetHandler() = default;
    bool Live() const { return initialized() && m_Client; }
    void RemoveStep();

    // Marks a call into the client that can reach the scripts: a Clear inside it leaves
    // the client (and this handler) alive until the outermost such call returns.
    class ClientCall {
    public:
        explicit ClientCall(NetHandler& handler);
        ~ClientCall();
        ClientCall(const ClientCall&) = delete;
        ClientCall& operator=(const ClientCall&) = delete;

    private:
        std::shared_ptr<NetHandler> m_Handler;
    };

    std::unique_ptr<Kestrune::Client> m_Client;
    // A client cleared while one of its calls runs; destroyed once the call has returned.
    std::unique_ptr<Kestrune::Client> m_Retired;
    int m_ClientCalls = 0;
    engine::Player::StepId m_Step = 0;
    engine::Player* m_StepPlayer = nullptr;
};

void RegisterNetLua();

}  // namespace CV
