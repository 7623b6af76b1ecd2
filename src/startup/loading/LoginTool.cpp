/*
 * Forwards the scripts' calls to GameLoginPanel and builds the preload address. The calls go
 * straight to that class, so a provider set on ILoginPanel plays no part in them. Showing and
 * updating use Instance, which may create the panel and may return null, in which case the call is
 * dropped.
 */
#include "startup/loading/LoginTool.h"

#include <cctype>
#include <iterator>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Format.h"
#include "framework/utility/PlatformUtility.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/GameLoginPanel.h"
#include "startup/version/VersionRequestText.h"

namespace CV {

namespace {

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void LoginTool::ShowLoginPanel(const std::string& userId, const std::string& resVersion) {
    if (auto* panel = GameLoginPanel::Instance()) panel->ShowLogin(userId, resVersion);
}

void LoginTool::CloseLoginPanel() {
    // Instance would create a panel only to close it.
    if (auto* panel = GameLoginPanel::current()) panel->Close();
}

void LoginTool::UpdateLoginTips(const std::string& text) {
    if (auto* panel = GameLoginPanel::Instance()) panel->UpdateTips(text);
}

void LoginTool::UpdateLoginGameTips(const std::string& text) {
    if (auto* panel = GameLoginPanel::Instance()) panel->UpdateGameTips(text);
}

void LoginTool::UpdateLoginProgress(float progress) {
    if (auto* panel = GameLoginPanel::Instance()) panel->UpdateProgress(progress);
}

std::string LoginTool::FormatPreloadUrl(const std::string& format, int channel, const std::string& platform,
                                        const std::string& appVersion, const std::string& resVersion,
                                        const std::string& puid, double timestamp) {
    // The order fixes the placeholder numbers: channel is {0}, platform {1}, and so on to the
    // timestamp at {5}. Only the platform is lowered, so "Android" fills {1} as "android".
    const std::string values[] = {
        std::to_string(channel), Lower(platform), appVersion, resVersion, puid, VersionRequestText::FormatTimestamp(timestamp),
    };
    std::string encoded[std::size(values)];
    // These are views into `encoded`, so that array must stay alive and unchanged until the
    // formatting is done.
    std::string_view args[std::size(values)];
    for (std::size_t i = 0; i < std::size(values); ++i) {
        encoded[i] = VersionRequestText::PercentEncode(values[i]);
        args[i] = encoded[i];
    }
    // Only the values were encoded; the format's own slashes and query signs pass through as they
    // are.
    return engine::FormatArgsSpan(format, args, std::size(args));
}

std::string LoginTool::GetPreloadUrlString() {
    using Corvane::Addressable::AddressableManager;
    const auto* config = Corvane::Addressable::BuiltinConfig::Instance();
    // Without a built-in config the format is empty and the channel is 0.
    return FormatPreloadUrl(config ? config->m_PreloadUrl : std::string(), config ? config->m_Channel : 0,
                            PlatformUtility::GetPlatformName(), AddressableManager::Version(), AddressableManager::ResVersion(),
                            engine::PlayerPrefs::GetString(VersionRequestText::kPlayerPuidKey, ""),
                            VersionRequestText::LocalTimestamp());
}

}  // namespace CV
