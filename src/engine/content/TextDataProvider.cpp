/*
 * Fetches a location's text from disk or over HTTP and turns it into an asset. LoadTextOfLocation
 * does the fetching for both providers and reports through one callback; TextDataProvider wraps
 * the text as it is, JsonAssetProvider parses it and maps it onto the requested type. The callback
 * completes the provide handle on success and on failure alike.
 */
#include "engine/content/TextDataProvider.h"

#include "engine/assets/AtomicFile.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/RequestOptions.h"
#include "engine/content/ResourceManager.h"
#include "engine/core/Format.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "engine/core/JsonText.h"

namespace engine::content {

void LoadTextOfLocation(const ProvideHandle& handle, std::function<void(std::string, bool, std::string)> done) {
    ResourceManager& rm = handle.GetResourceManager();
    std::string id = rm.TransformInternalId(*handle.Location());
    // The transformed id decides the route, so a transform can turn a local location into a remote
    // one or the reverse.
    if (!IsRemoteUrl(id)) {
        std::string text;
        if (!ReadFile(LocalPathOf(id), text)) {
            done({}, false, "Unable to read file " + id);
            return;
        }
        done(std::move(text), true, {});
        return;
    }
    auto request = web::WebRequest::Get(id);
    // Without options, or with a time-out of 0 or less, the request keeps its own default.
    if (auto options = handle.Location()->DataAs<ProviderLoadRequestOptions>(); options && options->WebRequestTimeout > 0)
        request->timeout = options->WebRequestTimeout;
    // Runs after the time-out is set and before sending, so the override has the last word on the
    // request.
    if (rm.WebRequestOverride) rm.WebRequestOverride(*request);
    auto op = request->SendWebRequest();
    handle.SetProgressCallback([op] { return op->progress(); });
    // Takes its own copy of id and the moved callback, since this function has returned by the
    // time a web request completes.
    op->AddCompleted([done = std::move(done), id](web::WebRequestAsyncOperation& completed) {
        auto& r = *completed.webRequest();
        if (r.result() != web::Result::Success) {
            done({}, false, Format("Unable to load {0}: {1}", id, r.error()));
            return;
        }
        done(std::string(r.downloadHandlerAs<web::DownloadHandlerBuffer>()->text()), true, {});
    });
}

void TextDataProvider::Provide(ProvideHandle handle) {
    // The handle is captured by value because a remote text arrives after Provide has returned.
    LoadTextOfLocation(handle, [handle](std::string text, bool ok, std::string error) {
        if (!ok) {
            handle.Complete(nullptr, false, error);
            return;
        }
        auto asset = std::make_shared<TextAsset>(std::move(text));
        asset->set_name(handle.Location()->PrimaryKey());
        handle.Complete(asset, true);
    });
}

void JsonAssetProvider::Provide(ProvideHandle handle) {
    LoadTextOfLocation(handle, [handle](std::string text, bool ok, std::string error) {
        if (!ok) {
            handle.Complete(nullptr, false, error);
            return;
        }
        const auto& type = handle.Type();
        std::string parseError;
        auto json = ParseJson(text, parseError);
        if (json.is_discarded()) {
            handle.Complete(nullptr, false, "JSON text of " + handle.Location()->InternalId() + " does not parse: " + parseError);
            return;
        }
        // A type without a fromJson gets the parsed JSON itself, wrapped in a DataAsset.
        if (!type.fromJson) {
            handle.Complete(std::make_shared<DataAsset>(std::move(json)), true);
            return;
        }
        // JSON that parses may still not fit the type; a standard exception from the mapping
        // becomes a failed load, not one that escapes into the callback's caller.
        try {
            handle.Complete(type.fromJson(json), true);
        } catch (const std::exception& e) {
            handle.Complete(nullptr, false, std::string("JSON text of ") + handle.Location()->InternalId() + ": " + e.what());
        }
    });
}

}  // namespace engine::content
