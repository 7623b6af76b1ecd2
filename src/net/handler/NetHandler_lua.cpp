// The scripts' face of the game connection.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "net/Client.h"
#include "net/handler/NetHandler.h"

namespace CV {

namespace {
// Gives the scripts the handler's connection calls, its three events and its two limits. Instance
// crosses as a shared_ptr, so a script that holds it keeps the handler object alive after
// UnInitialize; the calls made on it then do nothing once its client is gone.
void BindNet(engine::lua::Env& env) {
    env.Class<NetHandler>("CV.NetHandler")
        .StaticProperty("Instance", [] { return NetHandler::Instance().shared_from_this(); })
        .StaticProperty("initialized", [] { return NetHandler::initialized(); })
        .Function("UnInitialize", [] { NetHandler::UnInitialize(); })
        .Method("Add2PlayerLoop", &NetHandler::Add2PlayerLoop)
        .Method("Connect", &NetHandler::Connect)
        .Method("DisConnect", &NetHandler::DisConnect)
        .Method("Update", &NetHandler::Update)
        .Method("IsConnected", &NetHandler::IsConnected)
        .Method("IsConnecting", &NetHandler::IsConnecting)
        .Method("SendData", [](NetHandler& h, std::span<const std::uint8_t> bytes) { h.SendData(bytes); })
        .Event("OnConnect", &NetHandler::OnConnect)
        .Event("OnDisconnect", &NetHandler::OnDisconnect)
        .Event("OnReceive", &NetHandler::OnReceive)
        .Constant("MAX_MESSAGE_SIZE", NetHandler::MAX_MESSAGE_SIZE)
        .Constant("PACKET_NUM_ONE_FRAME", NetHandler::PACKET_NUM_ONE_FRAME);
}
}  // namespace

// Only adds the function to the binder list; BindNet gets its Env when it is called, so no Lua
// state is needed here.
void RegisterNetLua() { engine::lua::Binders::Add(&BindNet); }

}  // namespace CV
