// An animated volume weight: near-equal writes ignored, animation applies the stored weight.
#include "EnvironmentTestSupport.h"
#include "engine/render/Volume.h"
#include "environment/effects/VolumeModifier.h"

namespace environment_test {
namespace {

using Corvane::Volume::VolumeModifier;

class VolumeModifierTest : public EnvFixture {};

TEST_F(VolumeModifierTest, WeightReachesTheVolume) {
    GameObject* go = Make("Fx");
    auto* volume = go->AddComponent<Volume>();
    auto* mod = go->AddComponent<VolumeModifier>();
    mod->set_weight(0.5f);
    EXPECT_FLOAT_EQ(volume->weight(), 0.5f);
    volume->set_weight(0.9f);
    mod->set_weight(0.5000001f);  // approximately the same: nothing happens
    EXPECT_FLOAT_EQ(volume->weight(), 0.9f);
    EXPECT_FLOAT_EQ(mod->weight(), 0.5f);
    mod->m_Weight = 0.25f;  // what an animation writes
    mod->OnDidApplyAnimationProperties();
    EXPECT_FLOAT_EQ(volume->weight(), 0.25f);
    volume->set_weight(3);
    EXPECT_FLOAT_EQ(volume->weight(), 1);
}

TEST_F(VolumeModifierTest, WithoutAVolumeOnlyTheWeightIsKept) {
    auto* mod = Add<VolumeModifier>("Bare");
    mod->set_weight(0.7f);
    mod->OnDidApplyAnimationProperties();
    EXPECT_FLOAT_EQ(mod->weight(), 0.7f);
}

}  // namespace
}  // namespace environment_test
