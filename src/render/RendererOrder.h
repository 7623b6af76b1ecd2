#pragma once
// Sorting pushed onto the renderers the pipeline draws: one renderer's layer and order (a
// base plus an addition), a group that restacks every order below it, and a switch of a
// sprite's shadows with the component's enabled state.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/render/DrawEntry.h"
#include "engine/render/Renderer.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class RendererOrder : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.RendererOrder")
    engine::render::Renderer* Renderer();
    int SortingLayerID() const { return m_SortingLayerID; }
    void set_SortingLayerID(int value);
    int SortingOrder() const { return m_SortingOrder; }
    void set_SortingOrder(int value);
    int SortingAddOrder() const { return m_SortingAdditionOrder; }
    void set_SortingAddOrder(int value);
    void SetRendererOrder();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetRendererOrder(); }

private:
    void Changed(int& field, int value);
    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;
    int m_SortingAdditionOrder = 0;
    engine::ObjRef<engine::render::Renderer> m_Renderer;
};

class RendererOrderGroup : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.RendererOrderGroup")
    int SortingOrder() const { return m_SortingOrder; }
    void set_SortingOrder(int value);
    int SortingLayerID() const { return m_SortingLayerID; }
    void set_SortingLayerID(int value);
    // The members collected at the last enable (gone ones read as null).
    std::vector<RendererOrder*> members() const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;

private:
    int m_SortingOrder = 0;
    int m_SortingLayerID = 0;
    // Weak: members may be destroyed while the group lives.
    std::vector<engine::ObjRef<RendererOrder>> m_ChildRendererList;
};

class SpriteShadowController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.SpriteShadowController")
    engine::render::ShadowCastingMode shadowCastingMode() const { return m_ShadowCastingMode; }
    void set_shadowCastingMode(engine::render::ShadowCastingMode value);
    bool receiveShadows() const { return m_ReceiveShadows; }
    void set_receiveShadows(bool value);
    void SetDirty();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    engine::render::ShadowCastingMode m_ShadowCastingMode = engine::render::ShadowCastingMode::On;
    bool m_ReceiveShadows = true;
    engine::ObjRef<engine::render::SpriteRenderer> m_SpriteRenderer;
};

}  // namespace CV
