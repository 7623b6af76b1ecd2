/*
 * Changes the key, collection or arguments of a localised text and makes sure the result is shown
 * again. The setters store the arguments first and then set the reference, refreshing by hand when
 * SetReference reports no change. The finished text passes through UpdateString, where upper case
 * is applied.
 */
#include "startup/localization/CvLocalizeStringEvent.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/TextCase.h"

namespace CV {

using namespace engine::localization;

namespace {
// True for an empty string too, since all_of holds on an empty range.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}
std::shared_ptr<const StringTable> TableOf(const std::string& collection) {
    return LocalizationSettings::GetStringDatabase().GetTable(collection, LocalizationSettings::SelectedLocale());
}
}  // namespace

// Remembers the starting collection, because SetOtherString may later point the reference
// elsewhere.
void CvLocalizeStringEvent::Awake() { m_OriginCollection = StringReference().TableReference(); }

// Upper case is applied to the final text, arguments included. Setting m_ToUpper alone does not
// redraw; it takes effect at the next update.
void CvLocalizeStringEvent::UpdateString(const std::string& value) {
    LocalizeStringEvent::UpdateString(m_ToUpper ? ToUpper(value) : value);
}

void CvLocalizeStringEvent::SetArgs(Args args) {
    StringReference().SetArguments(std::move(args));
    RefreshString();
}

void CvLocalizeStringEvent::SetString(const std::string& key, Args args) {
    StringReference().SetArguments(std::move(args));
    // A blank key such as "  " becomes the empty entry, while the collection currently referenced
    // is kept.
    std::string entry = IsBlank(key) ? std::string() : key;
    if (!StringReference().SetReference(StringReference().TableReference(), entry)) RefreshString();
}

void CvLocalizeStringEvent::SetOtherString(const std::string& collection, const std::string& key, Args args) {
    // Checked before anything is changed, so an unknown collection leaves the old text and
    // arguments in place.
    if (!TableOf(collection)) {
        engine::Debug::LogError("本地化Collection [" + collection + "] 不存在, 请先创建");
        return;
    }
    StringReference().SetArguments(std::move(args));
    // The new arguments show even when the reference stays the same.
    if (!StringReference().SetReference(collection, key)) RefreshString();
}

// Asks the starting collection, not the one currently referenced; the default table stands in when
// none was recorded.
bool CvLocalizeStringEvent::CheckCollectionHasKey(const std::string& key) const {
    std::string collection = m_OriginCollection.empty() ? LocalizationSettings::GetStringDatabase().DefaultTable() : m_OriginCollection;
    auto table = TableOf(collection);
    return table && table->GetEntry(key);
}

}  // namespace CV
