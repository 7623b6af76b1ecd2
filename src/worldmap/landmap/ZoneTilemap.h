/*
 * Plain data holders and empty component types for zones, fog and events, with no logic beyond
 * default values.
 */
#pragma once
// Zone tilemap records the client carries and never reads.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Component.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector2Int.h"

namespace CV::ZoneTilemap {

// The virtual destructor allows deletion through a pointer to this interface. None of the tile
// classes below derives from it.
class ITile {
public:
    virtual ~ITile() = default;
};
class ITypeCodeTile {
public:
    virtual ~ITypeCodeTile() = default;
};

class ZoneBaseTile : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.ZoneTilemap.ZoneBaseTile")
    ZoneBaseTile() = default;
};
class EventTile : public ZoneBaseTile {
public:
    ENGINE_TYPE_NAME("CV.ZoneTilemap.EventTile")
    EventTile() = default;
};
class FogTile : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.ZoneTilemap.FogTile")
    FogTile() = default;
};
class ZoneTileData : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.ZoneTilemap.ZoneTileData")
    ZoneTileData() = default;
};

struct ZoneInfo {
    int Id = 0;
    engine::Bounds Bounds;
};
// Refers to its zone by number, not by pointer, so nothing here ensures that the zone exists.
struct ZoneFogInfo {
    int Id = 0;
    int ZoneId = 0;
    std::vector<engine::Vector2Int> RangeCells;
};
// Carries both a zone and a fog number; 0 is the default for each.
struct ZoneEventInfo {
    int Id = 0;
    int ZoneId = 0;
    int FogId = 0;
    engine::Vector2Int Pos;
};

class ZoneTilemapManager : public engine::Component {
public:
    ENGINE_TYPE_NAME("CV.ZoneTilemap.ZoneTilemapManager")
};

// The values are fixed explicitly, so reordering the names would not change them.
enum class TileLayer { Zone = 0, Fog = 1, Event = 2 };

}  // namespace CV::ZoneTilemap

namespace CV::LandMap {

// Marks a tile object of the scene; no fields, no behaviour.
class TileType : public engine::Component {
public:
    ENGINE_TYPE_NAME("CV.LandMap.TileType")
};

}  // namespace CV::LandMap
