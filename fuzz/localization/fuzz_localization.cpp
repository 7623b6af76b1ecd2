// A smart-format text of a string table, formatted with the formatter and extensions the
// client installs, against a few argument kinds.
#include <vector>

#include "engine/localization/FormatValue.h"
#include "engine/localization/LocalizationSettings.h"
#include "startup/localization/ByteFormatter.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool s_Registered = (fuzz::Setup(), CV::RegisterLocalizeFormatter(), true);
    (void)s_Registered;
    using engine::localization::FormatValue;
    std::vector<FormatValue> args{FormatValue(3), FormatValue("text"), FormatValue(2.5)};
    engine::localization::LocalizationSettings::GetSmartFormatter().Format(fuzz::Text(data, size), args);
    return 0;
}
