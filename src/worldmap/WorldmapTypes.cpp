// Template readers for the world map's scene components.
#include <string>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/grid/GridComponents.h"
#include "worldmap/landmap/AOIController.h"
#include "worldmap/landmap/MapController.h"
#include "worldmap/landmap/MapInteractableController.h"
#include "worldmap/landmap/MapNamePlates.h"
#include "worldmap/outline/Outline.h"

namespace CV {

namespace {
using engine::content::CloneMap;
using engine::content::ComponentTypes;
using engine::content::TemplateResolver;
using Json = nlohmann::json;
namespace serialized = engine::serialized;
using namespace CV::LandMap;

using engine::content::ReadEnabled;

using engine::content::MapRefs;
using engine::content::ReadRefs;

// Fills a controller from one template object. CopyMapController below must carry the same fields:
// one left out of this reader keeps whatever value the component had before loading, and one left
// out of the copier does not reach a clone. The key strings are the template data's spelling, so
// renaming a member must leave its key as it stands.
void ReadMapController(MapController& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    serialized::Read(j, "MapTileRange", c.MapTileRange);
    // References to other objects go through the resolver, while plain values such as the tile
    // range use serialized::Read, which is given no resolver.
    r.Read(j, "m_InteractbleControler", c.m_InteractbleControler);
    serialized::Read(j, "m_MapDataAddress", c.m_MapDataAddress);
    r.Read(j, "m_MapMesh", c.m_MapMesh);
    r.Read(j, "m_ContentRoot", c.m_ContentRoot);
    r.Read(j, "m_TileSpriteRoot", c.m_TileSpriteRoot);
    r.Read(j, "m_NameRoot", c.m_NameRoot);
    r.Read(j, "m_SkyEffectRoot", c.m_SkyEffectRoot);
    serialized::Read(j, "m_isInvokeCameraMoveEvent", c.m_isInvokeCameraMoveEvent);
    r.Read(j, "m_camera", c.m_camera);
}

// Carries the enabled flag and the fields ReadMapController fills from a source to its clone. The
// controller's events, such as InitedCallback and OnViewportChanged, are not touched here, so this
// step does not hand the source's subscribers to the clone.
void CopyMapController(const MapController& s, MapController& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.MapTileRange = s.MapTileRange;
    // Mapped, not assigned: a plain assignment would give the clone the very reference the source
    // holds, and two controllers would then share one interactable controller. The mesh, the root
    // nodes and the camera below go through the map for the same reason.
    t.m_InteractbleControler = map.Map(s.m_InteractbleControler);
    t.m_MapDataAddress = s.m_MapDataAddress;
    t.m_MapMesh = map.Map(s.m_MapMesh);
    t.m_ContentRoot = map.Map(s.m_ContentRoot);
    t.m_TileSpriteRoot = map.Map(s.m_TileSpriteRoot);
    t.m_NameRoot = map.Map(s.m_NameRoot);
    t.m_SkyEffectRoot = map.Map(s.m_SkyEffectRoot);
    t.m_isInvokeCameraMoveEvent = s.m_isInvokeCameraMoveEvent;
    t.m_camera = map.Map(s.m_camera);
}

// The fields here are plain numbers and ranges with nothing to resolve, so the resolver stays
// unnamed. It is still in the signature because Register is handed readers of this one shape.
void ReadInteractable(MapInteractableController& c, const Json& j, const TemplateResolver&) {
    ReadEnabled(c, j);
    serialized::Read(j, "m_ScrollSensitivity", c.m_ScrollSensitivity);
    serialized::Read(j, "m_DragSensitivity", c.m_DragSensitivity);
    serialized::Read(j, "m_PinchSensityvity", c.m_PinchSensityvity);
    serialized::Read(j, "m_AttenuateSensityvity", c.m_AttenuateSensityvity);
    serialized::Read(j, "m_CameraZoomRange", c.m_CameraZoomRange);
    serialized::Read(j, "m_DefaultCameraZoom", c.m_DefaultCameraZoom);
    serialized::Read(j, "m_CameraFOV", c.m_CameraFOV);
}

// The clone map is unused for the same reason. A reference field added to this component would
// need r.Read in the reader and map.Map here.
void CopyInteractable(const MapInteractableController& s, MapInteractableController& t, const CloneMap&) {
    t.set_enabled(s.enabled());
    t.m_ScrollSensitivity = s.m_ScrollSensitivity;
    t.m_DragSensitivity = s.m_DragSensitivity;
    t.m_PinchSensityvity = s.m_PinchSensityvity;
    t.m_AttenuateSensityvity = s.m_AttenuateSensityvity;
    t.m_CameraZoomRange = s.m_CameraZoomRange;
    t.m_DefaultCameraZoom = s.m_DefaultCameraZoom;
    t.m_CameraFOV = s.m_CameraFOV;
}

// Mixes one background reference, a list of text references and plain padding values, so it uses a
// different read call for each of the three kinds.
void ReadBgByTexts(MapAutoAdpativeBgByTexts& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    r.Read(j, "m_adaptiveBg", c.m_adaptiveBg);
    ReadRefs(j, "m_referenceTexts", r, c.m_referenceTexts);
    serialized::Read(j, "m_paddingTop", c.m_paddingTop);
    serialized::Read(j, "m_paddingBottom", c.m_paddingBottom);
    serialized::Read(j, "m_paddingLeft", c.m_paddingLeft);
    serialized::Read(j, "m_paddingRight", c.m_paddingRight);
    serialized::Read(j, "m_adaptVertical", c.m_adaptVertical);
    serialized::Read(j, "m_adaptHorizontal", c.m_adaptHorizontal);
}

void CopyBgByTexts(const MapAutoAdpativeBgByTexts& s, MapAutoAdpativeBgByTexts& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_adaptiveBg = map.Map(s.m_adaptiveBg);
    // MapRefs maps the list entry by entry and the result replaces the target's whole list, so
    // entries the target held before are dropped, not merged.
    t.m_referenceTexts = MapRefs(s.m_referenceTexts, map);
    t.m_paddingTop = s.m_paddingTop;
    t.m_paddingBottom = s.m_paddingBottom;
    t.m_paddingLeft = s.m_paddingLeft;
    t.m_paddingRight = s.m_paddingRight;
    t.m_adaptVertical = s.m_adaptVertical;
    t.m_adaptHorizontal = s.m_adaptHorizontal;
}

// Reads the widget's anchor type with a range check and the remaining fields as they come. A bad
// type does not stop the read: the offsets and stretch settings after it are still filled.
void ReadWidget(MapAutoAdpativeWidget& c, const Json& j, const TemplateResolver&) {
    ReadEnabled(c, j);
    // Starts from the component's current type and reads into an int, because the number in the
    // template may match no enumerator and must be checked before it becomes one.
    int type = static_cast<int>(c.m_type);
    if (serialized::Read(j, "m_type", type)) {
        // Accepts LeftTop through RightBottom, both ends included. A number outside that span is
        // reported with its raw JSON value, and m_type keeps what it had. The test compares
        // numbers, so an enumerator added before LeftTop or after RightBottom would be rejected
        // until these bounds move with it. Indexing j here relies on the successful read above,
        // since a const JSON object must not be indexed with a missing key.
        if (type >= static_cast<int>(WidgetAdpativeType::LeftTop) && type <= static_cast<int>(WidgetAdpativeType::RightBottom))
            c.m_type = static_cast<WidgetAdpativeType>(type);
        else
            serialized::ReportMismatch("m_type", j["m_type"]);
    }
    serialized::Read(j, "m_horizontalOffset", c.m_horizontalOffset);
    serialized::Read(j, "m_verticalOffset", c.m_verticalOffset);
    serialized::Read(j, "m_stretchVertical", c.m_stretchVertical);
    serialized::Read(j, "m_stretchHorizontal", c.m_stretchHorizontal);
    serialized::Read(j, "m_strechMultiplier", c.m_strechMultiplier);
}

void CopyWidget(const MapAutoAdpativeWidget& s, MapAutoAdpativeWidget& t, const CloneMap&) {
    t.set_enabled(s.enabled());
    t.m_type = s.m_type;
    t.m_horizontalOffset = s.m_horizontalOffset;
    t.m_verticalOffset = s.m_verticalOffset;
    t.m_stretchVertical = s.m_stretchVertical;
    t.m_stretchHorizontal = s.m_stretchHorizontal;
    t.m_strechMultiplier = s.m_strechMultiplier;
}

// Takes six references, two each for backgrounds, icons and texts, followed by four plain layout
// numbers.
void ReadBothName(MapBothNameAutoAdaptive& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    r.Read(j, "m_BgRenderer", c.m_BgRenderer);
    r.Read(j, "m_AutoBgRenderer", c.m_AutoBgRenderer);
    r.Read(j, "m_TopIconRenderer", c.m_TopIconRenderer);
    r.Read(j, "m_BottomIconRenderer", c.m_BottomIconRenderer);
    r.Read(j, "m_TopText", c.m_TopText);
    r.Read(j, "m_BottomText", c.m_BottomText);
    serialized::Read(j, "m_BgOffsetWidth", c.m_BgOffsetWidth);
    serialized::Read(j, "m_AutoBgOffsetWidth", c.m_AutoBgOffsetWidth);
    serialized::Read(j, "m_Interval", c.m_Interval);
    serialized::Read(j, "m_MinWidth", c.m_MinWidth);
}

// Each of the six references is mapped separately, so a top and bottom pair on the source becomes
// the matching pair on the clone.
void CopyBothName(const MapBothNameAutoAdaptive& s, MapBothNameAutoAdaptive& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_BgRenderer = map.Map(s.m_BgRenderer);
    t.m_AutoBgRenderer = map.Map(s.m_AutoBgRenderer);
    t.m_TopIconRenderer = map.Map(s.m_TopIconRenderer);
    t.m_BottomIconRenderer = map.Map(s.m_BottomIconRenderer);
    t.m_TopText = map.Map(s.m_TopText);
    t.m_BottomText = map.Map(s.m_BottomText);
    t.m_BgOffsetWidth = s.m_BgOffsetWidth;
    t.m_AutoBgOffsetWidth = s.m_AutoBgOffsetWidth;
    t.m_Interval = s.m_Interval;
    t.m_MinWidth = s.m_MinWidth;
}

void ReadIconGroup(MapNameIconGroup& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    serialized::Read(j, "m_IsToTheLeft", c.m_IsToTheLeft);
    // The whole list is read apart from m_LeftFirstRenderer, which has its own key. This reader
    // does not check that the single renderer is also in the list.
    ReadRefs(j, "m_RendererList", r, c.m_RendererList);
    r.Read(j, "m_LeftFirstRenderer", c.m_LeftFirstRenderer);
    r.Read(j, "m_Text", c.m_Text);
    serialized::Read(j, "m_Interval", c.m_Interval);
}

void CopyIconGroup(const MapNameIconGroup& s, MapNameIconGroup& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.m_IsToTheLeft = s.m_IsToTheLeft;
    t.m_RendererList = MapRefs(s.m_RendererList, map);
    t.m_LeftFirstRenderer = map.Map(s.m_LeftFirstRenderer);
    t.m_Text = map.Map(s.m_Text);
    t.m_Interval = s.m_Interval;
}

// The keys text, rendererBg and rendererIcon carry no m_ prefix, unlike the others. They have to
// stay that way to match the template.
void ReadNameAdaptive(MapNameAutoAdaptive& c, const Json& j, const TemplateResolver& r) {
    ReadEnabled(c, j);
    r.Read(j, "text", c.text);
    r.Read(j, "rendererBg", c.rendererBg);
    r.Read(j, "rendererIcon", c.rendererIcon);
    serialized::Read(j, "m_BgIncreaseWidth", c.m_BgIncreaseWidth);
    serialized::Read(j, "m_Interval", c.m_Interval);
    serialized::Read(j, "m_TextOffsetX", c.m_TextOffsetX);
    serialized::Read(j, "m_TextOffsetZ", c.m_TextOffsetZ);
    serialized::Read(j, "m_ElementOffset", c.m_ElementOffset);
    serialized::Read(j, "m_RightBottomIconMargin", c.m_RightBottomIconMargin);
    r.Read(j, "m_RigthBottomNode", c.m_RigthBottomNode);
    serialized::Read(j, "m_adaptVertical", c.m_adaptVertical);
}

// The four references, m_RigthBottomNode among them, are mapped, and the remaining fields are
// plain values for which assignment is enough.
void CopyNameAdaptive(const MapNameAutoAdaptive& s, MapNameAutoAdaptive& t, const CloneMap& map) {
    t.set_enabled(s.enabled());
    t.text = map.Map(s.text);
    t.rendererBg = map.Map(s.rendererBg);
    t.rendererIcon = map.Map(s.rendererIcon);
    t.m_BgIncreaseWidth = s.m_BgIncreaseWidth;
    t.m_Interval = s.m_Interval;
    t.m_TextOffsetX = s.m_TextOffsetX;
    t.m_TextOffsetZ = s.m_TextOffsetZ;
    t.m_ElementOffset = s.m_ElementOffset;
    t.m_RightBottomIconMargin = s.m_RightBottomIconMargin;
    t.m_RigthBottomNode = map.Map(s.m_RigthBottomNode);
    t.m_adaptVertical = s.m_adaptVertical;
}
}  // namespace

// Pairs each component's type name with a reader and a copier, which between them cover loading
// from a template and cloning. The grid and outline types are registered by their own functions,
// and the rest are listed here. A component added to the map needs an entry in one of these places
// before a template can name it.
void RegisterWorldmapTypes() {
    Grid::RegisterGridTypes();
    LandMap::RegisterOutlineTypes();
    ComponentTypes::Register<MapController>(MapController::kTypeName, &ReadMapController, &CopyMapController);
    ComponentTypes::Register<MapInteractableController>(MapInteractableController::kTypeName, &ReadInteractable,
                                                        &CopyInteractable);
    // AOIViewport has a single field, so its reader and copier are written in place. The lambdas
    // capture nothing and work purely from their arguments, like the named functions above.
    ComponentTypes::Register<AOIViewport>(
        AOIViewport::kTypeName,
        [](AOIViewport& c, const Json& j, const TemplateResolver& r) {
            ReadEnabled(c, j);
            r.Read(j, "m_Map", c.m_Map);
        },
        [](const AOIViewport& s, AOIViewport& t, const CloneMap& map) {
            t.set_enabled(s.enabled());
            // Without the mapping a cloned viewport would go on pointing at the source's map.
            t.m_Map = map.Map(s.m_Map);
        });
    ComponentTypes::Register<MapAutoAdpativeBgByTexts>(MapAutoAdpativeBgByTexts::kTypeName, &ReadBgByTexts, &CopyBgByTexts);
    ComponentTypes::Register<MapAutoAdpativeWidget>(MapAutoAdpativeWidget::kTypeName, &ReadWidget, &CopyWidget);
    ComponentTypes::Register<MapBothNameAutoAdaptive>(MapBothNameAutoAdaptive::kTypeName, &ReadBothName, &CopyBothName);
    ComponentTypes::Register<MapNameIconGroup>(MapNameIconGroup::kTypeName, &ReadIconGroup, &CopyIconGroup);
    ComponentTypes::Register<MapNameAutoAdaptive>(MapNameAutoAdaptive::kTypeName, &ReadNameAdaptive, &CopyNameAdaptive);
    // Finds its renderer on its own object when it wakes.
    ComponentTypes::Register<MapPlayerAlpha>(
        MapPlayerAlpha::kTypeName, [](MapPlayerAlpha& c, const Json& j, const TemplateResolver&) { ReadEnabled(c, j); },
        [](const MapPlayerAlpha& s, MapPlayerAlpha& t, const CloneMap&) { t.set_enabled(s.enabled()); });
    // Both fields are references, so each is resolved on reading and mapped on copying; no plain
    // value is carried besides the enabled flag.
    ComponentTypes::Register<MapSignatureScroll>(
        MapSignatureScroll::kTypeName,
        [](MapSignatureScroll& c, const Json& j, const TemplateResolver& r) {
            ReadEnabled(c, j);
            r.Read(j, "m_signature", c.m_signature);
            r.Read(j, "m_txtSignature", c.m_txtSignature);
        },
        [](const MapSignatureScroll& s, MapSignatureScroll& t, const CloneMap& map) {
            t.set_enabled(s.enabled());
            t.m_signature = map.Map(s.m_signature);
            t.m_txtSignature = map.Map(s.m_txtSignature);
        });
}

}  // namespace CV
