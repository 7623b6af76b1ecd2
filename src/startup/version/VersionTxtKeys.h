#pragma once
// The localisation keys of the start-up texts and their cache while the version check runs.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CV {

class VersionTxtKeys {
public:
    static constexpr const char* CANCEL = "Common_word5";
    static constexpr const char* CONFIRM = "Common_word4";
    static constexpr const char* RETRY = "Login_Errors2";
    static constexpr const char* QUIT = "Common_word5";
    static constexpr const char* IGNORE = "Hotfix_ignore";
    static constexpr const char* NETWORK_ERROR = "Login_Errors1";
    static constexpr const char* HTTP_CONNECT_ERROR = "Hotfix_http_error";
    static constexpr const char* APP_NEW_VERSION = "Login_dec8";
    static constexpr const char* APP_DOWNLOAD_URL_ERROR = "Hotfix_app_download_url_error";
    static constexpr const char* APP_FILE_HASH_ERROR = "Hotfix_file_hash_error";
    static constexpr const char* APP_INSTALL_TIPS = "Hotfix_file_install";
    static constexpr const char* UPDATE_WITHOUT_WIFI_NOTE = "Login_dec12";
    static constexpr const char* VERSION_CHECK_NOTE = "Login_dec1";
    static constexpr const char* UPDATE_DOWNLOAD_TIPS = "Hotfix_downloading_tips";
    static constexpr const char* UPDATE_DOWNLOAD_ERROR = "Hotfix_download_error";
    static constexpr const char* AI_HELP_TXT = "AIhelp_0001";
    static constexpr const char* DIALOG_TITLE = "Login_Errors9";
    static constexpr const char* UPDATE_DIALOG_TITLE = "Login_dec7";
    static constexpr const char* UPDATE_PROGRESS_DEAD_TXT = "Login_dec2";
    static constexpr const char* UPDATE_PROGRESS_BODY_TXT = "Login_dec13";
    static constexpr const char* HELP = "Login_dec15";
    static constexpr const char* UPDATE = "Login_dec9";
    static constexpr const char* PRIVACY_POLICY_TXT = "Policy_0001";
    static constexpr const char* kRandomTipsFormat = "Login_tips{0}";
    static constexpr int kRandomTipsCount = 5;

    // Every start-up text in table order, then the tips.
    static const std::vector<const char*>& AllKeys();

    static void InitLocalizationTxt();
    // The cached text, or the key resolved now (not stored) while the cache is absent.
    static std::string GetLocalizationTxt(const std::string& key);
    static void Clear();
    static std::string GetRandomTipsTxt();
    static void ClearRandomTips() { m_RandomTips.reset(); }
    static bool cached() { return m_Key2TxtMap.has_value(); }

    // Resolves a key with no arguments; without one set, the localisation's default table
    // does (CvLocalizeUtil::GetLocalizeString).
    using Resolver = std::function<std::string(const std::string& key)>;
    static void SetResolver(Resolver resolver) { s_Resolver = std::move(resolver); }

private:
    static std::string Resolve(const std::string& key);

    static inline std::optional<std::map<std::string, std::string>> m_Key2TxtMap;
    static inline std::optional<std::vector<std::string>> m_RandomTips;
    static inline Resolver s_Resolver;
};

}  // namespace CV
