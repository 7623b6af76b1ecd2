#pragma once
// The texts scripts hand to widgets by id: one container for the process, made on first use.
#include <string>

#include "framework/utility/ArrayBasedKVContainer.h"

namespace CV::String {

class StringContainer : public Common::ArrayBasedKVContainer<std::string> {
public:
    static constexpr int kInitialCapacity = 256;

    static StringContainer& Instance();

private:
    StringContainer() : ArrayBasedKVContainer(kInitialCapacity) {}
};

}  // namespace CV::String
