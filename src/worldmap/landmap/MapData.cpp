/*
 * Turns the JSON text of a map into a MapData and refuses it at the first field that is missing,
 * of the wrong type or out of range. The small readers check one value each and throw a FieldError
 * naming its path, which ReadMapData catches and returns as an error string. Deserialize and
 * ReadText both end in ReadMapData, so the same checks hold for either way in.
 */
#include "worldmap/landmap/MapData.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/assets/AssetTypes.h"

namespace CV::LandMap {

namespace {

using Value = rapidjson::Value;

// Thrown with the path of the field that broke; caught at the top of ReadMapData.
struct FieldError {
    // Not derived from std::exception, so a handler for standard exceptions would not catch it.
    std::string message;
};

// Where a value sits, spelled out only when it is refused: list[index].field[element].
struct Path {
    const char* list = nullptr;  // a list of records, or the top-level field
    long long index = -1;        // the record in list, when >= 0
    const char* field = nullptr;  // the record's field
    long long element = -1;      // the entry of an array field, when >= 0

    // Steps build on a record's path: m_TileDatas with index 3, then Field InstanceIds, then
    // Element 2, reads as m_TileDatas[3].InstanceIds[2]. Field drops an earlier element, as that
    // belonged to another field.
    Path Field(const char* f) const { return {list, index, f, -1}; }
    Path Element(long long e) const { return {list, index, field, e}; }
    std::string Text() const {
        std::string s = list ? list : "";
        if (index >= 0) s += "[" + std::to_string(index) + "]";
        if (field) s += (s.empty() ? "" : ".") + std::string(field);
        if (element >= 0) s += "[" + std::to_string(element) + "]";
        return s;
    }
};

[[noreturn]] void Fail(const Path& path, const char* what) { throw FieldError{path.Text() + " " + what}; }

const Value& Member(const Value& object, const Path& path) {
    // A top-level key sits in list with no field set, so list is the name to look up then.
    auto it = object.FindMember(path.field ? path.field : path.list);
    if (it == object.MemberEnd()) Fail(path, "is missing");
    return it->value;
}

int ReadInt(const Value& v, const Path& path) {
    // Refuses 1.0, which is parsed as a double, and 3000000000, which does not fit in an int.
    if (!v.IsInt()) Fail(path, "is not a 32-bit integer");
    return v.GetInt();
}

float ReadFloat(const Value& v, const Path& path) {
    if (!v.IsNumber()) Fail(path, "is not a number");
    const double d = v.GetDouble();
    // Checked before the cast: 1e300 is a finite double but lies outside the float range, where
    // the conversion is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(path, "is not a finite number");
    return static_cast<float>(d);
}

const Value& ReadArray(const Value& v, const Path& path) {
    if (!v.IsArray()) Fail(path, "is not an array");
    // Callers reserve memory by this size, so the limit has to be applied before they do.
    if (v.Size() > MapData::kMaxRecords) Fail(path, "has more records than the limit of 4000000");
    return v;
}

// The minimum applies to both axes, and the error text tells 1 from 0.
engine::Vector2Int ReadInt2(const Value& object, const char* key, int minimum) {
    const Path path{key};
    const Value& v = Member(object, path);
    if (!v.IsArray() || v.Size() != 2) Fail(path, "is not an array of 2 integers");
    engine::Vector2Int r(ReadInt(v[0], path.Element(0)), ReadInt(v[1], path.Element(1)));
    if (r.x < minimum || r.y < minimum)
        Fail(path, minimum == 1 ? "must be at least 1 on both axes" : "must not be negative");
    return r;
}

engine::Vector4 ReadRow(const Value& v, const Path& path) {
    if (!v.IsArray() || v.Size() != 4) Fail(path, "is not an array of 4 numbers");
    return {ReadFloat(v[0], path.Element(0)), ReadFloat(v[1], path.Element(1)), ReadFloat(v[2], path.Element(2)),
            ReadFloat(v[3], path.Element(3))};
}

// As a minimum this lets every int through, since none is smaller.
constexpr int kAnyInt = std::numeric_limits<int>::min();

}  // namespace

// Returns false with error set on refusal. By then out may already hold the fields read so far and
// a half-filled last record, so callers must not use it after a failure.
bool ReadMapData(std::string_view bytes, MapData& out, std::string& error) {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    // Parsed in place in a copy of the text: strings point into it instead of being copied.
    std::vector<char> text(bytes.begin(), bytes.end());
    // In-place parsing needs a terminating zero, which a string_view does not promise.
    text.push_back('\0');
    // Parsing stops after the first complete JSON value, so text behind it is ignored rather than
    // refused.
    doc.ParseInsitu<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text.data());
    if (doc.HasParseError()) {
        error = std::string("MapData is not valid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    try {
        if (!doc.IsObject()) Fail(Path{"MapData"}, "is not a JSON object");
        const Value& root = doc;  // const iterators: the mutable ones compare ambiguously in C++20
        // The type name may be absent, but if present it must match.
        if (auto type = root.FindMember("$type");
            type != root.MemberEnd() && (!type->value.IsString() || std::string_view(type->value.GetString()) != MapData::kTypeName))
            Fail(Path{"$type"}, "is not \"CV.LandMap.MapData\"");
        out.m_MapSize = ReadInt2(doc, "m_MapSize", 0);
        // At least 1 on each axis. The area below is computed as long long, because 70000 by 70000
        // already overflows an int.
        out.m_AOIGridSize = ReadInt2(doc, "m_AOIGridSize", 1);
        // One grid is scanned tile by tile; a grid larger than the record limit would stall.
        if (static_cast<long long>(out.m_AOIGridSize.x) * out.m_AOIGridSize.y > static_cast<long long>(MapData::kMaxRecords))
            Fail(Path{"m_AOIGridSize"}, "covers more tiles than the limit of 4000000");
        out.m_EdgeSize = ReadInt2(doc, "m_EdgeSize", 0);
        out.m_LBOffset = ReadInt2(doc, "m_LBOffset", kAnyInt);
        out.m_TerrainAOIOffset = ReadInt2(doc, "m_TerrainAOIOffset", kAnyInt);
        for (auto [key, field] : {std::pair{"m_EdgeTileType", &out.m_EdgeTileType}, std::pair{"m_DefaultTileType", &out.m_DefaultTileType},
                                  std::pair{"m_MapId", &out.m_MapId}})
            *field = ReadInt(Member(doc, Path{key}), Path{key});

        const Value& instances = ReadArray(Member(doc, Path{"m_InstanceDatas"}), Path{"m_InstanceDatas"});
        // Reading into an object that was filled before must replace its records, not add to them.
        out.m_InstanceDatas.clear();
        out.m_InstanceDatas.reserve(instances.Size());
        for (rapidjson::SizeType i = 0; i < instances.Size(); ++i) {
            const Path path{"m_InstanceDatas", i};
            const Value& r = instances[i];
            if (!r.IsObject()) Fail(path, "is not an object");
            InstanceData& d = out.m_InstanceDatas.emplace_back();
            d.InstanceId = ReadInt(Member(r, path.Field("InstanceId")), path.Field("InstanceId"));
            d.Type = ReadInt(Member(r, path.Field("Type")), path.Field("Type"));
            const Value& guid = Member(r, path.Field("Guid"));
            if (!guid.IsString()) Fail(path.Field("Guid"), "is not a string");
            // Copied out, because the parsed string points into the local text buffer, which ends
            // with this function.
            d.Guid.assign(guid.GetString(), guid.GetStringLength());
            d.MatrixR0 = ReadRow(Member(r, path.Field("MatrixR0")), path.Field("MatrixR0"));
            d.MatrixR1 = ReadRow(Member(r, path.Field("MatrixR1")), path.Field("MatrixR1"));
            d.MatrixR2 = ReadRow(Member(r, path.Field("MatrixR2")), path.Field("MatrixR2"));
        }

        const Value& tiles = ReadArray(Member(doc, Path{"m_TileDatas"}), Path{"m_TileDatas"});
        out.m_TileDatas.clear();
        out.m_TileDatas.reserve(tiles.Size());
        for (rapidjson::SizeType i = 0; i < tiles.Size(); ++i) {
            const Path path{"m_TileDatas", i};
            const Value& r = tiles[i];
            if (!r.IsObject()) Fail(path, "is not an object");
            MapTileData& t = out.m_TileDatas.emplace_back();
            t.Id = ReadInt(Member(r, path.Field("Id")), path.Field("Id"));
            t.Type = ReadInt(Member(r, path.Field("Type")), path.Field("Type"));
            // A missing or null list leaves InstanceIds unset, while an empty array sets it to an
            // empty vector.
            if (auto ids = r.FindMember("InstanceIds"); ids != r.MemberEnd() && !ids->value.IsNull()) {
                const Path idsPath = path.Field("InstanceIds");
                const Value& list = ReadArray(ids->value, idsPath);
                std::vector<int>& v = t.InstanceIds.emplace();
                v.reserve(list.Size());
                for (rapidjson::SizeType k = 0; k < list.Size(); ++k) v.push_back(ReadInt(list[k], idsPath.Element(k)));
            }
        }
    } catch (const FieldError& e) {
        // Gives, for example, "MapData field m_TileDatas[3].Id is missing".
        error = "MapData field " + e.message;
        return false;
    }
    return true;
}

void MapData::Deserialize(const nlohmann::json& data) {
    ScriptableObject::Deserialize(data);
    std::string error;
    // The parsed tree is written back to text so that the checks exist once. Failure is thrown
    // here, whereas ReadText returns false.
    if (!ReadMapData(data.dump(), *this, error)) throw std::runtime_error(error);
}

bool MapData::ReadText(std::string_view text, std::string& error) { return ReadMapData(text, *this, error); }

void RegisterMapDataType() {
    engine::AssetTypes::Register<MapData, engine::ScriptableObject>();
    // Marks the type as reading its own text, which is the job of ReadText.
    engine::AssetTypes::SetFlag(MapData::kTypeName, engine::ScriptableObject::kReadsOwnText, true);
}

}  // namespace CV::LandMap
