/*
 * Creates the audio manager's object when the message bus asks for it and gives it back when
 * assets are reloaded or the loader is destroyed. Both directions ask LiveManager first, so a load
 * request does nothing while a manager is live, and an unload does nothing without one.
 */
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "framework/events/MessengerEvents.h"
#include "startup/audio/CVAudioManager.h"

namespace CV {

using engine::content::Content;

namespace {

CVAudioManager* LiveManager() {
    CVAudioManager* m = CVAudioManager::Instance();
    // A manager given back to its pool waits there inactive: it is not live.
    return m && m->isActiveAndEnabled() ? m : nullptr;
}

}  // namespace

void CVAudioLoader::Awake() {
    MessengerEvent<MessengerEventCallback>::AddListener(MessengerType::ON_LOAD_AUDIO_MANAGER,
                                                        MessengerEventCallback::Bind(this, &CVAudioLoader::LoadAudioManager));
    MessengerEvent<MessengerEventCallback>::AddListener(MessengerType::ON_ASSETS_RELOADED,
                                                        MessengerEventCallback::Bind(this, &CVAudioLoader::UnloadAudioManager));
    // Set once both listeners are in place, so OnDestroy has nothing to remove if Awake did not
    // get this far.
    m_Listening = true;
}

void CVAudioLoader::OnDestroy() {
    if (m_Listening) {
        m_Listening = false;
        engine::Guarded([&] {
            MessengerEvent<MessengerEventCallback>::RemoveListener(MessengerType::ON_LOAD_AUDIO_MANAGER,
                                                                   MessengerEventCallback::Bind(this, &CVAudioLoader::LoadAudioManager));
            MessengerEvent<MessengerEventCallback>::RemoveListener(MessengerType::ON_ASSETS_RELOADED,
                                                                   MessengerEventCallback::Bind(this, &CVAudioLoader::UnloadAudioManager));
        });
    }
    // Runs whether or not the loader was listening, because LoadAudioManager can also be called
    // directly.
    UnloadAudioManager();
}

void CVAudioLoader::LoadAudioManager() {
    if (LiveManager()) return;
    auto handle = Content::InstantiateAsync(kManagerAddress, transform(), false);
    // The manager exists when the bus event returns.
    if (!handle.IsDone()) handle.WaitForCompletion();
    // A failed creation is logged and its handle released here. After a success the handle is not
    // kept, since UnloadAudioManager gives the instance back through its game object.
    if (handle.Status() != engine::content::AsyncOperationStatus::Succeeded || !handle.Result().Get()) {
        engine::Debug::LogError(std::string("CVAudioLoader: ") + kManagerAddress + " could not be created: " + handle.ErrorMessage());
        handle.Release();
    }
}

void CVAudioLoader::UnloadAudioManager() {
    if (CVAudioManager* m = LiveManager()) Content::ReleaseInstance(m->gameObject());
}

}  // namespace CV
