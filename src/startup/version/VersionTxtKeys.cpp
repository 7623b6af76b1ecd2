#include "startup/version/VersionTxtKeys.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "startup/localization/CvLocalizeUtil.h"

namespace CV {

const std::vector<const char*>& VersionTxtKeys::AllKeys() {
    static const std::vector<const char*> s_Keys = {
        CANCEL, CONFIRM, RETRY, QUIT, IGNORE, NETWORK_ERROR, HTTP_CONNECT_ERROR, APP_NEW_VERSION,
        APP_DOWNLOAD_URL_ERROR, APP_FILE_HASH_ERROR, APP_INSTALL_TIPS, UPDATE_WITHOUT_WIFI_NOTE, VERSION_CHECK_NOTE,
        UPDATE_DOWNLOAD_TIPS, UPDATE_DOWNLOAD_ERROR, AI_HELP_TXT, DIALOG_TITLE, UPDATE_DIALOG_TITLE,
        UPDATE_PROGRESS_DEAD_TXT, UPDATE_PROGRESS_BODY_TXT, HELP, UPDATE, PRIVACY_POLICY_TXT,
    };
    return s_Keys;
}

std::string VersionTxtKeys::Resolve(const std::string& key) {
    return s_Resolver ? s_Resolver(key) : CvLocalizeUtil::GetLocalizeString(key);
}

void VersionTxtKeys::InitLocalizationTxt() {
    std::map<std::string, std::string> texts;
    for (const char* key : AllKeys()) {
        if (!texts.contains(key)) texts.emplace(key, Resolve(key));
    }
    m_Key2TxtMap = std::move(texts);
    GetRandomTipsTxt();
}

std::string VersionTxtKeys::GetLocalizationTxt(const std::string& key) {
    if (m_Key2TxtMap) {
        if (auto it = m_Key2TxtMap->find(key); it != m_Key2TxtMap->end()) return it->second;
    }
    return Resolve(key);
}

void VersionTxtKeys::Clear() { m_Key2TxtMap.reset(); }

std::string VersionTxtKeys::GetRandomTipsTxt() {
    if (!m_RandomTips) {
        std::vector<std::string> tips;
        for (int i = 1; i <= kRandomTipsCount; ++i) tips.push_back(Resolve(engine::Format(kRandomTipsFormat, i)));
        m_RandomTips = std::move(tips);
    }
    return (*m_RandomTips)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_RandomTips->size())))];
}

}  // namespace CV
