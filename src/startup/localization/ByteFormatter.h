#pragma once
// The "localize_key" formatter: "{0:localize_key()}" writes the translation of the key the
// value names; "{0:localize_key(tips_1)}" writes the translation of "tips_1" whatever the value.
#include "engine/localization/SmartFormatter.h"

namespace CV {

class ByteFormatter final : public engine::localization::IFormatterExtension {
public:
    static constexpr const char* kName = "localize_key";
    std::vector<std::string> Names() const override { return {kName}; }
    bool TryEvaluateFormat(engine::localization::FormattingInfo& info) override;
};

// Adds the formatter to the localisation system's smart formatter (again is harmless).
void RegisterLocalizeFormatter();

}  // namespace CV
