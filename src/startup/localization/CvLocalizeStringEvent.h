#pragma once
// The client's localised-text component: optional upper case, and switching its string to a
// key of its own collection or of another one.
#include <string>
#include <vector>

#include "engine/localization/FormatValue.h"
#include "engine/localization/LocalizeStringEvent.h"

namespace CV {

class CvLocalizeStringEvent : public engine::localization::LocalizeStringEvent {
public:
    ENGINE_TYPE_NAME("CV.CvLocalizeStringEvent")
    using Args = std::vector<engine::localization::FormatValue>;

    bool m_ToUpper = false;
    const std::string& originCollection() const { return m_OriginCollection; }

    void SetArgs(Args args);
    void SetString(const std::string& key, Args args = {});
    void SetOtherString(const std::string& collection, const std::string& key, Args args = {});
    bool CheckCollectionHasKey(const std::string& key) const;

protected:
    void Awake() override;
    void UpdateString(const std::string& value) override;

private:
    std::string m_OriginCollection;
};

}  // namespace CV
