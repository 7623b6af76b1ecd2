// Bone texture assets, the skinning manager's caches and packages, and the model component's
// playback.
#include <gtest/gtest.h>

#include <any>
#include <map>

#include "engine/core/Messages.h"
#include "render/WorldRenderSupport.h"
#include "render/skinning/BoneTextureReader.h"
#include "render/skinning/GPUSkinningManager.h"
#include "render/skinning/GPUSkinningMono.h"
#include "render/skinning/SkinningHash.h"
#include "support/BoneTextureWriter.h"

namespace world_render_test {
namespace {

using namespace CV::GPUSkinning;
using testing_support::BoneTextureWriter;

// The span doesn't own its bytes. A temporary string may be passed only when the span is used up
// within the same expression, as the calls below do.
std::span<const std::byte> View(const std::string& s) { return {reinterpret_cast<const std::byte*>(s.data()), s.size()}; }

// By default a looping clip of 10 frames at 10 fps. One frame then lasts 0.1 s and the last frame
// is number 9, which the playback tests rely on. The index is where the clip's frames begin in the
// bone texture.
BoneTextureWriter::Clip MakeClip(const std::string& name, int frames = 10, int fps = 10, int wrap = 2, int index = 0) {
    BoneTextureWriter::Clip c;
    c.name = name;
    c.totalFrame = frames;
    c.fps = fps;
    c.wrapMode = wrap;
    c.animationIndex = index;
    return c;
}

// ---- the asset

TEST(BoneTextureReaderTest, ReadsClipsSortedByHashWithRootMotionEventsAndExtraBones) {
    BoneTextureWriter w;
    w.clips.push_back(MakeClip("run", 3, 30, 2, 10));
    w.clips.back().rootMotion = true;
    // Three frames of six floats: a velocity, then an angular velocity. Frame 1 therefore starts
    // at 7, and the angular part of frame 2 is 16 to 18.
    w.clips.back().rootMotionFloats = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    w.clips.back().events.push_back({0.5f, 7, 1.5f, "s", "o", "OnStep"});
    w.clips.push_back(MakeClip("idle"));
    w.clips.push_back(MakeClip("attack"));
    w.extraBones = {"Weapon"};
    const auto asset = BoneTextureReader::Read(View(w.Bytes()), "hero");
    ASSERT_TRUE(asset);
    const auto& clips = asset->Info.AnimationInfos;
    ASSERT_EQ(clips.size(), 3u);
    // Strictly rising hashes keep the table searchable by hash and also rule out duplicates.
    for (std::size_t i = 1; i < clips.size(); ++i) EXPECT_LT(clips[i - 1].NameHash, clips[i].NameHash);
    // The position of a clip follows from its hash and not from the order of writing, so it is
    // looked up by name.
    auto run = std::find_if(clips.begin(), clips.end(), [](const auto& c) { return c.Name == "run"; });
    ASSERT_NE(run, clips.end());
    EXPECT_EQ(run->NameHash, StringHash("run"));
    EXPECT_EQ(run->AnimationIndex, 10);
    ASSERT_EQ(run->Velocitys.size(), 3u);
    EXPECT_EQ(run->Velocitys[1], engine::Vector3(7, 8, 9));
    EXPECT_EQ(run->AngularVelocitys[2], engine::Vector3(16, 17, 18));
    ASSERT_TRUE(run->Events);
    EXPECT_EQ((*run->Events)[0].function, "OnStep");
    EXPECT_EQ((*run->Events)[0].intParameter, 7);
    ASSERT_TRUE(asset->Info.ExBoneInfo);
    EXPECT_EQ(asset->Info.ExBoneInfo->extraBones[0], "Weapon");
    EXPECT_EQ(asset->Texture.TextureSize, 4);
    // The texture is 4 x 4 texels of 8 bytes, 128 in all.
    EXPECT_EQ(asset->Texture.Texels.size(), 4u * 4 * 8);
    // The hash is fixed: FNV-1a of the UTF-8 bytes as a signed int.
    EXPECT_EQ(StringHash(""), static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(StringHash("a"), static_cast<std::int32_t>(0xE40C292Cu));
}

TEST(BoneTextureReaderTest, PlainClipRecordHasTheMinimalSize) {
    std::string record;
    BoneTextureWriter::ClipBytes(record, MakeClip("walk"));
    // The name takes one length byte and four letters. Three ints, a flag byte and two more ints
    // follow, which makes 26 bytes.
    EXPECT_EQ(record.size(), 1 + 4 + 4 + 4 + 4 + 1 + 4 + 4u);
}

TEST(BoneTextureReaderTest, EveryPrefixIsRefused) {
    BoneTextureWriter w;
    w.clips.push_back(MakeClip("run"));
    // The asset includes an event, root motion for 4 frames (24 floats) and an extra bone, so the
    // cuts below also fall inside the optional sections.
    w.clips.back().events.push_back({0.1f, 1, 2, "a", "b", "Hit"});
    w.clips.push_back(MakeClip("idle", 4, 10, 2, 10));
    w.clips.back().rootMotion = true;
    w.clips.back().rootMotionFloats.assign(24, 0.5f);
    w.extraBones = {"Hand"};
    const std::string bytes = w.Bytes();
    // The whole asset has to be readable first, or the refusals below would prove nothing.
    ASSERT_TRUE(BoneTextureReader::Read(View(bytes), "whole"));
    testing_support::LogCapture log;
    // Each length from 0 up to one byte short is tried, so a missing bounds check in any section
    // would show up here.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(BoneTextureReader::Read(View(bytes.substr(0, n)), "cut")) << n;
    EXPECT_TRUE(log.Contains("bone texture asset cut is unreadable"));
}

TEST(BoneTextureReaderTest, BadCountsAndSizesAreRefused) {
    using Int = BoneTextureWriter;
    // Each case pairs damaged bytes with a piece of the reason that must be logged, so a refusal
    // for some other cause doesn't pass.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Builds what follows the clip list: no extra bones, the block's width and height, the texture
    // size and the byte count. No texel bytes follow.
    auto tail = [](std::int32_t bw, std::int32_t bh, std::int32_t size, std::int32_t count) {
        std::string s;
        s.push_back(0);  // no extra bones
        Int::Int(s, bw), Int::Int(s, bh), Int::Int(s, size), Int::Int(s, count);
        return s;
    };
    std::string negative, huge, longVarint, negativeFrames, negativeExtra;
    Int::Int(negative, -1);
    // A count this large must be refused by comparing it with the bytes left, before room is
    // reserved for it.
    Int::Int(huge, 0x7FFFFFFF);
    Int::Int(longVarint, 1);
    // After a clip count of 1 comes the length of the name. Five bytes with the continuation bit
    // set need a sixth, one more than a 32-bit value can take.
    longVarint += std::string("\x80\x80\x80\x80\x80\x01", 6);
    // One clip named x with index 0, -5 frames and 10 fps. The flag byte turns root motion on,
    // which is where the negative frame count would be used as a size.
    Int::Int(negativeFrames, 1);
    Int::String(negativeFrames, "x");
    Int::Int(negativeFrames, 0), Int::Int(negativeFrames, -5), Int::Int(negativeFrames, 10);
    negativeFrames.push_back(1);
    Int::Int(negativeFrames, 2);
    // No clips, the flag that announces extra bones, then a count of -2.
    Int::Int(negativeExtra, 0);
    negativeExtra.push_back(1);
    Int::Int(negativeExtra, -2);
    std::string empty;
    Int::Int(empty, 0);
    // Room for the records the counts promise, so the field itself is what fails.
    longVarint += std::string(32, '\0');
    negativeFrames += std::string(32, '\0');
    // The sizes follow from size x size x 8 bytes. Size 4 needs 128, so 127 is a mismatch and 128
    // with no bytes behind it runs past the end. Size 16384 is the largest accepted and needs
    // 2147483648, one more than a signed 32-bit int holds, so the product must be computed in a
    // wider type. A block 5 wide doesn't fit a texture 4 wide.
    const Case cases[] = {
        {"negative clip count", negative, "negative clip count"},
        {"clip count beyond the bytes", huge, "exceeds the asset"},
        {"six-byte varint", longVarint, "longer than five bytes"},
        {"negative root-motion frames", negativeFrames, "negative frame count"},
        {"negative extra bones", negativeExtra, "negative extra bone count"},
        {"texture size 0", empty + tail(1, 1, 0, 0), "texture size 0"},
        {"texture size too large", empty + tail(1, 1, 16385, 0), "texture size 16385"},
        {"block wider than the texture", empty + tail(5, 1, 4, 128), "block 5 x 1"},
        {"block of zero height", empty + tail(1, 0, 4, 128), "block 1 x 0"},
        {"byte count mismatch", empty + tail(1, 1, 4, 127), "is not 128"},
        {"byte count beyond the bytes", empty + tail(1, 1, 4, 128), "bytes needed"},
        {"largest size overflows 32 bits", empty + tail(1, 1, 16384, 0), "is not 2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an earlier message from satisfying a later check.
        testing_support::LogCapture log;
        EXPECT_FALSE(BoneTextureReader::Read(View(c.bytes), "bad/asset"));
        EXPECT_TRUE(log.Contains("bad/asset")) << "names the address";
        EXPECT_TRUE(log.Contains(c.reason));
    }
    BoneTextureWriter w;
    const auto none = BoneTextureReader::Read(View(w.Bytes()), "empty");
    ASSERT_TRUE(none) << "no clips and no extra bones is a valid asset";
    EXPECT_TRUE(none->Info.AnimationInfos.empty());
    // Without extra bones the optional is empty, which differs from holding an empty list.
    EXPECT_FALSE(none->Info.ExBoneInfo);
}

// ---- manager and models

class GPUSkinningTest : public WorldFixture {
protected:
    GPUSkinningTest() {
        // The manager is a singleton, so caches and counts from an earlier test have to go before
        // this one starts.
        GPUSkinningManager::ResetInstance();
        // Serves bone textures from the assets map and counts each request, including those for
        // unknown addresses, which get nullopt. The function captures the fixture.
        GPUSkinningManager::SetBoneTextureSource([this](const std::string& address) -> std::optional<std::string> {
            ++loads[address];
            auto it = assets.find(address);
            if (it == assets.end()) return std::nullopt;
            return it->second;
        });
        RenderPipeline::EnsureInstalled();
        material = Own(Object::Create<Material>(std::string("Skinning")));
        material->set_name("SkinMat");
    }
    ~GPUSkinningTest() override {
        // The source refers to this fixture and must be removed before the maps it reads are gone.
        GPUSkinningManager::SetBoneTextureSource(nullptr);
        GPUSkinningManager::ResetInstance();
    }

    GPUSkinningManager& manager() { return GPUSkinningManager::Instance(); }

    // Four vertices weighted to two bones.
    Mesh* MakeMesh(int subMeshes = 1) {
        Mesh* mesh = Own(Object::Create<Mesh>(std::string("BodyMesh")));
        mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->set_subMeshCount(subMeshes);
        for (int s = 0; s < subMeshes; ++s) mesh->SetTriangles({0, 1, 2}, s);
        BoneWeight w;
        // The weights are deliberately not sorted by size, which shows whether the set-up takes
        // them in stored order. They sum to 1.
        w.weight0 = 0.3f, w.weight1 = 0.1f, w.weight2 = 0.4f, w.weight3 = 0.2f;
        w.boneIndex0 = 0, w.boneIndex1 = 1, w.boneIndex2 = 1, w.boneIndex3 = 0;
        mesh->set_boneWeights({w, w, w, w});
        mesh->set_bindposes({Matrix4x4::identity, Matrix4x4::identity});
        return mesh;
    }

    // A model root with one skinned part "Body" and two bones.
    GPUSkinningMono* MakeModel(const std::string& address, const Vector3& position = {0, 0, 10}, Mesh* mesh = nullptr) {
        // Set-up waits for the first step, so a test can still change the returned component,
        // rename parts or add some before stepping.
        GameObject* root = Track(GameObject::Create("Model"));
        root->transform()->set_position(position);
        GameObject* hip = GameObject::Create("Hip");
        hip->transform()->SetParent(root->transform(), false);
        GameObject* leg = GameObject::Create("Leg");
        leg->transform()->SetParent(hip->transform(), false);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
        // The default mesh is new for each model, but the part is called Body in all of them,
        // which makes the models share one vertex cache.
        skinned->set_sharedMesh(mesh ? mesh : MakeMesh());
        skinned->set_bones({hip->transform(), leg->transform()});
        skinned->set_sharedMaterial(material);
        auto* mono = root->AddComponent<GPUSkinningMono>();
        mono->set_BoneTextureAddress(address);
        return mono;
    }

    // The asset is stored as bytes and read when a model or a test first loads it, so it must be
    // added before that.
    void AddAsset(const std::string& address, std::vector<BoneTextureWriter::Clip> clips) {
        BoneTextureWriter w;
        w.clips = std::move(clips);
        assets[address] = w.Bytes();
    }

    static std::vector<const DrawEntry*> Instanced(const Camera* c) {
        std::vector<const DrawEntry*> out;
        // The pointers lead into the camera's own draw list, so they are meant for use before the
        // next step replaces it.
        for (const DrawEntry& e : c->drawList())
            if (e.kind == DrawEntry::Kind::DrawMeshInstanced) out.push_back(&e);
        return out;
    }

    std::map<std::string, std::string> assets;
    std::map<std::string, int> loads;
    Material* material = nullptr;
};

TEST_F(GPUSkinningTest, LoadCountsAndReusesParsedAssets) {
    AddAsset("hero", {MakeClip("idle")});
    manager().LoadBoneTexture("");
    EXPECT_TRUE(loads.empty()) << "an empty address does nothing";
    manager().LoadBoneTexture("hero");
    manager().LoadBoneTexture("hero");
    EXPECT_EQ(loads["hero"], 1);
    EXPECT_EQ(manager().BoneTextureRefCount("hero"), 2);
    Texture2D* texture = manager().AnimationTextures().at("hero").BoneTexture.Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format(), TextureFormat::RGBAHalf);
    EXPECT_EQ(texture->filterMode(), FilterMode::Point);
    manager().UnloadBoneTexture("hero");
    manager().UnloadBoneTexture("hero");
    // An unload for an address that was not loaded has no effect, and the count doesn't drop below
    // 0.
    manager().UnloadBoneTexture("never");
    EXPECT_EQ(manager().BoneTextureRefCount("hero"), 0);
    // The replaced bytes couldn't be parsed, so the load that follows succeeds only because the
    // parsed clip table is kept after the count reached 0.
    assets["hero"] = "not parsed again";
    manager().LoadBoneTexture("hero");
    EXPECT_EQ(loads["hero"], 2) << "the bytes are read again";
    EXPECT_EQ(manager().BoneTextureRefCount("hero"), 1);
    EXPECT_EQ(manager().AnimationTextures().at("hero").BoneTexture.Get(), texture) << "clip table and texture stay cached";
}

TEST_F(GPUSkinningTest, UnreadableAssetIsNeitherCachedNorCountedAndTheModelSaysNotFound) {
    // Four bytes are far too few for an asset, so parsing must fail.
    assets["broken"] = std::string("\x05\x00\x00\x00", 4);
    testing_support::LogCapture log;
    GPUSkinningMono* mono = MakeModel("broken");
    Step();
    // A failed load leaves no reference behind, so there is nothing for the model to release
    // later.
    EXPECT_EQ(manager().BoneTextureRefCount("broken"), 0);
    EXPECT_EQ(manager().FindRTInfo("broken"), nullptr);
    EXPECT_TRUE(log.Contains("bone texture asset broken is unreadable"));
    EXPECT_TRUE(log.Contains("Not Found GPUSkinning Animation By: broken"));
    EXPECT_FALSE(mono->GetComponentInChildren<SkinnedMeshRenderer>(true)->enabled()) << "its renderers are off";
    EXPECT_TRUE(Instanced(camera).empty());
}

TEST_F(GPUSkinningTest, EmptyAddressEndsTheSetUp) {
    // The capture is opened before the model exists, so that nothing logged on the way is missed.
    testing_support::LogCapture log;
    MakeModel("");
    Step();
    EXPECT_TRUE(log.Contains("GPUSkinningMono BoneTextureAddress Is Empty At: Model !"));
}

TEST_F(GPUSkinningTest, SetUpRewritesTheMeshAndPlaysClipZero) {
    AddAsset("hero", {MakeClip("idle", 10, 10, 2, 5), MakeClip("run", 10, 10, 2, 20)});
    Mesh* mesh = MakeMesh();
    GPUSkinningMono* mono = MakeModel("hero", {0, 0, 10}, mesh);
    // Limiting the bones to two has to happen before the step, since set-up writes the weights
    // into the mesh then.
    mono->BonePerVertex = 2;
    Step();
    EXPECT_EQ(mono->CurAniIndex(), 0);
    EXPECT_EQ(mono->PreAniIndex(), 0) << "the index before set-up";
    const std::vector<Color> colors = mesh->colors();
    ASSERT_EQ(colors.size(), 4u);
    // The first two stored weights, 0.3 and 0.1, are kept and rescaled to sum to 1: 0.3 / 0.4 =
    // 0.75 and 0.1 / 0.4 = 0.25. The larger 0.4 in third place is not preferred. Unused slots are
    // marked with -0.1.
    EXPECT_NEAR(colors[0].r, 0.75f, 1e-6f);
    EXPECT_NEAR(colors[0].g, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(colors[0].b, -0.1f);
    EXPECT_FLOAT_EQ(colors[0].a, -0.1f);
    // All four bone indices are kept, in the order of the weights, even though two of the weights
    // are unused.
    EXPECT_EQ(mesh->GetUVs(2)[0], Vector4(0, 1, 1, 0));
    EXPECT_GE(mesh->uploadCount(), 1);
    EXPECT_TRUE(mesh->isReadable());

    const auto draws = Instanced(camera);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->instanceCount, 1);
    EXPECT_TRUE(draws[0]->material->enableInstancing());
    EXPECT_TRUE(draws[0]->material->IsKeywordEnabled("INSTANCING_ON"));
    EXPECT_FALSE(draws[0]->material->IsKeywordEnabled("USE_COMPUTE_BUFFER"));
    EXPECT_EQ(draws[0]->material->GetInt(Shader::PropertyToID("_boneTextureBlockWidth")), 4);
    const auto& clips = *mono->AnimationInfos();
    // Which clip is number 0 depends on the name hashes, so its base frame is read from the table
    // and not assumed to be 5 or 20.
    const float base = static_cast<float>(clips[0].AnimationIndex);
    const auto& frames = draws[0]->block->GetFloatArray(Shader::PropertyToID("frameIndex"));
    // The arrays have the full package size of 200 although one instance is drawn; instanceCount
    // limits what is used.
    ASSERT_EQ(frames.size(), 200u) << "whole arrays";
    // One step of 1/60 s at 10 fps advances the clip by about 0.167 frames, added to the clip's
    // first frame in the texture.
    EXPECT_NEAR(frames[0], base + 1.0f / 60 * 10, 1e-4f);
    const auto& pre = draws[0]->block->GetFloatArray(Shader::PropertyToID("preFrameIndex"));
    EXPECT_NEAR(pre[0], base + 1.0f / 60 * 10, 1e-4f) << "clip 0's base frame plus the current frame";
    // A progress of 1 means that the blend from the previous clip is complete, so the first clip
    // appears without a fade.
    EXPECT_FLOAT_EQ(draws[0]->block->GetFloatArray(Shader::PropertyToID("transitionProgress"))[0], 1);
    EXPECT_EQ((*draws[0]->instances)[0], mono->transform()->localToWorldMatrix());
}

TEST_F(GPUSkinningTest, BonesAbsentFromTheMergedListGetIndexMinusOne) {
    AddAsset("hero", {MakeClip("idle")});
    GPUSkinningMono* model = MakeModel("hero");
    // A second part with two bones (the merged list has three): Hip and one that is gone.
    GameObject* extra = GameObject::Create("Extra");
    extra->transform()->SetParent(model->transform(), false);
    GameObject* lost = GameObject::Create("Lost");
    auto* part = extra->AddComponent<SkinnedMeshRenderer>();
    Mesh* mesh = MakeMesh();
    BoneWeight w;
    // The first index points to the second bone, which is about to be destroyed, and the second
    // index points to Hip.
    w.weight0 = 1, w.boneIndex0 = 1, w.boneIndex1 = 0;
    mesh->set_boneWeights({w, w, w, w});
    part->set_sharedMesh(mesh);
    part->set_bones({model->transform()->Find("Hip"), lost->transform()});
    part->set_sharedMaterial(material);
    // The bone must be gone before the step, because that is when set-up matches the part's bones
    // with the merged list.
    Object::DestroyImmediate(lost);
    Step();
    // The missing bone yields -1, while Hip keeps its position 0 in the merged list.
    EXPECT_EQ(mesh->GetUVs(2)[0].x, -1);
    EXPECT_EQ(mesh->GetUVs(2)[0].y, 0);
}

// A rigid part's cache is keyed by its name plus the alias, and keeps its name's code.
TEST_F(GPUSkinningTest, RigidPartsGetCachesKeyedByNameAndAlias) {
    AddAsset("hero", {MakeClip("idle")});
    GPUSkinningMono* model = MakeModel("hero");
    GameObject* sword = GameObject::Create("Sword");
    // The sword hangs under a bone and has a plain mesh renderer with no bone list of its own.
    sword->transform()->SetParent(model->transform()->Find("Hip/Leg"), false);
    Mesh* swordMesh = MakeMesh();
    auto* filter = sword->AddComponent<engine::render::MeshFilter>();
    filter->set_sharedMesh(swordMesh);
    auto* renderer = sword->AddComponent<engine::render::MeshRenderer>();
    renderer->set_sharedMaterial(material);
    Step();
    // This is a reference to the manager's live map, so the counts below follow the additions.
    const auto& caches = manager().VertexCaches();
    // One cache is for the skinned Body and one for the rigid Sword.
    ASSERT_EQ(caches.size(), 2u);
    const auto plain = caches.find(StringHash("Sword"));
    ASSERT_NE(plain, caches.end());
    EXPECT_EQ(plain->second->NameCode, StringHash("Sword"));
    EXPECT_EQ(plain->second->Mesh.Get(), swordMesh);

    // The hashes are added as unsigned so that the sum wraps around; overflow in a signed addition
    // would be undefined.
    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(StringHash("Sword")) + static_cast<std::uint32_t>(StringHash("gold")));
    // The first pass creates the aliased cache and the second must find it, so the map stays at
    // three entries in both.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "new cache" : "found again");
        // A fresh info object in each pass makes sure the results come from this call and not from
        // the pass before.
        SkinningMeshInfo info;
        info.MeshRenderers.emplace_back(renderer);
        info.MeshFilters.emplace_back(filter);
        manager().AddMeshVertex("hero", info, {}, {}, 4, "gold");
        ASSERT_EQ(caches.size(), 3u);
        ASSERT_TRUE(caches.count(key));
        EXPECT_EQ(caches.at(key)->NameCode, StringHash("Sword"));
        ASSERT_EQ(info.Vertexs.size(), 1u);
        // The info receives plain pointers to objects owned by the cache, so it must not outlive
        // the cache entry.
        EXPECT_EQ(info.Vertexs[0], caches.at(key).get());
        ASSERT_NE(info.GSMatBlocks[0], nullptr);
        EXPECT_EQ(info.GSMatBlocks[0], caches.at(key)->InstanceBlocks.begin()->second.get());
    }
}

TEST_F(GPUSkinningTest, TwoHundredAndOneModelsDrawTwoPackagesInEveryCamera) {
    AddAsset("hero", {MakeClip("idle")});
    Camera* second = MakeCamera("Second", 1);
    // One model more than the default package of 200 forces a second package.
    for (int i = 0; i < 201; ++i) MakeModel("hero", {static_cast<float>(i % 10), 0, 10});
    Step();
    for (Camera* c : {camera, second}) {
        const auto draws = Instanced(c);
        ASSERT_EQ(draws.size(), 2u) << c->name();
        EXPECT_EQ(draws[0]->instanceCount, 200);
        EXPECT_EQ(draws[1]->instanceCount, 1);
        // The arrays are longer than the number of instances in them, so a wrong count would bring
        // zero matrices into the draw.
        for (const DrawEntry* d : draws)
            for (int k = 0; k < d->instanceCount; ++k) EXPECT_NE((*d->instances)[k], Matrix4x4::zero) << "no empty instance";
    }
    Step();
    // The number of draws stays at two, so the packages are emptied before they are filled again.
    EXPECT_EQ(Instanced(camera).size(), 2u) << "refilled every frame";
}

TEST_F(GPUSkinningTest, PackageSizeOnlyBeforeTheFirstPackage) {
    testing_support::LogCapture log;
    // Both 0 and 1024 lie outside the accepted range. Refusals are reported through the return
    // value and leave the size as it was.
    EXPECT_FALSE(manager().set_InstanceSizePerPackage(0));
    EXPECT_FALSE(manager().set_InstanceSizePerPackage(1024));
    EXPECT_TRUE(manager().set_InstanceSizePerPackage(2));
    AddAsset("hero", {MakeClip("idle")});
    for (int i = 0; i < 3; ++i) MakeModel("hero");
    // Three models at two per package give one full package and one with a single instance. From
    // here on the size is fixed, since the arrays already have it.
    Step();
    const auto draws = Instanced(camera);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->instanceCount, 2);
    EXPECT_EQ(draws[1]->instanceCount, 1);
    EXPECT_FALSE(manager().set_InstanceSizePerPackage(50));
    EXPECT_TRUE(log.Contains("once a package exists"));
}

TEST_F(GPUSkinningTest, PartsOfOneNameShareTheFirstModelsCache) {
    AddAsset("hero", {MakeClip("idle")});
    Mesh* first = MakeMesh();
    Mesh* other = MakeMesh();
    MakeModel("hero", {0, 0, 10}, first);
    MakeModel("hero", {1, 0, 10}, other);
    Step();
    // Caches are found by part name, and both parts are called Body, so the second model draws
    // with the first one's mesh. Parts whose meshes differ therefore need different names.
    ASSERT_EQ(manager().VertexCaches().size(), 1u);
    const auto draws = Instanced(camera);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->mesh.Get(), first);
    EXPECT_EQ(draws[0]->instanceCount, 2);
    EXPECT_FALSE(other->hasColors()) << "only the first model's mesh is rewritten";
}

TEST_F(GPUSkinningTest, WrapModesAtTheClipEnds) {
    struct Case {
        const char* what;
        int wrap;
        float start, speed, frames;  // frames advanced (10 fps, dt = frames / 10)
        float frame;
        float speedAfter;
    };
    // The last frame is 9. Stepping from 8.5 to 9.5 gives 9.5 - 9 = 0.5 when looping and 9 - 0.5 =
    // 8.5 with reversed speed for ping-pong. Going backwards, 0.2 - 0.5 = -0.3 reflects to 0.3 and
    // turns forward again. The once and default modes stop at 9 with speed 0, while clamp stays at
    // 9 with speed 1.
    const Case cases[] = {
        {"loop wraps by last", 2, 8.5f, 1, 1.0f, 0.5f, 1},
        {"ping-pong reflects at the end", 4, 8.5f, 1, 1.0f, 8.5f, -1},
        {"ping-pong reflects at the start", 4, 0.2f, -1, 0.5f, 0.3f, 1},
        {"once pauses at last", 1, 8.5f, 1, 0.5f, 9.0f, 0},
        {"default pauses like once", 0, 8.5f, 1, 0.7f, 9.0f, 0},
        {"clamp holds and plays on", 8, 8.5f, 1, 1.0f, 9.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The address w is used again with another wrap mode, and a parsed clip table stays
        // cached, so without a reset the later cases would play the first case's clip.
        GPUSkinningManager::ResetInstance();
        AddAsset("w", {MakeClip("clip", 10, 10, c.wrap)});
        GPUSkinningMono* mono = MakeModel("w");
        Step();
        // Put the model at the start frame and direction by playing forward or backward.
        mono->Stop();
        mono->PlayAnimation(0);
        if (c.speed < 0) {
            mono->UpdateAnimation(0.95f);  // ping-pong: 9.5 -> 8.5 backwards
            // From 8.5 going backwards, (8.5 - 0.2) / 10 = 0.83 s covers 8.3 frames and arrives at
            // 0.2.
            mono->UpdateAnimation((8.5f - c.start) / 10);
        } else {
            mono->UpdateAnimation(c.start / 10);
        }
        // These check that the preparation reached the wanted frame and direction, so a later
        // failure concerns the wrap itself.
        ASSERT_NEAR(mono->CurrentFrame(), c.start, 1e-4f);
        ASSERT_EQ(mono->SpeedParameter() < 0, c.speed < 0);
        mono->UpdateAnimation(c.frames / 10);
        EXPECT_NEAR(mono->CurrentFrame(), c.frame, 1e-4f);
        EXPECT_FLOAT_EQ(mono->SpeedParameter(), c.speedAfter);
    }
}

TEST_F(GPUSkinningTest, PauseResumeAndPlayByIndexOrName) {
    AddAsset("hero", {MakeClip("idle", 10, 10, 1), MakeClip("run", 10, 10, 4)});
    GPUSkinningMono* mono = MakeModel("hero");
    Step();
    mono->UpdateAnimation(1.0f);
    // Playing and paused are separate states: a finished once clip still counts as playing.
    EXPECT_TRUE(mono->IsPlaying());
    EXPECT_TRUE(mono->IsPause()) << "a once clip pauses at its end";
    EXPECT_FLOAT_EQ(mono->CurrentFrame(), 9);
    // Playing the index that is already current starts it over here because the clip is paused.
    mono->PlayAnimation(mono->CurAniIndex());
    EXPECT_FLOAT_EQ(mono->CurrentFrame(), 0) << "a paused clip restarts";
    testing_support::LogCapture log;
    // An index outside the table is logged with the number of clips, and an unknown name ends in
    // the same message.
    mono->PlayAnimation(5);
    EXPECT_TRUE(log.Contains("GPUSkinning Animation Index: 5 Out Of Range(2) At: Model"));
    mono->PlayAnimation("nothing");
    EXPECT_TRUE(log.Contains("Out Of Range(2) At: Model"));
    mono->PlayAnimation("run");
    const int run = mono->CurAniIndex();
    EXPECT_EQ((*mono->AnimationInfos())[static_cast<std::size_t>(run)].Name, "run");
    // This takes the clip to 9.5, which reflects to 8.5 and turns it backwards; the next 0.1 s
    // goes on to 7.5.
    mono->UpdateAnimation(0.95f);
    mono->UpdateAnimation(0.1f);
    ASSERT_LT(mono->SpeedParameter(), 0);
    // Pausing sets the speed to 0, so the direction has to be remembered elsewhere for Resume to
    // restore the negative sign.
    mono->Pause();
    EXPECT_TRUE(mono->IsPause());
    mono->Resume();
    EXPECT_LT(mono->SpeedParameter(), 0) << "a backwards ping-pong resumes backwards";
    mono->Stop();
    EXPECT_FALSE(mono->IsPlaying());
    EXPECT_EQ(mono->GetCurrentAnimationInfo(), nullptr);
}

TEST_F(GPUSkinningTest, ClipWithoutFramesIsListedButDoesNotPlay) {
    // Clip b has no frames and clip c has no frame rate. Both would leave playback without a
    // length to divide by or wrap at, so playing them is refused.
    AddAsset("hero", {MakeClip("a", 10, 10), MakeClip("b", 0, 10), MakeClip("c", 10, 0)});
    GPUSkinningMono* mono = MakeModel("hero");
    Step();
    for (const char* name : {"b", "c"}) {
        const int before = mono->CurAniIndex();
        testing_support::LogCapture log;
        mono->PlayAnimation(name);
        EXPECT_EQ(mono->CurAniIndex(), before) << name;
        EXPECT_TRUE(log.Contains("has no frames to play")) << name;
    }
}

// Records the messages an object gets.
class MessageLog : public Behaviour, public IMessageReceiver {
public:
    bool ReceiveMessage(std::string_view) override { return false; }
    bool ReceiveMessageWith(std::string_view name, const std::any& argument) override {
        // The pointer form of any_cast gives null for an argument of another type, so unrelated
        // messages are ignored rather than throwing.
        if (const auto* e = std::any_cast<SkinnedAnimationEvent>(&argument)) names.push_back(std::string(name) + "@" + std::to_string(e->time));
        return true;
    }
    std::vector<std::string> names;
};

TEST_F(GPUSkinningTest, EventsFireOncePerPassAndOnlyTheLaterOneAfterALoop) {
    // With 31 frames at 30 fps the last frame is 30, so a pass takes one second and 100 steps
    // cover a little over three passes.
    auto clip = MakeClip("loop", 31, 30, 2);
    clip.events.push_back({0.1f, 0, 0, "", "", "Early"});
    clip.events.push_back({0.5f, 0, 0, "", "", "Late"});
    AddAsset("hero", {clip});
    GPUSkinningMono* mono = MakeModel("hero");
    auto* log = mono->gameObject()->AddComponent<MessageLog>();
    Step();
    // Events may already have been recorded during set-up, so the log is cleared and the clip
    // restarted from 0.
    log->names.clear();
    mono->Stop();
    mono->PlayAnimation(0);
    for (int i = 0; i < 100; ++i) mono->UpdateAnimation(1.0f / 30);  // over three passes
    ASSERT_GE(log->names.size(), 3u);
    EXPECT_EQ(log->names[0], "Early@" + std::to_string(0.1f));
    EXPECT_EQ(log->names[1], "Late@" + std::to_string(0.5f));
    // After the first pass just the later event repeats. Early is expected once, at the start, and
    // Late in each pass that goes by 0.5 s.
    for (std::size_t i = 2; i < log->names.size(); ++i) EXPECT_EQ(log->names[i], "Late@" + std::to_string(0.5f));
}

TEST_F(GPUSkinningTest, RootMotionMovesOnlyWhileAdvancing) {
    auto clip = MakeClip("walk", 10, 10, 2);
    clip.rootMotion = true;
    // Each frame has a velocity of 6 units per second along z and no rotation.
    for (int f = 0; f < 10; ++f) clip.rootMotionFloats.insert(clip.rootMotionFloats.end(), {0, 0, 6, 0, 0, 0});
    AddAsset("hero", {clip});
    GPUSkinningMono* mono = MakeModel("hero", {0, 0, 10});
    Step();
    const float z = mono->transform()->localPosition().z;
    // One step of 1/60 s moves the model by 6 / 60 = 0.1.
    EXPECT_NEAR(z, 10 + 6.0f / 60, 1e-4f);
    mono->Pause();
    Step(3);
    EXPECT_FLOAT_EQ(mono->transform()->localPosition().z, z) << "a paused model stays put";
    // Resuming before disabling separates the two conditions: from here on just the disabled
    // component can hold the model still.
    mono->Resume();
    mono->set_enabled(false);
    Step(3);
    EXPECT_FLOAT_EQ(mono->transform()->localPosition().z, z) << "a disabled model stays put";
    EXPECT_TRUE(Instanced(camera).empty()) << "nor is it drawn";
    mono->set_enabled(true);
    Step();
    EXPECT_GT(mono->transform()->localPosition().z, z);
}

TEST_F(GPUSkinningTest, AttachedModelShowsTheParentsFrame) {
    // The parent's clip begins at frame 100 of its texture and the child's at 0, so the frame
    // index tells whose clip is being shown.
    AddAsset("hero", {MakeClip("idle", 10, 10, 2, 100)});
    AddAsset("cape", {MakeClip("idle", 10, 10, 2, 0)});
    GPUSkinningMono* parent = MakeModel("hero");
    GPUSkinningMono* child = MakeModel("cape", {0, 0, 10}, nullptr);
    // Renaming the part gives the child its own vertex cache and draw. As Body it would be merged
    // into the parent's.
    child->transform()->Find("Body")->gameObject()->set_name("Cape");
    // The link is set before the first step, so it is in place when the first frame is filled.
    child->ParentMono = ObjRef(parent);
    Step();
    const auto draws = Instanced(camera);
    ASSERT_EQ(draws.size(), 2u);
    for (const DrawEntry* d : draws)
        EXPECT_GE(d->block->GetFloatArray(Shader::PropertyToID("frameIndex"))[0], 100.0f) << "both show the parent's clip";
}

TEST_F(GPUSkinningTest, DestroyReleasesTheAssetAndUnregisters) {
    AddAsset("hero", {MakeClip("idle")});
    GPUSkinningMono* a = MakeModel("hero");
    MakeModel("hero");
    Step();
    EXPECT_EQ(manager().BoneTextureRefCount("hero"), 2);
    Object::DestroyImmediate(a->gameObject());
    // The reference is released during the immediate destruction, without waiting for a step.
    EXPECT_EQ(manager().BoneTextureRefCount("hero"), 1);
    Step();
    ASSERT_EQ(Instanced(camera).size(), 1u);
    EXPECT_EQ(Instanced(camera)[0]->instanceCount, 1);
}

// The x of every drawn instance, in draw order (models stand on the x axis).
std::vector<float> DrawnX(const Camera* c) {
    // Element (0, 3) of an instance matrix is the x translation, which the tests use as the
    // identity of a model. Packages are joined in draw order, so the result doesn't depend on how
    // the instances are split.
    std::vector<float> out;
    for (const DrawEntry& e : c->drawList())
        if (e.kind == DrawEntry::Kind::DrawMeshInstanced)
            for (int k = 0; k < e.instanceCount; ++k) out.push_back((*e.instances)[static_cast<std::size_t>(k)](0, 3));
    return out;
}

TEST_F(GPUSkinningTest, ModelsLeaveAndRejoinTheFrameAsTheyAreDisabledDestroyedOrEnabled) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the changes capture nothing.
        void (*change)(GPUSkinningMono* middle);
        std::vector<float> thatFrame;
    };
    // Disabling, deactivating and immediate destruction take effect in the very next frame. So
    // does a deferred destruction of the component, but a deferred destruction of the whole object
    // leaves its model in one more frame.
    const Case cases[] = {
        {"disabled", [](GPUSkinningMono* m) { m->set_enabled(false); }, {0, 2}},
        {"object deactivated", [](GPUSkinningMono* m) { m->gameObject()->SetActive(false); }, {0, 2}},
        {"destroyed now", [](GPUSkinningMono* m) { Object::DestroyImmediate(m->gameObject()); }, {0, 2}},
        {"component destroyed at the frame's end", [](GPUSkinningMono* m) { Object::Destroy(m); }, {0, 2}},
        // The object goes at the frame's end; until then its model is drawn.
        {"object destroyed at the frame's end", [](GPUSkinningMono* m) { Object::Destroy(m->gameObject()); }, {0, 1, 2}},
    };
    AddAsset("hero", {MakeClip("idle")});
    for (const Case& c : cases) {
        GPUSkinningMono* a = MakeModel("hero", {0, 0, 10});
        GPUSkinningMono* b = MakeModel("hero", {1, 0, 10});
        GPUSkinningMono* d = MakeModel("hero", {2, 0, 10});
        // The raw pointer may dangle after the change, so the clean-up goes through this
        // reference, which then yields null.
        const ObjRef<GPUSkinningMono> middle(b);
        Step();
        ASSERT_EQ(DrawnX(camera), (std::vector<float>{0, 1, 2})) << c.name;
        c.change(b);
        Step();
        EXPECT_EQ(DrawnX(camera), c.thatFrame) << c.name;
        Step();
        // By the second frame all five ways lead to the same result, with the neighbours still in
        // order.
        EXPECT_EQ(DrawnX(camera), (std::vector<float>{0, 2})) << c.name << ": next frame too";
        // The remaining models are destroyed so that the next case starts with an empty frame,
        // which the last check confirms.
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(d->gameObject());
        if (GPUSkinningMono* left = middle.Get()) Object::DestroyImmediate(left->gameObject());
        Step();
        EXPECT_TRUE(DrawnX(camera).empty()) << c.name;
    }
}

TEST_F(GPUSkinningTest, ReenabledModelTakesItsPlaceAgainAndResumes) {
    AddAsset("hero", {MakeClip("idle", 10, 10, 2, 0)});
    MakeModel("hero", {0, 0, 10});
    GPUSkinningMono* b = MakeModel("hero", {1, 0, 10});
    MakeModel("hero", {2, 0, 10});
    Step();
    // The frame is remembered to show that the model continues from where it stopped and doesn't
    // start again.
    const float frame = b->CurrentFrame();
    b->set_enabled(false);
    Step(3);
    EXPECT_EQ(DrawnX(camera), (std::vector<float>{0, 2}));
    EXPECT_FLOAT_EQ(b->CurrentFrame(), frame) << "a disabled model does not advance";
    b->set_enabled(true);
    Step();
    // The model returns between its neighbours. Were it registered anew, the order would be 0, 2,
    // 1.
    EXPECT_EQ(DrawnX(camera), (std::vector<float>{0, 1, 2})) << "back in registration order";
    EXPECT_GT(b->CurrentFrame(), frame);
    // Deactivating the object has to behave like disabling the component, so the same order is
    // expected after it returns.
    b->gameObject()->SetActive(false);
    Step();
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(DrawnX(camera), (std::vector<float>{0, 1, 2}));
}

TEST_F(GPUSkinningTest, DrawsKeptFromAFrameKeepTheirMatricesWhileLaterFramesFill) {
    ASSERT_TRUE(manager().set_InstanceSizePerPackage(2));  // a full package and a partial one
    AddAsset("hero", {MakeClip("idle")});
    Camera* second = MakeCamera("Second", 1);
    std::vector<GPUSkinningMono*> models;
    for (int i = 0; i < 3; ++i) models.push_back(MakeModel("hero", {static_cast<float>(i), 0, 10}));
    Step();
    // The entries are copied, as the camera's list is replaced by the next frame, but the copies
    // still refer to the matrix arrays of this one.
    const std::vector<DrawEntry> kept = camera->drawList();
    const std::vector<float> first{0, 1, 2};
    ASSERT_EQ(DrawnX(camera), first);
    EXPECT_EQ(DrawnX(second), first) << "every camera draws the same instances";
    // Moving each model by 10 makes old and new matrices easy to tell apart.
    for (GPUSkinningMono* m : models) m->transform()->set_position(m->transform()->position() + Vector3(10, 0, 0));
    Step();
    EXPECT_EQ(DrawnX(camera), (std::vector<float>{10, 11, 12}));
    EXPECT_EQ(DrawnX(second), (std::vector<float>{10, 11, 12}));
    std::vector<float> old;
    for (const DrawEntry& e : kept)
        if (e.kind == DrawEntry::Kind::DrawMeshInstanced)
            for (int k = 0; k < e.instanceCount; ++k) old.push_back((*e.instances)[static_cast<std::size_t>(k)](0, 3));
    EXPECT_EQ(old, first) << "the next frame fills other arrays";
}

// Destroys a model's object when its clip's event reaches it.
class DestroyOnEvent : public Behaviour, public IMessageReceiver {
public:
    bool ReceiveMessage(std::string_view) override { return false; }
    bool ReceiveMessageWith(std::string_view, const std::any&) override {
        // The target is copied and both fields are written before the destruction, because the
        // victim may be the object that holds this component. After DestroyImmediate no member may
        // be touched.
        GameObject* victim = target;
        target = nullptr;
        fired = true;
        if (victim) Object::DestroyImmediate(victim);
        return true;
    }
    GameObject* target = nullptr;
    bool fired = false;
};

TEST_F(GPUSkinningTest, AnEventMayDestroyAModelWhileTheFrameIsStepped) {
    auto clip = MakeClip("hit", 10, 10, 2, 0);
    // The event lies at 0.05 s, about three steps in, well within the 20 steps tried below.
    clip.events.push_back({0.05f, 0, 0, "", "", "OnHit"});
    AddAsset("hero", {clip});
    // The quiet asset has the same clip without the event, so one model alone sends the message.
    AddAsset("quiet", {MakeClip("hit", 10, 10, 2, 0)});
    struct Case {
        const char* name;
        int sender, victim;                // indices into the models, ordered as registered
        std::vector<float> thatFrame, after;
    };
    // Models are stepped and filled in registration order. One that is destroyed before its turn
    // is missing from the frame, while one that was already filled is still drawn once and
    // disappears in the next frame.
    const Case cases[] = {
        {"its own", 0, 0, {1, 2}, {1, 2}},
        {"a later one", 0, 2, {0, 1}, {0, 1}},
        {"an earlier one, already filled", 2, 0, {0, 1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<GPUSkinningMono*> models;
        for (int i = 0; i < 3; ++i) models.push_back(MakeModel(i == c.sender ? "hero" : "quiet", {static_cast<float>(i), 0, 10}));
        auto* trigger = models[static_cast<std::size_t>(c.sender)]->gameObject()->AddComponent<DestroyOnEvent>();
        trigger->target = models[static_cast<std::size_t>(c.victim)]->gameObject();
        const ObjRef<DestroyOnEvent> ref(trigger);  // the trigger may go with its object
        bool fired = false;
        for (int i = 0; i < 20 && !fired; ++i) {
            Step();
            // In the first case the trigger is destroyed along with its model, so an empty
            // reference also means that the event has fired.
            fired = !ref || ref->fired;
        }
        ASSERT_TRUE(fired) << c.name;
        EXPECT_EQ(DrawnX(camera), c.thatFrame) << c.name;
        Step();
        EXPECT_EQ(DrawnX(camera), c.after) << c.name;
        // The victim's pointer is dangling by now and must be left out of the clean-up.
        for (std::size_t i = 0; i < models.size(); ++i)
            if (static_cast<int>(i) != c.victim) Object::DestroyImmediate(models[i]->gameObject());
        Step();
        EXPECT_TRUE(DrawnX(camera).empty()) << c.name;
    }
}

}  // namespace
}  // namespace world_render_test
