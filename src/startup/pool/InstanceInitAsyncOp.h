#pragma once
// Initialises the provider as an operation of the content system; the result is a bool.
#include <functional>

#include "engine/content/AsyncOperation.h"
#include "startup/pool/PooledInstanceProvider.h"

namespace Corvane::Addressable {

class PooledInstanceProvider::InstanceInitAsyncOp final : public engine::content::AsyncOperationBase {
public:
    explicit InstanceInitAsyncOp(std::function<bool()> callback) : m_CallBack(std::move(callback)) {}
    std::string DebugName() const override { return "InstanceInitAsyncOp"; }

protected:
    void Execute() override {
        bool result = m_CallBack ? m_CallBack() : true;
        Complete(std::any(result), true, nullptr);
    }

private:
    std::function<bool()> m_CallBack;
};

}  // namespace Corvane::Addressable
