/*
 * Turns a sprite name into a sprite shown on a Target component, and remembers the name so that
 * asking for it again costs nothing. SetSprite searches the atlases and passes the result to Show,
 * which reaches the component through target(), looked up on first use and then kept. ClearSprite
 * empties the component and forgets the name. A derived class supplies LoaderName, and its type
 * registration calls ReadFields for template data and CopyFields for clones.
 */
#pragma once
// Shows sprites picked by name out of atlases referenced directly (not loaded): the first
// atlas in order that holds the name wins, else the default sprite. Target is the graphic
// shown on (sprite(), set_sprite(), SetNativeSize()); without one set, the loader's own
// object's is used.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "startup/loaders/SpriteAtlas.h"

namespace Corvane {

// Sprites, atlases and the target are held through ObjRef and fetched with Get() at the moment of
// use, so null has to be expected from the getters too.
template <typename Target>
class NamedSpriteLoader : public engine::Behaviour {
public:
    using Sprite = engine::render::Sprite;
    using SpriteAtlas = TexturePacker::SpriteAtlas;

    // A name equal to the last one returns before any lookup, so the atlases are not searched
    // again until another name is set or ClearSprite is called. After ClearSprite an empty name
    // also returns here.
    void SetSprite(const std::string& name) {
        if (name == m_LastSpriteName) return;
        Sprite* found = nullptr;
        // The search stops at the first hit: with three atlases and the name in the second, i goes
        // 0, 1 and the third is never asked.
        for (std::size_t i = 0; i < m_SpriteAtlases.size() && !found; ++i) {
            SpriteAtlas* atlas = m_SpriteAtlases[i].Get();
            if (!atlas) {
                // The placeholder is filled with the object's name, not with the position of the
                // missing atlas.
                engine::Debug::LogWarning(engine::Format(std::string(LoaderName()) + ": SpriteAtlas[{0}] is null.", gameObject()->name()));
                continue;
            }
            found = atlas->GetSprite(name);
        }
        if (!found) engine::Debug::LogWarning(engine::Format("Can't find sprite: [{0}]", name));
        // Recorded even when nothing was found, so a wrong name warns once and not on every
        // repeated call.
        m_LastSpriteName = name;
        Show(found ? found : m_DefaultSprite.Get());
        // Must follow Show: the native size is that of the sprite now on the target.
        if (m_NativeSize)
            if (Target* t = target()) t->SetNativeSize();
    }

    void ClearSprite() {
        // Shows nothing at all, not the default sprite.
        Show(nullptr);
        m_LastSpriteName.clear();
    }

    Sprite* defaultSprite() const { return m_DefaultSprite.Get(); }
    void set_defaultSprite(Sprite* sprite) {
        Sprite* old = m_DefaultSprite.Get();
        if (sprite == old) return;
        m_DefaultSprite = engine::ObjRef<Sprite>(sprite);
        // The target is switched only while it shows the old default; a sprite picked by name
        // stays. If the old default was null, a target showing nothing gets the new one at once.
        if (Target* t = target(); t && t->sprite() == old) t->set_sprite(sprite);
    }

    std::vector<SpriteAtlas*> spriteAtlases() const {
        std::vector<SpriteAtlas*> out;
        // Null entries are kept, so positions match the stored list.
        for (const auto& a : m_SpriteAtlases) out.push_back(a.Get());
        return out;
    }
    void set_spriteAtlases(const std::vector<SpriteAtlas*>& atlases) {
        m_SpriteAtlases.clear();
        for (SpriteAtlas* a : atlases) m_SpriteAtlases.emplace_back(a);
    }
    bool nativeSize() const { return m_NativeSize; }
    void set_nativeSize(bool value) { m_NativeSize = value; }
    const std::string& lastSpriteName() const { return m_LastSpriteName; }

    // Finds the component on the loader's own object when no target is set. An empty result is not
    // final: the next call looks again. During destruction no new lookup is made.
    Target* target() {
        if (Target* t = m_Target.Get()) return t;
        if (IsDestroying() || !gameObject()) return nullptr;
        m_Target = engine::ObjRef<Target>(gameObject()->template GetComponent<Target>());
        return m_Target.Get();
    }
    void set_target(Target* t) { m_Target = engine::ObjRef<Target>(t); }

    // Reads m_DefaultSprite and m_SpriteAtlases ({"$asset": ...} each), the target field
    // ({"$ref": ...}) and m_NativeSize.
    void ReadFields(const nlohmann::json& data, const engine::content::TemplateResolver& resolver, const char* targetField) {
        Sprite* sprite = nullptr;
        // The earlier default stays when the data gives none.
        if (resolver.ReadAsset(data, "m_DefaultSprite", sprite)) m_DefaultSprite = engine::ObjRef<Sprite>(sprite);
        if (auto it = data.find("m_SpriteAtlases"); it != data.end() && it->is_array()) {
            m_SpriteAtlases.clear();
            // A missing entry stays in its place (warned about when names are looked up).
            for (const auto& entry : *it) {
                // Asset values are loaded as atlases, other values are resolved as references. An
                // object of another type becomes null through the cast and still takes its place
                // in the list.
                Object* object = engine::content::TemplateResolver::IsAssetValue(entry)
                                     ? resolver.LoadAsset(entry, engine::content::ObjectResourceType<SpriteAtlas>(), "m_SpriteAtlases")
                                     : resolver.Resolve(entry);
                m_SpriteAtlases.emplace_back(dynamic_cast<SpriteAtlas*>(object));
            }
        }
        // Read into a local first, so a target set earlier survives when the field cannot be read.
        engine::ObjRef<Target> t;
        if (resolver.Read(data, targetField, t)) m_Target = t;
        engine::serialized::Read(data, "m_NativeSize", m_NativeSize);
    }
    // Sprites and atlases are shared with the source, while the target goes through the clone map
    // to reach the clone's own counterpart. The last name is not copied, so the clone does its own
    // first lookup.
    void CopyFields(const NamedSpriteLoader& source, const engine::content::CloneMap& map) {
        m_DefaultSprite = source.m_DefaultSprite;
        m_SpriteAtlases = source.m_SpriteAtlases;
        m_NativeSize = source.m_NativeSize;
        m_Target = map.Map(source.m_Target);
    }

protected:
    // The class name that starts the missing-atlas warning.
    virtual const char* LoaderName() const = 0;

private:
    void Show(Sprite* sprite) {
        if (Target* t = target()) t->set_sprite(sprite);
    }

    engine::ObjRef<Sprite> m_DefaultSprite;
    std::vector<engine::ObjRef<SpriteAtlas>> m_SpriteAtlases;
    engine::ObjRef<Target> m_Target;
    // The name last asked for, whether or not an atlas held it.
    std::string m_LastSpriteName;
    bool m_NativeSize = false;
};

}  // namespace Corvane
