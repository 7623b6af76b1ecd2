/*
 * Lets one localised text embed another by looking its key up through CvLocalizeUtil.
 */
#include "startup/localization/ByteFormatter.h"

#include "engine/localization/LocalizationSettings.h"
#include "startup/localization/CvLocalizeUtil.h"

namespace CV {

bool ByteFormatter::TryEvaluateFormat(engine::localization::FormattingInfo& info) {
    std::string key = info.formatterOptions.empty() ? info.currentValue.ToText() : std::string(info.formatterOptions);
    // No arguments are passed on, so placeholders inside the embedded text are written
    // unformatted. A missing key writes the not-found text and still counts as handled.
    info.Write(CvLocalizeUtil::GetLocalizeString(key));
    return true;
}

void RegisterLocalizeFormatter() {
    auto& formatter = engine::localization::LocalizationSettings::GetSmartFormatter();
    if (!dynamic_cast<ByteFormatter*>(formatter.FindExtension(ByteFormatter::kName)))
        formatter.AddExtension(std::make_shared<ByteFormatter>());
}

}  // namespace CV
