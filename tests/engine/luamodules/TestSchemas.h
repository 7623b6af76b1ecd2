#pragma once
// Schemas built in code and serialized as FileDescriptorSets, the form the
// "protos" content arrives in.
#include <google/protobuf/descriptor.pb.h>

#include <string>

namespace engine::luamodules::test {

// game/common.proto (Color, Item), game/player.proto (Player, Node, importing
// common) and legacy/config.proto (proto2 Config). Player comes first in the
// set, before the file it imports.
google::protobuf::FileDescriptorSet GameSchemas();

// The serialized set of the given files of GameSchemas(), by name.
std::string SerializedFiles(std::initializer_list<const char*> names);

}  // namespace engine::luamodules::test
