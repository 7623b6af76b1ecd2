#pragma once
#include <cstddef>

namespace engine::luamodules {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const char* text, std::size_t size);

}  // namespace engine::luamodules
