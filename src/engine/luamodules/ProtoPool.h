#pragma once
// The schemas of one Lua state: descriptors loaded from serialized
// FileDescriptorSets and the factory of dynamic messages over them.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine::luamodules::proto {

class ProtoPool {
public:
    ProtoPool();
    ProtoPool(const ProtoPool&) = delete;
    ProtoPool& operator=(const ProtoPool&) = delete;

    // Adds the files of a serialized FileDescriptorSet, in dependency order; a
    // file already known is skipped. Returns the errors, empty when all loaded.
    std::string Load(const char* bytes, std::size_t size);

    // Names may start with a dot, as type names inside descriptors do.
    const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
    const google::protobuf::EnumDescriptor* FindEnum(std::string_view name) const;

    // A new empty message of the type, owned by the caller.
    std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type);

private:
    bool DependenciesKnown(const google::protobuf::FileDescriptorProto& file) const;

    // The well-known types linked into the runtime lie beneath, so schema sets
    // built without their imports still resolve them.
    google::protobuf::DescriptorPool m_Pool;
    // Declared after the pool: its prototypes point into the pool's descriptors.
    google::protobuf::DynamicMessageFactory m_Factory;
};

}  // namespace engine::luamodules::proto
