/*
 * Registers GPUSkinningMono for object templates, with one function that reads its settings from
 * JSON and one that carries them over to a clone. The two handle settings alone, so the playback
 * state is neither read nor copied here.
 */
#include "render/skinning/SkinningTypes.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "render/skinning/GPUSkinningMono.h"

ENGINE_ENUM_NAMES(engine::render::ShadowCastingMode, {"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3});

namespace CV::GPUSkinning {

namespace {
void ReadMono(GPUSkinningMono& m, const nlohmann::json& j, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    std::string address = m.BoneTextureAddress();
    if (Read(j, "m_BoneTextureAddress", address)) m.set_BoneTextureAddress(address);
    Read(j, "BonePerVertex", m.BonePerVertex);
    Read(j, "ShadowCastingMode", m.ShadowCastingMode);
    Read(j, "Capacity", m.Capacity);
}

void CopyMono(const GPUSkinningMono& s, GPUSkinningMono& t, const engine::content::CloneMap& map) {
    t.set_BoneTextureAddress(s.BoneTextureAddress());
    t.BonePerVertex = s.BonePerVertex;
    t.ShadowCastingMode = s.ShadowCastingMode;
    t.Capacity = s.Capacity;
    // The parent goes through the clone map, so the copy gets whatever the map gives for it and
    // not simply the source's own pointer. With no live parent the target's field is left as it
    // was.
    if (GPUSkinningMono* parent = s.ParentMono.Get()) t.ParentMono = engine::ObjRef(static_cast<GPUSkinningMono*>(map.Map(parent)));
}
}  // namespace

void RegisterSkinningTypes() {
    engine::content::ComponentTypes::Register<GPUSkinningMono>(GPUSkinningMono::kTypeName, &ReadMono, &CopyMono);
}

}  // namespace CV::GPUSkinning
