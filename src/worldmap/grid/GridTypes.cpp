// Template readers for the city grid's scene components.
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "worldmap/grid/GridComponents.h"

namespace CV::Grid {

namespace {

using engine::content::CloneMap;
using engine::content::ComponentTypes;
using engine::content::ReadEnabled;
using engine::content::TemplateResolver;
using Json = nlohmann::json;
namespace serialized = engine::serialized;

// Fills a component from its template. Each field read here needs its twin in CopyDebugGrid, or
// clones would start without it.
void ReadDebugGrid(DebugGrid& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    serialized::Read(j, "m_Inited", c.m_Inited);
    r.Read(j, "m_Root", c.m_Root);
    r.Read(j, "m_LabelRoot", c.m_LabelRoot);
    r.Read(j, "m_LabelTemplate", c.m_LabelTemplate);
    r.Read(j, "m_SortingGroup", c.m_SortingGroup);
    engine::content::ReadRefs(j, "m_Labels", r, c.m_Labels);
    r.Read(j, "m_Grid", c.m_Grid);
    r.Read(j, "m_GridRenderer", c.m_GridRenderer);
}

// Plain values are copied as they are, while object references pass through the clone map, which
// decides what the clone's field points to.
void CopyDebugGrid(const DebugGrid& s, DebugGrid& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_Inited = s.m_Inited;
    t.m_Root = map.Map(s.m_Root);
    t.m_LabelRoot = map.Map(s.m_LabelRoot);
    t.m_LabelTemplate = map.Map(s.m_LabelTemplate);
    t.m_SortingGroup = map.Map(s.m_SortingGroup);
    t.m_Labels = engine::content::MapRefs(s.m_Labels, map);
    t.m_Grid = map.Map(s.m_Grid);
    t.m_GridRenderer = map.Map(s.m_GridRenderer);
}

}  // namespace

void RegisterGridTypes() {
    ComponentTypes::Register<DebugGrid>(DebugGrid::kTypeName, &ReadDebugGrid, &CopyDebugGrid);
    // Reader and copier are written inline, as there is a single reference to carry besides the
    // enabled state. The property block is left out of both: SetRowsAndClos loads it from the
    // renderer before it changes it.
    ComponentTypes::Register<OneAreaGrid>(
        OneAreaGrid::kTypeName,
        [](OneAreaGrid& c, const Json& j, const TemplateResolver& r) {
            ReadEnabled(c, j);
            r.Read(j, "MeshRenderer", c.MeshRenderer);
        },
        [](const OneAreaGrid& s, OneAreaGrid& t, const CloneMap& map) {
            t.set_enabled(s.enabled());
            t.MeshRenderer = map.Map(s.MeshRenderer);
        });
}

}  // namespace CV::Grid
