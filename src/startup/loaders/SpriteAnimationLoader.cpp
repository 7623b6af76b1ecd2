/*
 * Passes a loaded clip on to the sprite player of the same object and takes it back when the load
 * ends without one. Success, failure and unloading all meet in OnComplete, where a null clip means
 * clearing.
 */
#include "startup/loaders/SpriteAnimationLoader.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"

namespace CV {

Animations::SpriteBaseAnimation* SpriteAnimationLoader::Animation() {
    // Looked up while the reference is empty, so a player added later is still found.
    if (!m_Animation.Get()) m_Animation = engine::ObjRef(GetComponent<Animations::SpriteBaseAnimation>());
    return m_Animation.Get();
}

void SpriteAnimationLoader::RemoveCachedClip(const std::string& name) {
    if (Animations::SpriteBaseAnimation* a = Animation()) a->RemoveCachedClip(name);
}

void SpriteAnimationLoader::OnEnable() {
    // With the flag off, the base's enable handling is skipped altogether.
    if (m_loadOnEnable) AssetLoaderBase::OnEnable();
}

void SpriteAnimationLoader::OnComplete(Animations::SpriteAnimationClip* clip) {
    Animations::SpriteBaseAnimation* animation = Animation();
    if (!animation) return;
    if (!clip) {
        animation->ClearRender();
        // Uses the name stored at hand-over, since there is no clip left to ask.
        if (!m_ClipName.empty()) animation->RemoveCachedClip(m_ClipName);
        m_ClipName.clear();
        return;
    }
    m_ClipName = clip->name();
    // The clip is added before Play, which finds it by name.
    animation->AddClip(clip);
    if (m_PlayOnLoaded) animation->Play(m_ClipName);
}

void SpriteAnimationLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    engine::serialized::Read(data, "m_PlayOnLoaded", m_PlayOnLoaded);
    engine::serialized::Read(data, "m_loadOnEnable", m_loadOnEnable);
}

void SpriteAnimationLoader::RegisterType() { engine::content::ComponentTypes::Register<SpriteAnimationLoader>(kTypeName); }

}  // namespace CV
