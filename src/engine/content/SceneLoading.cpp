/*
 * Loads scenes as operations of the content system and ties each scene's asset to the scene's
 * life. A load resolves a location, waits for the SceneAsset, builds its objects into a new scene,
 * files the asset handle under the scene handle and then raises the load events. From there on the
 * unload event, not the load operation, gives the asset back. Both load entry points run SetUp
 * first, because the subscription and the scene provider must exist before an asset is requested.
 */
#include "engine/content/SceneLoading.h"

#include <map>

#include "engine/content/Content.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/content/Operations.h"
#include "engine/content/SceneAsset.h"
#include "engine/content/SceneProvider.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine::content {

ThreadPriority SceneLoading::backgroundLoadingPriority = ThreadPriority::BelowNormal;
int SceneLoading::asyncUploadTimeSlice = 2;

namespace {

// The asset each content scene keeps loaded, by scene handle.
std::map<int, AsyncOperationHandle<>>& SceneAssets() {
    static std::map<int, AsyncOperationHandle<>> s_Assets;
    return s_Assets;
}

// Runs for every unloaded scene, so one without an entry is passed over. The handle is copied out
// and its entry erased before Release, so nothing that Release sets off can find the entry and
// release it twice.
void OnSceneUnloaded(Scene* scene) {
    auto it = SceneAssets().find(scene->handle());
    if (it == SceneAssets().end()) return;
    auto asset = it->second;
    SceneAssets().erase(it);
    asset.Release();
}

// May run any number of times. The flag keeps the unload handler from being added twice, while the
// provider is looked up on each call, so a manager that lacks it gets it.
void SetUp() {
    static const DelegateKey kKey = DelegateKey::Unique();
    static bool s_Subscribed = false;
    if (!s_Subscribed) {
        SceneManager::sceneUnloaded().Add(Delegate<void(Scene*)>(&OnSceneUnloaded, kKey));
        s_Subscribed = true;
    }
    ResourceManager& rm = Content::GetResourceManager();
    if (!rm.FindProvider(SceneProvider::kProviderId)) rm.AddProvider(std::make_shared<SceneProvider>());
}

// Builds the asset's roots as root objects of a new scene.
Scene* BuildScene(const SceneAsset& asset, const std::string& path) {
    Scene* scene = SceneManager::CreateScene(asset.name(), path);
    // Built under a holder of the new scene so every object lands in it, then lifted out.
    GameObject* holder = GameObject::Create("SceneBuild", scene);
    GameObject* top = Instantiate(asset.roots(), holder->transform());
    // The child list is copied because SetParent takes the child out of the list being walked.
    if (top)
        for (Transform* child : std::vector<Transform*>(top->transform()->children())) child->SetParent(nullptr, false);
    // Must follow the lifting: the roots still under the holder would be destroyed with it.
    Object::DestroyImmediate(holder);
    return scene;
}

void Integrate(Scene* scene, LoadSceneMode mode) {
    // The new scene becomes active before the others go, so the active scene is never one being
    // unloaded here. The loop walks a copy since unloading changes the list of loaded scenes.
    if (mode == LoadSceneMode::Single) {
        SceneManager::SetActiveScene(scene);
        for (Scene* other : std::vector<Scene*>(SceneManager::GetLoadedScenes()))
            if (other != scene) SceneManager::UnloadScene(other);
    }
    Guarded([&] { SceneManager::sceneLoaded().Invoke(scene, mode); });
}

class SceneLoadOperation final : public AsyncOperationBase {
public:
    SceneLoadOperation(ResourceLocationPtr location, LoadSceneMode mode) : m_Location(std::move(location)), m_Mode(mode) {}
    std::string DebugName() const override { return "SceneLoad(" + m_Location->PrimaryKey() + ")"; }
    // The asset fills the first nine tenths: an asset at 0.5 reports 0.45, and 1.0 appears only
    // when the scene itself is done.
    float PercentComplete() const override { return IsDone() ? 1.0f : m_Asset.PercentComplete() * 0.9f; }
    DownloadStatus GetDownloadStatus() const override {
        auto s = m_Asset.GetDownloadStatus();
        s.IsDone = IsDone();
        return s;
    }

protected:
    void Execute() override {
        m_Asset = resourceManager()->ProvideResource(m_Location, ResourceType::Of<SceneAsset>());
        // The callback holds a shared pointer to this operation, keeping it alive until the asset
        // arrives.
        auto self = std::static_pointer_cast<SceneLoadOperation>(shared_from_this());
        m_Asset.InternalOp()->OnCompletedInternal([self](AsyncOperationBase&) { self->OnAssetDone(); });
    }
    bool InvokeWaitForCompletion() override {
        // Only the asset operation is stepped; this one finishes through OnAssetDone, so the
        // answer may still be false.
        if (m_Asset.IsValid() && !m_Asset.IsDone()) StepOperation(*m_Asset.InternalOp());
        return IsDone();
    }
    // Only a mark: a pending asset is released in OnAssetDone, and that of a built scene in
    // OnSceneUnloaded.
    void Destroy() override { m_Released = true; }

private:
    void OnAssetDone() {
        auto asset = m_Asset.Convert<std::shared_ptr<SceneAsset>>().Result();
        if (m_Asset.Status() != AsyncOperationStatus::Succeeded || !asset || m_Released) {
            // The exception is read before Release gives up the handle it comes from.
            auto error = m_Asset.OperationException();
            m_Asset.Release();
            Complete(std::any(SceneInstance{}), false,
                     MakeOperationException("Unable to load scene " + m_Location->PrimaryKey() + ".", error));
            return;
        }
        std::string path = resourceManager()->TransformInternalId(*m_Location);
        Scene* scene = BuildScene(*asset, path);
        // The reference moves to the map, hence m_Asset is cleared without a Release. This has to
        // precede Integrate, whose handlers may unload the scene and so need the entry to be
        // there.
        SceneAssets()[scene->handle()] = m_Asset;
        m_Asset = {};
        Integrate(scene, m_Mode);
        // A handler of the events above may have unloaded the scene again.
        SceneInstance instance{scene->handle(), path};
        if (instance.IsValid())
            Complete(std::any(instance), true, nullptr);
        else
            Complete(std::any(instance), false, "Scene " + path + " was unloaded while it loaded.");
    }

    ResourceLocationPtr m_Location;
    LoadSceneMode m_Mode;
    AsyncOperationHandle<> m_Asset;
    bool m_Released = false;
};

AsyncOperationHandle<SceneInstance> Failed(const std::string& message) {
    return Content::GetResourceManager()
        .CreateCompletedOperation(std::any(SceneInstance{}), false, MakeOperationException(message))
        .Convert<SceneInstance>();
}

}  // namespace

Scene* SceneInstance::scene() const { return SceneLoading::FindScene(handle); }

Scene* SceneLoading::FindScene(int handle) {
    // Zero is the handle of a default SceneInstance, as failed loads carry it, and names no scene.
    if (handle == 0) return nullptr;
    for (Scene* scene : SceneManager::GetLoadedScenes())
        if (scene->handle() == handle) return scene;
    return nullptr;
}

AsyncOperationHandle<SceneInstance> SceneLoading::LoadSceneAsync(const std::string& key, LoadSceneMode mode) {
    SetUp();
    std::vector<ResourceLocationPtr> found;
    if (!Content::Locate(key, SceneAsset::kAssetKind, found)) return Failed("No scene location found for key '" + key + "'.");
    return LoadSceneAsync(found.front(), mode);
}

AsyncOperationHandle<SceneInstance> SceneLoading::LoadSceneAsync(const ResourceLocationPtr& location, LoadSceneMode mode) {
    SetUp();
    if (!location) return Failed("No scene location given.");
    return Content::GetResourceManager().StartOperation(std::make_shared<SceneLoadOperation>(location, mode)).Convert<SceneInstance>();
}

AsyncOperationHandle<> SceneLoading::UnloadSceneAsync(Scene* scene) {
    ResourceManager& rm = Content::GetResourceManager();
    bool loaded = false;
    // The pointer is only compared until it is found in the list, so a null or stale one is not
    // dereferenced. The path is copied before the unload, after which the scene can't be asked.
    for (Scene* s : SceneManager::GetLoadedScenes()) loaded = loaded || s == scene;
    std::string path = loaded ? scene->path() : std::string();
    if (!loaded || !SceneManager::UnloadScene(scene))
        return rm.CreateCompletedOperation(std::any{}, false, MakeOperationException("Unable to unload a scene that is not loaded."));
    return rm.CreateCompletedOperation(std::any(path), true);
}

}  // namespace engine::content
