#pragma once
// Hits only on opaque pixels, and empty meshes for graphics that have nothing to show yet.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

// Turns the screen point into rectangle coordinates (0, 0 bottom-left to 1, 1 top-right) and
// lets the subclass say whether its texture is opaque there.
class PixelRaycastFilter : public engine::ui::UIBehaviour, public engine::ui::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) override;
    virtual bool IsPixelRaycastValid(const engine::Vector2& point) = 0;

    engine::ui::RectTransform* rect();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    PixelRaycastFilter() = default;
    // Whether the texture's alpha at pixel position (x, y) is above zero. The bilinear taps stay
    // inside `texels` (x, y, width, height in pixels), so a neighbour in an atlas or the far side
    // of a repeating texture never bleeds in; a point outside them is no hit. A texture that
    // keeps no pixels counts as a hit, with one error per texture.
    static bool OpaqueAt(engine::render::Texture2D& texture, const engine::Rect& texels, float x, float y);

private:
    engine::ObjRef<engine::ui::RectTransform> m_Rect;
};

class ImagePixelRaycastFilter : public PixelRaycastFilter {
public:
    ENGINE_TYPE_NAME("ImagePixelRaycastFilter")
    bool IsPixelRaycastValid(const engine::Vector2& point) override;
    engine::ui::Image* image();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<engine::ui::Image> m_Image;
};

class RawImagePixelRaycastFilter : public PixelRaycastFilter {
public:
    ENGINE_TYPE_NAME("RawImagePixelRaycastFilter")
    bool IsPixelRaycastValid(const engine::Vector2& point) override;
    engine::ui::RawImage* target();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<engine::ui::RawImage> m_Target;
};

// Clears the image's mesh while it shows no sprite.
class ImageEmptyMesh : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("ImageEmptyMesh")
    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    void ModifyMesh(engine::ui::UIMesh& mesh) override;
    engine::ui::Image* image();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    bool Empty();
    engine::ObjRef<engine::ui::Image> m_Image;
};

// Clears the raw image's mesh while it has no texture.
class RawImageEmptyMesh : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("RawImageEmptyMesh")
    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    void ModifyMesh(engine::ui::UIMesh& mesh) override;
    engine::ui::RawImage* rawImage();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    bool Empty();
    engine::ObjRef<engine::ui::RawImage> m_RawImage;
};

// Clears the skeleton graphic's mesh while it has no skeleton data.
class SkeletonGraphicEmptyMesh : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("SkeletonGraphicEmptyMesh")
    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    void ModifyMesh(engine::ui::UIMesh& mesh) override;
    engine::skeleton::SkeletonGraphic* skeletonGraphic();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    bool Empty();
    engine::ObjRef<engine::skeleton::SkeletonGraphic> m_SkeletonGraphic;
};
