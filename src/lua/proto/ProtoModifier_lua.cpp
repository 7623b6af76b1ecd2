// The scripts' face of the outgoing message interceptor.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "lua/proto/ProtoModifier.h"

namespace CV {

namespace {

using engine::lua::Env;

void Bind(Env& env) {
    engine::lua::BindScene(env);
    // Path, key and type follow the message; only the value is the tester's to edit.
    env.Value<ProtoInfo>("CV.ProtoInfo")
        .Property("Key", [](const ProtoInfo& i) { return i.Key; })
        .Field("Value", &ProtoInfo::Value)
        .Property("Type", [](const ProtoInfo& i) { return i.Type; })
        .Property("Path", [](const ProtoInfo& i) { return i.Path; })
        .Meta("__tostring", [](const ProtoInfo& i) { return i.Path + " = " + i.Value + " (" + i.Type + ")"; });
    env.Class<ProtoModifier>("CV.ProtoModifier")
        .Base<engine::Behaviour>()
        .StaticProperty("Instance", [] { return ProtoModifier::Instance(); },
                        [](ProtoModifier* value) { ProtoModifier::set_Instance(value); })
        .Field("Enabled", &ProtoModifier::Enabled)
        .Field("m_allowRepeated", &ProtoModifier::m_allowRepeated)
        .Field("m_fuzzyMatch", &ProtoModifier::m_fuzzyMatch)
        .Field("m_blockProtoNames", &ProtoModifier::m_blockProtoNames)
        .Property("m_blockedProtoName", [](const ProtoModifier& p) { return p.m_blockedProtoName; })
        .Property("m_blockedProtoData", [](const ProtoModifier& p) -> const engine::lua::Table& { return p.m_blockedProtoData; })
        .Field("m_blockedProtoInfos", &ProtoModifier::m_blockedProtoInfos)
        .Method("IsProtoNeedBlock", &ProtoModifier::IsProtoNeedBlock)
        .Method("AddToQueue",
                [](ProtoModifier& p, const std::string& name, std::optional<engine::lua::Table> data, int index) {
                    p.AddToQueue(name, data ? std::move(*data) : engine::lua::Table(), index);
                })
        .Method("Send", &ProtoModifier::Send)
        .Method("ClearAll", &ProtoModifier::ClearAll);
}

}  // namespace

void RegisterProtoModifierLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
