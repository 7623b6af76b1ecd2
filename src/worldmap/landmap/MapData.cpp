#include "worldmap/landmap/MapData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/assets/AssetTypes.h"

namespace CV::LandMap {

namespace {

using Value = rapidjson::Value;

// Thrown with the path of the field that broke; caught at the top of ReadMapData.
struct FieldError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& field, const char* what) { throw FieldError{field + " " + what}; }

const Value& Member(const Value& object, const char* key, const std::string& path) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) Fail(path + key, "is missing");
    return it->value;
}

int ReadInt(const Value& v, const std::string& field) {
    if (!v.IsInt()) Fail(field, "is not a 32-bit integer");
    return v.GetInt();
}

float ReadFloat(const Value& v, const std::string& field) {
    if (!v.IsNumber()) Fail(field, "is not a number");
    const double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(field, "is not a finite number");
    return static_cast<float>(d);
}

const Value& ReadArray(const Value& v, const std::string& field) {
    if (!v.IsArray()) Fail(field, "is not an array");
    if (v.Size() > MapData::kMaxRecords) Fail(field, "has more records than the limit of 4000000");
    return v;
}

engine::Vector2Int ReadInt2(const Value& object, const char* key, int minimum) {
    const std::string field = key;
    const Value& v = Member(object, key, "");
    if (!v.IsArray() || v.Size() != 2) Fail(field, "is not an array of 2 integers");
    engine::Vector2Int r(ReadInt(v[0], field + "[0]"), ReadInt(v[1], field + "[1]"));
    if (r.x < minimum || r.y < minimum)
        Fail(field, minimum == 1 ? "must be at least 1 on both axes" : "must not be negative");
    return r;
}

engine::Vector4 ReadRow(const Value& v, const std::string& field) {
    if (!v.IsArray() || v.Size() != 4) Fail(field, "is not an array of 4 numbers");
    return {ReadFloat(v[0], field + "[0]"), ReadFloat(v[1], field + "[1]"), ReadFloat(v[2], field + "[2]"),
            ReadFloat(v[3], field + "[3]")};
}

constexpr int kAnyInt = std::numeric_limits<int>::min();

}  // namespace

bool ReadMapData(std::string_view bytes, MapData& out, std::string& error) {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(bytes.data(), bytes.size());
    if (doc.HasParseError()) {
        error = std::string("MapData is not valid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    try {
        if (!doc.IsObject()) Fail("MapData", "is not a JSON object");
        const Value& root = doc;  // const iterators: the mutable ones compare ambiguously in C++20
        if (auto type = root.FindMember("$type");
            type != root.MemberEnd() && (!type->value.IsString() || std::string_view(type->value.GetString()) != MapData::kTypeName))
            Fail("$type", "is not \"CV.LandMap.MapData\"");
        out.m_MapSize = ReadInt2(doc, "m_MapSize", 0);
        out.m_AOIGridSize = ReadInt2(doc, "m_AOIGridSize", 1);
        // One grid is scanned tile by tile; a grid larger than the record limit would stall.
        if (static_cast<long long>(out.m_AOIGridSize.x) * out.m_AOIGridSize.y > static_cast<long long>(MapData::kMaxRecords))
            Fail("m_AOIGridSize", "covers more tiles than the limit of 4000000");
        out.m_EdgeSize = ReadInt2(doc, "m_EdgeSize", 0);
        out.m_LBOffset = ReadInt2(doc, "m_LBOffset", kAnyInt);
        out.m_TerrainAOIOffset = ReadInt2(doc, "m_TerrainAOIOffset", kAnyInt);
        out.m_EdgeTileType = ReadInt(Member(doc, "m_EdgeTileType", ""), "m_EdgeTileType");
        out.m_DefaultTileType = ReadInt(Member(doc, "m_DefaultTileType", ""), "m_DefaultTileType");
        out.m_MapId = ReadInt(Member(doc, "m_MapId", ""), "m_MapId");

        const Value& instances = ReadArray(Member(doc, "m_InstanceDatas", ""), "m_InstanceDatas");
        out.m_InstanceDatas.clear();
        out.m_InstanceDatas.reserve(instances.Size());
        for (rapidjson::SizeType i = 0; i < instances.Size(); ++i) {
            const std::string path = "m_InstanceDatas[" + std::to_string(i) + "].";
            const Value& r = instances[i];
            if (!r.IsObject()) Fail(path.substr(0, path.size() - 1), "is not an object");
            InstanceData d;
            d.InstanceId = ReadInt(Member(r, "InstanceId", path), path + "InstanceId");
            d.Type = ReadInt(Member(r, "Type", path), path + "Type");
            const Value& guid = Member(r, "Guid", path);
            if (!guid.IsString()) Fail(path + "Guid", "is not a string");
            d.Guid.assign(guid.GetString(), guid.GetStringLength());
            d.MatrixR0 = ReadRow(Member(r, "MatrixR0", path), path + "MatrixR0");
            d.MatrixR1 = ReadRow(Member(r, "MatrixR1", path), path + "MatrixR1");
            d.MatrixR2 = ReadRow(Member(r, "MatrixR2", path), path + "MatrixR2");
            out.m_InstanceDatas.push_back(std::move(d));
        }

        const Value& tiles = ReadArray(Member(doc, "m_TileDatas", ""), "m_TileDatas");
        out.m_TileDatas.clear();
        out.m_TileDatas.reserve(tiles.Size());
        for (rapidjson::SizeType i = 0; i < tiles.Size(); ++i) {
            const std::string path = "m_TileDatas[" + std::to_string(i) + "].";
            const Value& r = tiles[i];
            if (!r.IsObject()) Fail(path.substr(0, path.size() - 1), "is not an object");
            MapTileData t;
            t.Id = ReadInt(Member(r, "Id", path), path + "Id");
            t.Type = ReadInt(Member(r, "Type", path), path + "Type");
            if (auto ids = r.FindMember("InstanceIds"); ids != r.MemberEnd() && !ids->value.IsNull()) {
                const Value& list = ReadArray(ids->value, path + "InstanceIds");
                std::vector<int> v;
                v.reserve(list.Size());
                for (rapidjson::SizeType k = 0; k < list.Size(); ++k)
                    v.push_back(ReadInt(list[k], path + "InstanceIds[" + std::to_string(k) + "]"));
                t.InstanceIds = std::move(v);
            }
            out.m_TileDatas.push_back(std::move(t));
        }
    } catch (const FieldError& e) {
        error = "MapData field " + e.message;
        return false;
    }
    return true;
}

void MapData::Deserialize(const nlohmann::json& data) {
    ScriptableObject::Deserialize(data);
    std::string error;
    if (!ReadMapData(data.dump(), *this, error)) throw std::runtime_error(error);
}

bool MapData::ReadText(std::string_view text, std::string& error) { return ReadMapData(text, *this, error); }

void RegisterMapDataType() {
    engine::AssetTypes::Register<MapData, engine::ScriptableObject>();
    engine::AssetTypes::SetFlag(MapData::kTypeName, engine::ScriptableObject::kReadsOwnText, true);
}

}  // namespace CV::LandMap
