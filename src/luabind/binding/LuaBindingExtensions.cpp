/*
 * Loads textures and skeleton data into widgets on behalf of a binding, and plays skeleton
 * animations with a completion callback. Each successful load is recorded on the binding under its
 * widget, which ties the asset's lifetime to the binding and releases what the widget used before.
 * Failed loads release their handle on the spot. The asynchronous versions hold weak references
 * and look at them again on completion, since the widget or binding may be gone by then.
 */
#include "luabind/binding/LuaBindingExtensions.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageConversion.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture2D.h"

namespace CV::Lua {

namespace {

using engine::content::AsyncOperationStatus;
using engine::content::Content;
using engine::content::DataAsset;
using engine::content::TextureAsset;
using TextureHandle = engine::content::AsyncOperationHandle<std::shared_ptr<TextureAsset>>;
using DataHandle = engine::content::AsyncOperationHandle<std::shared_ptr<DataAsset>>;

// Reports a load result to Lua. TryCall hands back a failure as a result, which is logged here so
// that a broken callback does not disturb the load's completion.
template <typename F>
void Notify(const F& callback, bool ok) {
    if (!callback) return;
    auto result = callback.TryCall(ok);
    if (!result) engine::Debug::LogError("LuaBinding load callback failed: " + result.Error());
}

// The texture object a loaded texture asset is shown through.
engine::ui::Texture2D* MakeTexture(const TextureAsset& asset) {
    auto* texture = engine::Object::Create<engine::ui::Texture2D>(asset.width, asset.height);
    texture->set_name(asset.name());
    // Decoded so content pictures have pixels (alpha hit tests); bytes that are no picture
    // keep the recorded size without pixels.
    engine::render::DecodedImage image;
    std::string error;
    // A failed decode is reported only when there were bytes to decode; an asset without any just
    // yields a texture of the recorded size.
    if (engine::render::ImageConversion::Decode(asset.bytes, image, &error))
        texture->TakeDecoded(image.width, image.height, std::move(image.pixels), false);
    else if (!asset.bytes.empty())
        engine::Debug::LogFormat(engine::LogType::Warning, "LuaBinding: texture {0} has no pixels: {1}", asset.name(), error);
    return texture;
}

// Puts a loaded texture on the widget and records it; false when the load failed.
bool ApplyTexture(LuaBinding* binding, engine::ui::RawImage* widget, const TextureHandle& handle, const std::string& address,
                  bool setNativeSize) {
    // The result is read only after success. A success with no asset is treated as a failure too.
    std::shared_ptr<TextureAsset> asset = handle.Status() == AsyncOperationStatus::Succeeded ? handle.Result() : nullptr;
    if (!asset) {
        engine::Debug::LogFormat(engine::LogType::Error, "LuaBinding: texture {0} could not be loaded: {1}", address, handle.ErrorMessage());
        // Nothing has been recorded on the binding yet, so this is the place where a failed handle
        // has to be given up.
        handle.Release();
        return false;
    }
    engine::ui::Texture2D* texture = MakeTexture(*asset);
    // The new texture goes on the widget before AddDependenices, which destroys the texture
    // recorded earlier for that widget. In the other order the widget would for a moment point at
    // a destroyed texture.
    widget->set_texture(texture);
    if (setNativeSize) widget->SetNativeSize();
    // From here the binding owns both the handle and the created texture, and releases them when
    // the widget gets another asset or the binding is destroyed.
    binding->AddDependenices(widget, LuaBindingDependency{handle, engine::ObjRef<engine::Object>(texture)});
    return true;
}

}  // namespace

// With a missing widget or binding nothing is loaded and the callback is not called. The same
// holds when either disappears during the load, so a caller must not count on hearing back.
void LuaBindingExtensions::LoadAssetAsync(LuaBinding* binding, engine::ui::RawImage* widget, const std::string& address,
                                          bool setNativeSize, bool reset, LoadCallback callback) {
    if (!widget || widget->IsDestroying() || !binding) return;
    // Takes the old picture off while the new one loads. Its texture stays recorded on the binding
    // until a later load for this widget succeeds.
    if (reset) widget->set_texture(nullptr);
    TextureHandle handle = Content::LoadAssetAsync<TextureAsset>(address);
    // Copies of the completion lambda share this one callback object.
    auto shared = std::make_shared<LoadCallback>(std::move(callback));
    engine::ObjRef<LuaBinding> bindingRef(binding);
    engine::ObjRef<engine::ui::RawImage> widgetRef(widget);
    handle.Completed([bindingRef, widgetRef, address, setNativeSize, shared](TextureHandle done) {
        engine::ui::RawImage* w = widgetRef.Get();
        LuaBinding* b = bindingRef.Get();
        if (!w || !b) {
            done.Release();
            return;
        }
        Notify(*shared, ApplyTexture(b, w, done, address, setNativeSize));
    });
}

// Blocking counterpart of LoadAssetAsync: it waits if the load is not already done, and reports
// through its return value. A timeout, a failed load and a std::exception all give false, each
// with a log entry.
bool LuaBindingExtensions::LoadAsset(LuaBinding* binding, engine::ui::RawImage* widget, const std::string& address, bool setNativeSize) {
    if (!widget || widget->IsDestroying() || !binding) return false;
    try {
        TextureHandle handle = Content::LoadAssetAsync<TextureAsset>(address);
        if (!handle.IsDone() && !handle.WaitForCompletion()) {
            engine::Debug::LogFormat(engine::LogType::Error, "LuaBinding: texture {0} did not load in time.", address);
            handle.Release();
            return false;
        }
        return ApplyTexture(binding, widget, handle, address, setNativeSize);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        return false;
    }
}

// Same pattern as the texture load, with no object created along the way. The callback gets true
// once the graphic is set up and false when the data is unusable; it is not called if the graphic
// or binding has gone.
void LuaBindingExtensions::LoadSkelAsync(LuaBinding* binding, engine::skeleton::SkeletonGraphic* graphic, const std::string& address,
                                         bool reset, LoadCallback callback) {
    if (!graphic || graphic->IsDestroying() || !binding) return;
    if (reset) {
        graphic->Clear();
        // Hidden while loading so that no empty graphic shows. Both outcomes below switch the
        // object on again, so a failed load does not leave it inactive.
        graphic->gameObject()->SetActive(false);
    }
    DataHandle handle = Content::LoadAssetAsync<DataAsset>(address);
    auto shared = std::make_shared<LoadCallback>(std::move(callback));
    engine::ObjRef<LuaBinding> bindingRef(binding);
    engine::ObjRef<engine::skeleton::SkeletonGraphic> graphicRef(graphic);
    handle.Completed([bindingRef, graphicRef, address, reset, shared](DataHandle done) {
        engine::skeleton::SkeletonGraphic* g = graphicRef.Get();
        LuaBinding* b = bindingRef.Get();
        if (!g || !b) {
            done.Release();
            return;
        }
        std::shared_ptr<DataAsset> data = done.Status() == AsyncOperationStatus::Succeeded ? done.Result() : nullptr;
        // An asset may load and still hold something else. In that case data is set but asset is
        // null, and the log says "not skeleton data" instead of giving the handle's error.
        auto* asset = data ? data->objectAs<engine::skeleton::SkeletonDataAsset>() : nullptr;
        if (!asset) {
            engine::Debug::LogFormat(engine::LogType::Error, "LuaBinding: skeleton data {0} could not be loaded: {1}", address,
                                     data ? std::string("not skeleton data") : done.ErrorMessage());
            done.Release();
            if (reset) g->gameObject()->SetActive(true);
            Notify(*shared, false);
            return;
        }
        g->set_skeletonDataAsset(asset);
        if (auto skeletonData = asset->GetSkeletonData()) {
            // Skin and animation are chosen before Initialize runs. The first animation in the
            // list becomes the starting one: with idle and run in that order it is idle, and with
            // an empty list the name is empty, which also avoids calling front() on nothing.
            g->set_initialSkinName(skeletonData->defaultSkin);
            g->set_startingAnimation(skeletonData->animations.empty() ? std::string() : skeletonData->animations.front().name);
            g->Initialize(true);
            // The pose and mesh are brought up to date here, before the object is shown again
            // below.
            if (g->skeleton()) g->skeleton()->UpdateWorldTransform();
            g->UpdateMesh();
        }
        // Recorded after the graphic has switched to the new data, because this call releases the
        // data it used before. The second field is empty as no object was made.
        b->AddDependenices(g, LuaBindingDependency{done, {}});
        // Activated before the callback, so Lua code that starts an animation there works on an
        // active object.
        if (reset) g->gameObject()->SetActive(true);
        Notify(*shared, true);
    });
}

// Plays an animation on the given track and calls the callback at its first completion. When there
// is no graphic, no animation state or no track entry, the callback is dropped without being
// called.
void LuaBindingExtensions::SetSkelAnimation(LuaBinding* binding, engine::skeleton::SkeletonGraphic* graphic,
                                            const std::string& animationName, int trackIndex, bool loop, CompleteCallback callback) {
    (void)binding;
    if (!graphic || graphic->IsDestroying()) return;
    engine::skeleton::AnimationState* state = graphic->animationState();
    if (!state) {
        engine::Debug::LogFormat(engine::LogType::Warning, "LuaBinding: {0} has no skeleton to play {1} on.", graphic->name(), animationName);
        return;
    }
    std::shared_ptr<engine::skeleton::TrackEntry> entry = state->SetAnimation(trackIndex, animationName, loop);
    if (!entry || !callback) return;
    auto shared = std::make_shared<CompleteCallback>(std::move(callback));
    // The key gives the handler an identity, so it can be removed later without keeping the
    // delegate itself.
    engine::DelegateKey key = engine::DelegateKey::Unique();
    entry->Complete.Add(engine::Delegate<void(engine::skeleton::TrackEntry&)>(
        [shared, key](engine::skeleton::TrackEntry& done) {
            // Removal goes by key, which is why an empty function can stand in for the handler. It
            // matters for a looping track, which completes again and again: the callback should
            // run on the first completion and not on each round.
            done.Complete.Remove(engine::Delegate<void(engine::skeleton::TrackEntry&)>([](engine::skeleton::TrackEntry&) {}, key));
            if (!*shared) return;
            // Moved out and cleared before the call, so if the completion is raised again from
            // inside the callback, the check above finds it empty and returns.
            CompleteCallback fn = std::move(*shared);
            *shared = {};
            auto result = fn.TryCall();
            if (!result) engine::Debug::LogError("LuaBinding animation callback failed: " + result.Error());
        },
        key));
}

}  // namespace CV::Lua
