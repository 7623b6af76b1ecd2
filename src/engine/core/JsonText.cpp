#include "engine/core/JsonText.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<int> s_MaxDepth{JsonLimits::kDefaultMaxDepth};
}

int JsonLimits::MaxDepth() { return s_MaxDepth.load(std::memory_order_relaxed); }

void JsonLimits::SetMaxDepth(int depth) { s_MaxDepth.store(std::max(depth, 1), std::memory_order_relaxed); }

JsonTooDeep::JsonTooDeep(int limit) : std::runtime_error("JSON nested deeper than " + std::to_string(limit) + " levels") {}

}  // namespace engine
