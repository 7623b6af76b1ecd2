// The scripts' face of the map outline components, and their template readers.
#include <vector>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "worldmap/outline/MapLineRenderer.h"
#include "worldmap/outline/MapSimpleLineRenderer.h"
#include "worldmap/outline/Outline.h"
#include "worldmap/outline/WorldMapLBLineRenderer.h"

namespace CV::LandMap {

namespace {

using engine::Color;
using engine::Vector2;
using engine::content::CloneMap;
using engine::content::ComponentTypes;
using engine::content::TemplateResolver;
using engine::lua::Env;
using engine::lua::Ref;
using engine::lua::Table;
using Json = nlohmann::json;
namespace serialized = engine::serialized;

// The keys of every pair whose key is an integer tile id and whose value is a boolean.
std::vector<int> ReadTileIds(const Table& table) {
    std::vector<int> ids;
    if (!table) return ids;
    // Only the value's type matters, so false counts as well as true: {[1001] = true, [1002] =
    // false, [1003] = 1} yields 1001 and 1002. Lua fixes no order for the pairs, so callers can't
    // rely on the order of the ids.
    table.ForEach([&](const Ref& key, const Ref& value) {
        if (value.Type() != LUA_TBOOLEAN) return;
        if (auto id = key.TryAs<int>()) ids.push_back(*id);
    });
    return ids;
}

void BindOutline(Env& env) {
    // The strings are the names scripts use, so renaming a C++ method leaves scripts working as
    // long as its string stays. The lambdas turn the Lua table into a list of ids before the
    // component sees it.
    env.Class<MapLineRenderer>("CV.LandMap.MapLineRenderer")
        .Method("UpdateGrid", [](MapLineRenderer& r, const Table& tileIds, bool isDotted, float realSize, float dottedSzie,
                                 const Color& color) { r.UpdateGrid(ReadTileIds(tileIds), isDotted, realSize, dottedSzie, color); });
    // WorldPosToUiPos is static in C++ but bound as a method, so scripts call it on a component
    // whose state plays no part in the result.
    env.Class<WorldMapLBLineRenderer>("CV.LandMap.WorldMapLBLineRenderer")
        .Method("UpdateGrid", [](WorldMapLBLineRenderer& r, const Table& tileIds, float realSize,
                                 const Color& color) { r.UpdateGrid(ReadTileIds(tileIds), realSize, color); })
        .Method("WorldPosToUiPos",
                [](const WorldMapLBLineRenderer&, const Vector2& worldPos) { return WorldMapLBLineRenderer::WorldPosToUiPos(worldPos); });
    // These methods take plain numbers and a colour, so they are bound directly without a wrapper.
    env.Class<MapSimpleLineRenderer>("CV.LandMap.MapSimpleLineRenderer")
        .Method("DrawLine", &MapSimpleLineRenderer::DrawLine)
        .Method("SetColor", &MapSimpleLineRenderer::SetColor)
        .Method("SetNormalTexture", &MapSimpleLineRenderer::SetNormalTexture)
        .Method("SetDottedTexture", &MapSimpleLineRenderer::SetDottedTexture);
}

// Sprites come as {"$asset": ...} or as a reference into the template.
void ReadSprite(const Json& j, const char* field, const TemplateResolver& r, engine::ObjRef<engine::render::Sprite>& out) {
    engine::render::Sprite* sprite = nullptr;
    // The field is replaced only when ReadAsset reports success; otherwise it keeps the value it
    // had.
    if (r.ReadAsset(j, field, sprite)) out = engine::ObjRef<engine::render::Sprite>(sprite);
}

// Fills a component from its template entry. The JSON keys repeat the field names exactly, so
// renaming a key here cuts off existing templates.
void ReadMapLine(MapLineRenderer& c, const Json& j, const TemplateResolver& r) {
    engine::content::ReadEnabled(c, j);
    serialized::Read(j, "m_isDotted", c.m_isDotted);
    serialized::Read(j, "m_RealSize", c.m_RealSize);
    serialized::Read(j, "m_DottedSize", c.m_DottedSize);
    serialized::Read(j, "m_Color", c.m_Color);
    ReadSprite(j, "m_RealOuterSprite", r, c.m_RealOuterSprite);
    ReadSprite(j, "m_RealInnerSprite", r, c.m_RealInnerSprite);
    ReadSprite(j, "m_DottedSprite", r, c.m_DottedSprite);
}

// Copies field by field, so a setting added to ReadMapLine must be added here too or clones will
// lose it.
void CopyMapLine(const MapLineRenderer& s, MapLineRenderer& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_isDotted = s.m_isDotted;
    t.m_RealSize = s.m_RealSize;
    t.m_DottedSize = s.m_DottedSize;
    t.m_Color = s.m_Color;
    // Sprite references go through the clone map, unlike the plain values above, which are
    // assigned directly.
    t.m_RealOuterSprite = map.Map(s.m_RealOuterSprite);
    t.m_RealInnerSprite = map.Map(s.m_RealInnerSprite);
    t.m_DottedSprite = map.Map(s.m_DottedSprite);
}

void ReadLBLine(WorldMapLBLineRenderer& c, const Json& j, const TemplateResolver& r) {
    engine::content::ReadEnabled(c, j);
    serialized::Read(j, "m_RealSize", c.m_RealSize);
    serialized::Read(j, "m_Color", c.m_Color);
    ReadSprite(j, "m_RealOuterSprite", r, c.m_RealOuterSprite);
    ReadSprite(j, "m_RealInnerSprite", r, c.m_RealInnerSprite);
}

// Only settings are copied. The drawn loops and their line objects stay with the source, so the
// clone starts without an outline and clearing one leaves the other's lines alone.
void CopyLBLine(const WorldMapLBLineRenderer& s, WorldMapLBLineRenderer& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_RealSize = s.m_RealSize;
    t.m_Color = s.m_Color;
    t.m_RealOuterSprite = map.Map(s.m_RealOuterSprite);
    t.m_RealInnerSprite = map.Map(s.m_RealInnerSprite);
}

// The keys start with a small letter after the prefix here: m_dottedSize, not m_DottedSize as in
// ReadMapLine. JSON keys are case-sensitive, so the two spellings can't be swapped.
void ReadSimpleLine(MapSimpleLineRenderer& c, const Json& j, const TemplateResolver& r) {
    engine::content::ReadEnabled(c, j);
    ReadSprite(j, "m_dottedSprite", r, c.m_dottedSprite);
    ReadSprite(j, "m_normalSprite", r, c.m_normalSprite);
    serialized::Read(j, "m_dottedSize", c.m_dottedSize);
    serialized::Read(j, "m_normalSize", c.m_normalSize);
}

// The source's line and material are not copied. The clone makes its own material in Awake and its
// own line at its first DrawLine, so tinting one doesn't tint the other.
void CopySimpleLine(const MapSimpleLineRenderer& s, MapSimpleLineRenderer& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_dottedSprite = map.Map(s.m_dottedSprite);
    t.m_normalSprite = map.Map(s.m_normalSprite);
    t.m_dottedSize = s.m_dottedSize;
    t.m_normalSize = s.m_normalSize;
}

}  // namespace

// Touches no environment itself; BindOutline receives the one to fill as its argument.
void RegisterOutlineLua() { engine::lua::Binders::Add(&BindOutline); }

// Each type name is tied to a reader, which fills a component from JSON, and a copier, which
// carries the same settings to a clone. The two must belong to the same component type.
void RegisterOutlineTypes() {
    ComponentTypes::Register<MapLineRenderer>(MapLineRenderer::kTypeName, &ReadMapLine, &CopyMapLine);
    ComponentTypes::Register<WorldMapLBLineRenderer>(WorldMapLBLineRenderer::kTypeName, &ReadLBLine, &CopyLBLine);
    ComponentTypes::Register<MapSimpleLineRenderer>(MapSimpleLineRenderer::kTypeName, &ReadSimpleLine, &CopySimpleLine);
}

}  // namespace CV::LandMap
