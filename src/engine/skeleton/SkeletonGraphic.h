#pragma once
// A UI graphic that shows a 2D skeleton: it holds the data asset, builds the skeleton and its
// animation state from it, advances the state every frame and draws its rectangle while it
// has a skeleton.
#include <memory>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::skeleton {

class SkeletonGraphic : public engine::ui::MaskableGraphic {
public:
    static constexpr const char* kTypeName = "engine.skeleton.SkeletonGraphic";
    const char* GetTypeName() const override { return kTypeName; }

    SkeletonDataAsset* skeletonDataAsset() const { return m_SkeletonDataAsset.Get(); }
    // Takes effect at the next Initialize.
    void set_skeletonDataAsset(SkeletonDataAsset* asset) { m_SkeletonDataAsset = ObjRef<SkeletonDataAsset>(asset); }
    const std::string& initialSkinName() const { return m_InitialSkinName; }
    void set_initialSkinName(std::string name) { m_InitialSkinName = std::move(name); }
    const std::string& startingAnimation() const { return m_StartingAnimation; }
    void set_startingAnimation(std::string name) { m_StartingAnimation = std::move(name); }
    bool startingLoop() const { return m_StartingLoop; }
    void set_startingLoop(bool loop) { m_StartingLoop = loop; }

    // Builds the skeleton and the state from the asset (dropping the old ones when
    // overwrite is set or the asset changed), with the initial skin and the starting
    // animation on track 0. Without data the graphic shows nothing.
    void Initialize(bool overwrite);
    // Drops the asset, the skeleton and the state.
    void Clear();
    bool IsValid() const { return m_Skeleton != nullptr; }
    Skeleton* skeleton() const { return m_Skeleton.get(); }
    AnimationState* animationState() const { return m_State.get(); }

    // Rebuilds the mesh now.
    void UpdateMesh();
    int meshRebuilds() const { return m_MeshRebuilds; }

    void Deserialize(const nlohmann::json& data);

protected:
    void Update() override;
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    ObjRef<SkeletonDataAsset> m_SkeletonDataAsset;
    std::shared_ptr<const SkeletonData> m_BuiltFrom;
    std::string m_InitialSkinName;
    std::string m_StartingAnimation;
    bool m_StartingLoop = false;
    std::unique_ptr<Skeleton> m_Skeleton;
    std::unique_ptr<AnimationState> m_State;
    int m_MeshRebuilds = 0;
};

}  // namespace engine::skeleton
