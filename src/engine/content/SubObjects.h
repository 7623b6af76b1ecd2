#pragma once
// A runtime object that holds named parts an address may pick ("mixer[Master/Music]",
// "atlas[sword]").
#include <string_view>

namespace engine {
class Object;
}

namespace engine::content {

class ISubObjects {
public:
    virtual ~ISubObjects() = default;
    // Null when it holds no part of that name.
    virtual Object* FindSubObject(std::string_view name) const = 0;
};

}  // namespace engine::content
