#pragma once
// The scripts' face of the loading panel: they show the user id and their own status texts
// and progress, and close the panel once the game is ready.
#include <string>

namespace CV {

class LoginTool {
public:
    // The panel is created when absent.
    static void ShowLoginPanel(const std::string& userId, const std::string& resVersion);
    // Does nothing while no panel exists.
    static void CloseLoginPanel();
    static void UpdateLoginTips(const std::string& text);
    static void UpdateLoginGameTips(const std::string& text);
    static void UpdateLoginProgress(float progress);
    // The preload list's address: the build's preload endpoint format with channel, platform,
    // application and content versions, player id and timestamp, each percent-encoded.
    static std::string GetPreloadUrlString();
    // The same from given values ({0} to {5} of `format`).
    static std::string FormatPreloadUrl(const std::string& format, int channel, const std::string& platform,
                                        const std::string& appVersion, const std::string& resVersion,
                                        const std::string& puid, double timestamp);
};

}  // namespace CV
