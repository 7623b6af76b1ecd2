#pragma once
// Tint and grey for whole branches. A CanvasColorGroup puts a hidden CanvasColorElement on
// every UI graphic below it; the element multiplies the colours of the active groups above it
// into the graphic's vertices and writes the grey flag into uv1 at each mesh rebuild. A
// SpriteRendererColorGroup swaps the world sprite renderers below it to a grey material.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Tween.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

class CanvasColorGroup : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CanvasColorGroup")

    bool isGrey() const { return m_IsGrey; }
    void set_isGrey(bool value);
    engine::Color color() const { return m_Color; }
    void set_color(const engine::Color& value);

    // Marks every live graphic of the last scan for a mesh rebuild, then sets the text colours.
    void SetDirty();
    void SetTextColor();
    void AddExcludeRenderer(engine::ui::Graphic* graphic);
    bool ContainsExcludeRenderer(const engine::ui::Graphic* graphic) const;
    void ResetExcludeRenderers() { m_ExcludeRenderers.clear(); }
    // A tween of the alpha from `from` to `to`; r, g and b stay those of the moment of the call.
    std::shared_ptr<engine::anim::Tween> DOAlpha(float from, float to, float duration);
    void ForceUpdate();
    void ClearCache() { m_lastRenderLen = 0; }

    // The scan of the late update: collects the graphics below and gives new ones an element.
    void ScanRenderers();

    const std::vector<engine::ObjRef<engine::ui::MaskableGraphic>>& renderers() const { return m_Renderers; }
    int lastRenderLen() const { return m_lastRenderLen; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::Color m_TextNormalColor = engine::Color::white;
    engine::Color m_TextGreyColor = engine::Color::white;
    std::vector<engine::ObjRef<engine::text::TextMeshUI>> m_Texts;

protected:
    void LateUpdate() override { ScanRenderers(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasColorElement;
    bool m_IsGrey = false;
    engine::Color m_Color = engine::Color::white;
    std::vector<engine::ObjRef<engine::ui::Graphic>> m_ExcludeRenderers;
    std::vector<engine::ObjRef<engine::ui::MaskableGraphic>> m_Renderers;
    int m_lastRenderLen = 0;
    // Reused by every scan.
    std::vector<engine::ui::MaskableGraphic*> m_Scan;
};

// Added by the groups, hidden and not saved with the scene.
class CanvasColorElement : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("CanvasColorElement")

    using engine::ui::IMeshModifier::ModifyMesh;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    engine::ui::MaskableGraphic* graphic();

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    void Refresh();
    // Makes every group on the object and above rescan, then goes.
    void Remove();
    engine::ObjRef<engine::ui::MaskableGraphic> m_Graphic;
    std::vector<CanvasColorGroup*> m_ColorGroups;
};

// The colours a group gives the text beside it instead of its own pair.
class CanvasColorInfo : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CanvasColorInfo")
    engine::Color NormalColor() const { return m_NormalColor; }
    void set_NormalColor(const engine::Color& c);
    engine::Color GrayColor() const { return m_GrayColor; }
    void set_GrayColor(const engine::Color& c);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    engine::Color m_NormalColor = engine::Color::white;
    engine::Color m_GrayColor = engine::Color::white;
};

class SpriteRendererColorGroup : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("SpriteRendererColorGroup")

    bool isGrey() const { return m_IsGrey; }
    void set_isGrey(bool value);
    engine::Color color() const { return m_Color; }
    void set_color(const engine::Color& value);
    engine::render::Material* normalMaterial() const { return m_NormalMaterial.Get(); }
    void set_normalMaterial(engine::render::Material* m) { m_NormalMaterial = m; }
    engine::render::Material* greyMaterial() const { return m_GreyMaterial.Get(); }
    void set_greyMaterial(engine::render::Material* m) { m_GreyMaterial = m; }

    void SetDirty();
    void Scan();
    // The enable and disable handling, also run by the scripts.
    void HandleEnable();
    void HandleDisable() { SetDirty(); }

    const std::vector<engine::ObjRef<engine::render::SpriteRenderer>>& renderers() const { return m_Renderers; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    std::vector<engine::ObjRef<engine::render::SpriteRenderer>> m_ExcludeRenderers;

protected:
    void LateUpdate() override { Scan(); }
    void OnEnable() override { HandleEnable(); }
    void OnDisable() override { HandleDisable(); }

private:
    bool ShowsGrey(const engine::render::SpriteRenderer* r) const;
    void Apply(engine::render::SpriteRenderer* r) const;
    engine::ObjRef<engine::render::Material> m_NormalMaterial;
    engine::ObjRef<engine::render::Material> m_GreyMaterial;
    bool m_IsGrey = false;
    engine::Color m_Color = engine::Color::white;
    std::vector<engine::ObjRef<engine::render::SpriteRenderer>> m_Renderers;
    std::vector<engine::render::SpriteRenderer*> m_Scan;
};
