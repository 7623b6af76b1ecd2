#pragma once
// The start-up step that starts the support chat. It does not wait for the service: both
// events go out in the frame it runs.
#include "engine/core/Routine.h"
#include "framework/Startup.h"
#include "framework/events/Messenger.h"
#include "net/services/AIHelpManager.h"

namespace Quorv::AIHelp {

class AIHelpProcedure : public CV::ProcedureBase {
public:
    ENGINE_TYPE_NAME("Quorv.AIHelp.AIHelpProcedure")

    engine::Routine Execute(CV::GameManager&) override {
        CV::Messenger::Broadcast<>(CV::MessengerType::ON_AIHELP_INIT_START);
        AIHelpManager::Initialize();
        CV::Messenger::Broadcast<>(CV::MessengerType::ON_AIHELP_INIT_END);
        co_return;
    }
};

}  // namespace Quorv::AIHelp
