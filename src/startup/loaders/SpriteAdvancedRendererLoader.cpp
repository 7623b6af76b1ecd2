/*
 * Makes the world-sprite loader known in two places: to the component types, so that templates can
 * read and clone it, and to the script binders, which run Bind with an environment. The field
 * reading and copying are done by the shared base template.
 */
#include "startup/loaders/SpriteAdvancedRendererLoader.h"

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"

namespace UIExtension {

namespace {

void Bind(engine::lua::Env& env) {
    auto c = env.Class<SpriteAdvancedRendererLoader>("UIExtension.SpriteAdvancedRendererLoader");
    // Without a Behaviour entry in the environment the class is bound with no base.
    if (env.Types().Of<engine::Behaviour>()) c.Base<engine::Behaviour>();
    c.Method("SetSprite", &SpriteAdvancedRendererLoader::SetSprite)
        .Property("defaultSprite", &SpriteAdvancedRendererLoader::defaultSprite,
                  [](SpriteAdvancedRendererLoader& l, engine::render::Sprite* s) { l.set_defaultSprite(s); })
        .Property("spriteAtlases", &SpriteAdvancedRendererLoader::spriteAtlases,
                  [](SpriteAdvancedRendererLoader& l, const std::vector<Corvane::TexturePacker::SpriteAtlas*>& a) { l.set_spriteAtlases(a); });
}

}  // namespace

void RegisterSpriteAdvancedRendererLoader() {
    engine::content::ComponentTypes::Register<SpriteAdvancedRendererLoader>(
        SpriteAdvancedRendererLoader::kTypeName,
        [](SpriteAdvancedRendererLoader& l, const nlohmann::json& data, const engine::content::TemplateResolver& r) {
            // The base reads the target under a key chosen by the loader; here that is
            // m_SpriteRenderer.
            l.ReadFields(data, r, "m_SpriteRenderer");
        },
        [](const SpriteAdvancedRendererLoader& s, SpriteAdvancedRendererLoader& t, const engine::content::CloneMap& m) { t.CopyFields(s, m); });
    engine::lua::Binders::Add(&Bind);
}

}  // namespace UIExtension
