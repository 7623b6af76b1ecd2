#pragma once
// Holds back an outgoing game message for a tester: the scripts ask by name whether a message
// is to be held, hand over its table, and the component lays its fields out as an editable
// flat list; Send writes the list back into that table. It never sends anything itself.
// Main thread only.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/lua/Table.h"

namespace CV {

struct ProtoQueueInfo {
    std::string Name;
    engine::lua::Table Data;
    int Index = 0;  // stored and passed along only
};

// One leaf field of the held message.
struct ProtoInfo {
    // One step of a path: a text key or an integer index.
    struct Segment {
        bool isInteger = false;
        lua_Integer integer = 0;
        std::string text;
    };

    std::string Key;    // the field's own key
    std::string Value;  // the value as text; a tester edits this
    std::string Type;   // the Lua type, numbers as "integer" or "float"
    std::string Path;   // dotted, from the message's root

    // The path as typed steps, so keys holding "." and text keys like "5" write back where
    // they came from.
    std::vector<Segment> segments;
    // The value and its text when laid out: an unedited field is written back as it was,
    // not re-parsed from a text that may have lost digits.
    std::shared_ptr<const engine::lua::Ref> original;
    std::string originalText;
};

class ProtoModifier : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CV.ProtoModifier";
    const char* GetTypeName() const override { return kTypeName; }
    // Tables nested deeper than this are not laid out.
    static constexpr int kMaxDepth = 32;

    static ProtoModifier* Instance() { return s_Instance.Get(); }
    static void set_Instance(ProtoModifier* value) { s_Instance = value; }

    bool Enabled = false;
    bool m_allowRepeated = true;
    bool m_fuzzyMatch = true;
    std::vector<std::string> m_blockProtoNames{"ChatSpeak"};
    std::deque<ProtoQueueInfo> m_protoQueue;  // at most one entry
    std::string m_blockedProtoName;
    engine::lua::Table m_blockedProtoData;
    std::vector<ProtoInfo> m_blockedProtoInfos;

    bool IsProtoNeedBlock(const std::string& name) const;
    // Holds this message in place of any held one and lays out its fields.
    void AddToQueue(const std::string& name, engine::lua::Table data, int index);
    // Writes the field list back into the held table, then lays it out again. Every value is
    // converted and every path resolved first: on a failure nothing is written and the
    // error is thrown.
    void Send();
    void ClearAll();

    // "Enabled", "m_allowRepeated", "m_fuzzyMatch", "m_blockProtoNames".
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override { s_Instance = this; }
    void OnDestroy() override;

private:
    void UpdateQueueHead();
    static inline engine::ObjRef<ProtoModifier> s_Instance;
};

// The fields of a message table as ProtoModifier lays them out (paths from the root).
std::vector<ProtoInfo> FlattenProtoTable(const engine::lua::Table& table);

void RegisterProtoModifierType();
void RegisterProtoModifierLua();

}  // namespace CV
