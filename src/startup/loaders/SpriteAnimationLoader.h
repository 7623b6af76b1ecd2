#pragma once
// Loads a flip-book sprite clip by key and hands it to the object's sprite player: the clip is
// added and, by default, played by its name; when it is unloaded or fails to load, the player
// is cleared and forgets the clip's name.
#include <string>

#include "render/animation/FrameAnimations.h"
#include "startup/loaders/AssetLoader.h"

namespace CV {

class SpriteAnimationLoader : public Corvane::Addressable::AssetLoader<Animations::SpriteAnimationClip> {
public:
    ENGINE_TYPE_NAME("CV.SpriteAnimationLoader")

    bool PlayOnLoaded() const { return m_PlayOnLoaded; }
    void set_PlayOnLoaded(bool v) { m_PlayOnLoaded = v; }
    // The object's sprite player, found on first use.
    Animations::SpriteBaseAnimation* Animation();
    void set_Animation(Animations::SpriteBaseAnimation* a) { m_Animation = engine::ObjRef(a); }
    bool loadOnEnable() const { return m_loadOnEnable; }
    void set_loadOnEnable(bool v) { m_loadOnEnable = v; }

    void RemoveCachedClip(const std::string& name);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    static void RegisterType();

protected:
    void OnEnable() override;
    // Null clears the player (unload and failure come here too).
    void OnComplete(Animations::SpriteAnimationClip* clip) override;
    void OnFailed() override { OnComplete(nullptr); }
    void OnUnloaded() override { OnComplete(nullptr); }

private:
    bool m_PlayOnLoaded = true;
    engine::ObjRef<Animations::SpriteBaseAnimation> m_Animation;
    bool m_loadOnEnable = true;
    std::string m_ClipName;  // the name of the clip handed over last
};

}  // namespace CV
