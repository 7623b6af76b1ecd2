#pragma once
// Named messages to the components of one object, for components that answer messages by
// name (script components do, and components that declare handlers); other components ignore
// them. A message may carry one argument of any type.
#include <any>
#include <string_view>

namespace engine {

class GameObject;

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when this component answered the message.
    virtual bool ReceiveMessage(std::string_view name) = 0;
    // The same with the message's argument (empty when it has none); receivers that take no
    // argument answer through ReceiveMessage.
    virtual bool ReceiveMessageWith(std::string_view name, const std::any& argument) {
        (void)argument;
        return ReceiveMessage(name);
    }
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Every component of the object, in component order, gets the message; true when one
// answered. With RequireReceiver a message nobody answered is logged as an error.
bool SendMessage(GameObject& object, std::string_view name, SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool SendMessage(GameObject& object, std::string_view name, const std::any& argument,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine
