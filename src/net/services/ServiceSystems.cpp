/*
 * Registers the start-up class of each outside service as a kind of SystemStartup, then adds the
 * services' script bindings.
 */
#include "net/services/ServiceSystems.h"

#include "engine/assets/AssetTypes.h"
#include "framework/Startup.h"
#include "net/services/aihelp/AIHelpSystem.h"
#include "net/services/appsflyer/AppsFlyerSystem.h"
#include "net/services/bugly/BuglySystem.h"
#include "net/services/firebase/FirebaseSystem.h"
#include "net/services/thinkinganalytics/ThinkingAnalyticsSystem.h"

namespace CV {

void RegisterServiceSystems() {
    // The second type is the base the class is registered under; a start-up class for another
    // service needs a line of its own here.
    engine::AssetTypes::Register<Bugly::BuglyStartup, SystemStartup>();
    engine::AssetTypes::Register<Quorv::AIHelp::AIHelpStartup, SystemStartup>();
    engine::AssetTypes::Register<Quorv::AppsFlyerSDK::AppsFlyerStartup, SystemStartup>();
    engine::AssetTypes::Register<Quorv::Firebase::FirebaseStartup, SystemStartup>();
    engine::AssetTypes::Register<Quorv::ThinkingAnalytics::ThinkingAnalyticsStartup, SystemStartup>();
    RegisterServicesLua();
}

}  // namespace CV
