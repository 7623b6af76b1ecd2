#pragma once
// Named messages to the components of one object, for components that answer messages by
// name (script components do); other components ignore them.
#include <string_view>

namespace engine {

class GameObject;

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when this component answered the message.
    virtual bool ReceiveMessage(std::string_view name) = 0;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Every component of the object, in component order, gets the message; true when one
// answered. With RequireReceiver a message nobody answered is logged as an error.
bool SendMessage(GameObject& object, std::string_view name, SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine
