/*
 * Builds protobuf file descriptors field by field, so the schemas need no .proto files and no
 * protoc run. Common, Player and Legacy each return one complete file, and the small Add helpers
 * write the fields into whichever message they are handed. GameSchemas gathers the three files
 * into one set, and SerializedFiles copies a chosen subset of it and turns that into bytes. Every
 * call builds fresh objects, so a caller may change a returned set without affecting later calls.
 */
#include "TestSchemas.h"

#include <string_view>

namespace engine::luamodules::test {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptorProto;

// Appends one field and returns it, still owned by the message, so that a caller can chain a
// setting such as set_oneof_index or set_default_value. typeName is needed only for enum and
// message fields and is written fully qualified with a leading dot, as in ".game.Item"; when it is
// empty, type_name stays unset.
Field* Add(pb::DescriptorProto* message, const char* name, int number, Field::Type type,
           std::string_view typeName = {}, Field::Label label = Field::LABEL_OPTIONAL) {
    Field* field = message->add_field();
    field->set_name(name);
    field->set_number(number);
    field->set_type(type);
    field->set_label(label);
    if (!typeName.empty()) field->set_type_name(std::string(typeName));
    return field;
}

Field* AddRepeated(pb::DescriptorProto* message, const char* name, int number, Field::Type type,
                   std::string_view typeName = {}) {
    return Add(message, name, number, type, typeName, Field::LABEL_REPEATED);
}

// A map field of a message in package game.
void AddMap(pb::DescriptorProto* message, const char* name, const char* entryName, int number, Field::Type keyType,
            Field::Type valueType, std::string_view valueTypeName = {}) {
    // On the descriptor level a map is a repeated message field whose nested entry type has
    // map_entry set, with the key as field 1 and the value as field 2. Protobuf also checks the
    // entry's name against the field's: "stats" needs "StatsEntry".
    pb::DescriptorProto* entry = message->add_nested_type();
    entry->set_name(entryName);
    entry->mutable_options()->set_map_entry(true);
    Add(entry, "key", 1, keyType);
    Add(entry, "value", 2, valueType, valueTypeName);
    // Reads message->name(), so the message must be named before its maps are added. For "stats"
    // in Player the result is ".game.Player.StatsEntry".
    AddRepeated(message, name, number, Field::TYPE_MESSAGE, ".game." + message->name() + "." + entryName);
}

pb::FileDescriptorProto Common() {
    pb::FileDescriptorProto file;
    file.set_name("game/common.proto");
    file.set_package("game");
    file.set_syntax("proto3");
    pb::EnumDescriptorProto* color = file.add_enum_type();
    color->set_name("Color");
    // The position in the array becomes the number, so COLOR_NONE is 0. Proto3 requires the first
    // enum value to be zero, so new names belong at the end.
    const char* names[] = {"COLOR_NONE", "RED", "GREEN"};
    for (int i = 0; i < 3; ++i) {
        auto* value = color->add_value();
        value->set_name(names[i]);
        value->set_number(i);
    }
    pb::DescriptorProto* item = file.add_message_type();
    item->set_name("Item");
    Add(item, "name", 1, Field::TYPE_STRING);
    Add(item, "count", 2, Field::TYPE_INT32);
    return file;
}

pb::FileDescriptorProto Player() {
    pb::FileDescriptorProto file;
    file.set_name("game/player.proto");
    file.set_package("game");
    file.set_syntax("proto3");
    // Without this import, .game.Color and .game.Item would not resolve when the file is built
    // into a pool.
    file.add_dependency("game/common.proto");
    pb::DescriptorProto* player = file.add_message_type();
    player->set_name("Player");
    Add(player, "id", 1, Field::TYPE_INT32);
    Add(player, "gold", 2, Field::TYPE_INT64);
    Add(player, "level", 3, Field::TYPE_UINT32);
    Add(player, "ratio", 4, Field::TYPE_DOUBLE);
    Add(player, "speed", 5, Field::TYPE_FLOAT);
    Add(player, "active", 6, Field::TYPE_BOOL);
    Add(player, "name", 7, Field::TYPE_STRING);
    Add(player, "blob", 8, Field::TYPE_BYTES);
    Add(player, "color", 9, Field::TYPE_ENUM, ".game.Color");
    Add(player, "main_item", 10, Field::TYPE_MESSAGE, ".game.Item");
    AddRepeated(player, "items", 11, Field::TYPE_MESSAGE, ".game.Item");
    AddRepeated(player, "scores", 12, Field::TYPE_INT32);
    AddMap(player, "stats", "StatsEntry", 13, Field::TYPE_STRING, Field::TYPE_INT32);
    AddMap(player, "slots", "SlotsEntry", 14, Field::TYPE_INT32, Field::TYPE_MESSAGE, ".game.Item");
    // The first oneof declared gets index 0, which coins and title refer to below. Protobuf wants
    // the members of a oneof next to each other, so no other field may go between them.
    player->add_oneof_decl()->set_name("reward");
    Add(player, "coins", 15, Field::TYPE_INT32)->set_oneof_index(0);
    Add(player, "title", 16, Field::TYPE_STRING)->set_oneof_index(0);
    Add(player, "big", 17, Field::TYPE_UINT64);
    Add(player, "delta", 18, Field::TYPE_SINT32);
    AddRepeated(player, "history", 19, Field::TYPE_ENUM, ".game.Color");

    pb::DescriptorProto* node = file.add_message_type();
    node->set_name("Node");
    // Node refers to itself, which gives a type that can nest to any depth.
    Add(node, "child", 1, Field::TYPE_MESSAGE, ".game.Node");
    Add(node, "value", 2, Field::TYPE_INT32);
    return file;
}

pb::FileDescriptorProto Legacy() {
    pb::FileDescriptorProto file;
    file.set_name("legacy/config.proto");
    file.set_package("legacy");
    // Proto2 is what permits the required label, the explicit defaults and an enum that starts at
    // 1 in this file.
    file.set_syntax("proto2");
    pb::EnumDescriptorProto* mode = file.add_enum_type();
    mode->set_name("Mode");
    auto* easy = mode->add_value();
    easy->set_name("EASY");
    easy->set_number(1);
    auto* hard = mode->add_value();
    hard->set_name("HARD");
    hard->set_number(2);
    pb::DescriptorProto* config = file.add_message_type();
    config->set_name("Config");
    Add(config, "version", 1, Field::TYPE_INT32, {}, Field::LABEL_REQUIRED);
    // Defaults are stored as text whatever the field's type: an enum takes the value's name, an
    // integer its decimal digits.
    Add(config, "mode", 2, Field::TYPE_ENUM, ".legacy.Mode")->set_default_value("EASY");
    Add(config, "limit", 3, Field::TYPE_INT32)->set_default_value("10");
    return file;
}

}  // namespace

pb::FileDescriptorSet GameSchemas() {
    pb::FileDescriptorSet set;
    *set.add_file() = Player();
    *set.add_file() = Common();
    *set.add_file() = Legacy();
    return set;
}

// The output follows the order of names, not that of GameSchemas: asking for common and then
// player puts the import first. A name that matches no file is skipped silently, a repeated name
// adds its file twice, and an empty list gives an empty string.
std::string SerializedFiles(std::initializer_list<const char*> names) {
    pb::FileDescriptorSet all = GameSchemas();
    pb::FileDescriptorSet chosen;
    for (const char* name : names) {
        for (const auto& file : all.file()) {
            if (file.name() == name) *chosen.add_file() = file;
        }
    }
    return chosen.SerializeAsString();
}

}  // namespace engine::luamodules::test
