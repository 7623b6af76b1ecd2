/*
 * Delivers a named message to the components of one object that implement IMessageReceiver. The
 * overload without an argument passes an empty std::any to the other, which collects the receivers
 * as weak references before calling them.
 */
#include "engine/core/Messages.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

bool SendMessage(GameObject& object, std::string_view name, SendMessageOptions options) {
    return SendMessage(object, name, std::any(), options);
}

bool SendMessage(GameObject& object, std::string_view name, const std::any& argument, SendMessageOptions options) {
    // A receiver may add or destroy components: walk the ones there at the start that still live.
    std::vector<ObjRef<Component>> receivers;
    for (IMessageReceiver* receiver : object.GetComponents<IMessageReceiver>())
        receivers.emplace_back(dynamic_cast<Component*>(receiver));
    bool answered = false;
    for (const ObjRef<Component>& ref : receivers) {
        Component* component = ref.Get();
        // An earlier receiver may have freed this component, which gives null, or only queued it
        // for destruction.
        if (!component || component->IsDestroying()) continue;
        // The call stands left of ||, so later receivers still get the message after one has
        // answered.
        answered = dynamic_cast<IMessageReceiver*>(component)->ReceiveMessageWith(name, argument) || answered;
    }
    if (!answered && options == SendMessageOptions::RequireReceiver)
        Debug::LogFormat(LogType::Error, "SendMessage {0} has no receiver on {1}", std::string(name), object.name());
    return answered;
}

}  // namespace engine
