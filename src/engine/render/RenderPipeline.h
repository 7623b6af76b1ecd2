#pragma once
// The render pipeline: in the frame's render phase, per enabled camera with a non-empty pixel
// rect in depth order (a base camera's overlay stack right after it), the begin-rendering
// notification, then the camera's draw list: the visible renderers and the frame's draw
// requests. Nothing is drawn; tests and the render record read the lists.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Event.h"
#include "engine/core/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEntry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class Renderer;
class RendererData;

// What a begin-rendering handler is given besides the camera.
class ScriptableRenderContext {
public:
    long long frame() const { return m_Frame; }
    // Index of the camera in the frame's render order.
    int cameraIndex() const { return m_CameraIndex; }

private:
    friend class RenderPipeline;
    long long m_Frame = 0;
    int m_CameraIndex = 0;
};

enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

// The pipeline asset of the current quality level.
class RenderPipelineAsset : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.RenderPipelineAsset")
    float renderScale() const { return m_RenderScale; }
    // A scale that is not finite or not above 0 is refused with a log line; no upper bound.
    bool set_renderScale(float scale);
    SkinWeights skinWeights() const { return m_SkinWeights; }
    void set_skinWeights(SkinWeights v) { m_SkinWeights = v; }
    bool supportsHDR() const { return m_SupportsHDR; }
    void set_supportsHDR(bool v) { m_SupportsHDR = v; }
    int msaaSampleCount() const { return m_MsaaSampleCount; }
    void set_msaaSampleCount(int v) { m_MsaaSampleCount = v; }
    // The renderer's data (its features), by built-in asset path; null when none.
    RendererData* rendererData() const;
    void set_rendererData(RendererData* data);
    // {"$type": "engine.render.RenderPipelineAsset", "m_RenderScale": 1, "m_SkinWeights": "FourBones",
    //  "m_RendererData": "Rendering/ForwardRenderer"}
    void Deserialize(const nlohmann::json& data) override;

private:
    float m_RenderScale = 1;
    SkinWeights m_SkinWeights = SkinWeights::FourBones;
    bool m_SupportsHDR = true;
    int m_MsaaSampleCount = 1;
    ObjRef<ScriptableObject> m_RendererData;
};

class RenderPipeline {
public:
    static constexpr int kMaxInstances = 1023;

    // (context, camera), per camera before its draw list is built.
    static Event<ScriptableRenderContext&, Camera*>& beginCameraRendering();

    // The asset in use: the current quality level's, else the default one.
    static RenderPipelineAsset* asset();
    // The default asset: a built-in one until another is set. Setting null goes back to it.
    static RenderPipelineAsset* defaultAsset();
    static void set_asset(RenderPipelineAsset* asset);

    // Joins the current player's render phase (once per player).
    static void EnsureInstalled();
    // One frame of rendering: what the render phase runs.
    static void Render();

    // The camera whose notification or draw list is being handled, or null.
    static Camera* currentCamera();
    // The live cameras of the last rendered frame, in render order.
    static std::vector<Camera*> renderedCameras();
    static long long lastFrame();

    // Request routing (Graphics::DrawMesh and DrawMeshInstanced).
    static void Submit(DrawEntry entry, Camera* camera);

    // Drops the frame's state (tests start clean).
    static void Reset();
};

class RenderTexture;

class Graphics {
public:
    // Makes the render texture (null: the back buffer) the active target at a mip level and,
    // for a cube, a face; for a 2D array, depthSlice picks the slice. A level the texture does
    // not have, or a slice out of range, is refused with a log line.
    static void SetRenderTarget(RenderTexture* target, int mipLevel = 0, CubemapFace face = CubemapFace::PositiveX,
                                int depthSlice = 0);
    // Copies one element (a cube face, an array slice, or 0 for a 2D texture) of level 0 into
    // another texture's element of the same size; false (logged) for other sizes, levels or
    // elements, or a source without pixels.
    static bool CopyTexture(const Texture* source, int sourceElement, int sourceMip, Texture* destination, int destinationElement,
                            int destinationMip);

    // A mesh drawn for one frame. With a camera, only that camera draws it; without one, the
    // camera whose notification is running, or every camera of the frame when called
    // outside a notification. The block is copied. Layer culling applies. A sub-mesh out of
    // range is refused with a log line.
    static bool DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera = nullptr,
                         int subMeshIndex = 0, const MaterialPropertyBlock* properties = nullptr,
                         bool castShadows = true, bool receiveShadows = true, bool useLightProbes = true);
    // count instances (1 to 1023) of the first count matrices; refused with a log line when
    // count is out of range, the array is shorter, or the sub-mesh does not exist.
    static bool DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material, const std::vector<Matrix4x4>& matrices,
                                  int count, const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0, Camera* camera = nullptr);
    static bool DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material, const std::vector<Matrix4x4>& matrices) {
        return DrawMeshInstanced(mesh, subMeshIndex, material, matrices, static_cast<int>(matrices.size()));
    }
    // The same from a shared array, kept as it is (no copy) when it holds exactly count
    // matrices: its owner must not change it while a draw holds it.
    static bool DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material,
                                  const std::shared_ptr<const std::vector<Matrix4x4>>& matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0, Camera* camera = nullptr);

private:
    static bool RecordInstanced(Mesh* mesh, int subMeshIndex, Material* material, const std::vector<Matrix4x4>& matrices, int count,
                                const std::shared_ptr<const std::vector<Matrix4x4>>* shared, const MaterialPropertyBlock* properties,
                                ShadowCastingMode castShadows, bool receiveShadows, int layer, Camera* camera);
};

}  // namespace engine::render
