// The web image caches' face to the scripts.
#include "startup/images/Images_lua.h"

#include <memory>
#include <tuple>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/ui/UiLua.h"
#include "engine/lua/Function.h"
#include "engine/ui/Image.h"
#include "startup/images/CachedTextureWebRequest.h"
#include "startup/images/LoadImageMgr.h"
#include "startup/images/NativeTextureUtility.h"

namespace CV {

namespace {

using engine::lua::Env;
using engine::render::Texture2D;
using NativeTexturePicker::CachedTextureWebRequest;
using NativeTexturePicker::NativeTextureUtility;

// Makes the image classes known to one script environment. The texture and graphic classes are
// bound before the functions that take or return them.
void BindImages(Env& env) {
    // Left alone when another area bound them first.
    if (!env.Types().Of<Texture2D>())
        env.Class<Texture2D>("engine.render.Texture2D")
            .Property("width", &Texture2D::width)
            .Property("height", &Texture2D::height)
            .Property("isReadable", &Texture2D::isReadable);
    engine::ui::BindGraphicBases(env);

    auto helper = env.Class<LoadImageHelper>("CV.LoadImageHelper").Base<engine::Behaviour>();
    // The lambdas only forward to the helper, which runs the load as its own coroutine and
    // replaces an empty address with defaultUrl. Nothing is returned to the script; the result
    // shows up in the widget.
    helper.Field("defaultUrl", &LoadImageHelper::defaultUrl)
        .Method("LoadRawImage", [](LoadImageHelper& h, engine::ui::RawImage* image, const std::string& url) { h.LoadRawImage(image, url); })
        .Method("LoadImage", [](LoadImageHelper& h, engine::ui::Image* image, const std::string& url) { h.LoadImage(image, url); });

    // Only static functions are bound here. Path and hash are handed out as strings, so a script
    // needs no binding for the path or Hash128 types.
    env.Class<CachedTextureWebRequest>("NativeTexturePicker.CachedTextureWebRequest")
        .Function("GetTexture",
                  [](const std::string& url, engine::lua::Function<void(Texture2D*)> fn) {
                      // std::function needs a callable that can be copied. Through the shared
                      // pointer all copies refer to one script function, which is released with
                      // the last of them.
                      auto shared = std::make_shared<engine::lua::Function<void(Texture2D*)>>(std::move(fn));
                      CachedTextureWebRequest::GetTexture(url, [shared, url](Texture2D* texture) {
                          // An empty script function is skipped without a log entry; the texture
                          // is still loaded and cached.
                          if (!*shared) return;
                          // A script error comes back as a result and not as an exception, so it
                          // has to be logged here; the catch blocks around the callback would not
                          // see it.
                          auto result = shared->TryCall(texture);
                          if (!result)
                              engine::Debug::LogFormat(engine::LogType::Error, "CachedTextureWebRequest: callback for {0} failed: {1}", url,
                                                       result.Error());
                      });
                  })
        .Function("GetCachePath", [](const std::string& url) { return CachedTextureWebRequest::GetCachePath(url).string(); })
        .Function("GetHash", [](const std::string& url) { return CachedTextureWebRequest::GetHash(url).ToString(); });

    env.Class<NativeTextureUtility>("NativeTexturePicker.NativeTextureUtility")
        .Function("LoadTextureFromFile",
                  [](const std::string& path) {
                      // The native function reports through an out parameter, so both values are
                      // packed into a tuple. The pointer starts as null to have a defined value if
                      // the call fails without setting it.
                      Texture2D* texture = nullptr;
                      const bool ok = NativeTextureUtility::LoadTextureFromFile(path, texture);
                      return std::make_tuple(ok, texture);
                  })
        .Function("Crop", &NativeTextureUtility::Crop)
        .Function("ToBase64String", &NativeTextureUtility::ToBase64String)
        .Function("LoadImageFromBase64",
                  [](engine::ui::RawImage* image, const std::string& data) { return NativeTextureUtility::LoadImageFromBase64(image, data); });
}

}  // namespace

// Passes the function on without calling it, since BindImages needs an Env and there is none here.
void RegisterImagesLua() { engine::lua::Binders::Add(&BindImages); }

// Includes RegisterImagesLua, so calling both hands BindImages to the binders twice.
void RegisterImageTypes() {
    engine::content::ComponentTypes::Register<LoadImageHelper>(
        "CV.LoadImageHelper", [](LoadImageHelper& helper, const nlohmann::json& data, const engine::content::TemplateResolver&) {
            // A missing entry or one that is not a string leaves defaultUrl as it was, which is
            // empty for a new helper.
            if (auto it = data.find("defaultUrl"); it != data.end() && it->is_string()) helper.defaultUrl = it->get<std::string>();
        });
    RegisterImagesLua();
}

}  // namespace CV
