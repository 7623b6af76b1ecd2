/*
 * Registers the component type and a provider whose lambda delays GameLoginPanel::Instance until a
 * panel is asked for; nothing is created here.
 */
#include "startup/loading/LoginPanelTypes.h"

#include "engine/content/ComponentTypes.h"
#include "startup/loading/GameLoginPanel.h"
#include "startup/loading/ILoginPanel.h"

namespace CV {

void RegisterLoginPanel() {
    engine::content::ComponentTypes::Register<GameLoginPanel>(GameLoginPanel::kTypeName);
    ILoginPanel::SetProvider([]() -> ILoginPanel* { return GameLoginPanel::Instance(); });
    RegisterLoginToolLua();
}

}  // namespace CV
