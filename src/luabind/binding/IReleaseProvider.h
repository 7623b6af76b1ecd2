#pragma once
// A component that takes its own instance back (a panel closing first); a binding's Release
// goes through it when its object has one.
namespace CV::Addressable {

class IReleaseProvider {
public:
    virtual ~IReleaseProvider() = default;
    virtual void Release() = 0;
};

}  // namespace CV::Addressable
