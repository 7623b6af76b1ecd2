#pragma once

namespace CV {

// Adds the binder of CV.CvLocalizeUtil, CV.CvLocalizeStringEvent and the locale values to
// every new Lua environment.
void RegisterLocalizationLua();

}  // namespace CV
