#pragma once
// The request-result kind that the bus event "ON_VERSION_REQUEST_END" carries. The bus
// declares it by this name; it mirrors engine::web::Result value for value.
#include "engine/web/WebResult.h"
#include "framework/events/MessengerEvents.h"

namespace engine::web {

enum class WebRequestResult : int {
    InProgress = static_cast<int>(Result::InProgress),
    Success = static_cast<int>(Result::Success),
    ConnectionError = static_cast<int>(Result::ConnectionError),
    ProtocolError = static_cast<int>(Result::ProtocolError),
    DataProcessingError = static_cast<int>(Result::DataProcessingError),
};

static_assert(static_cast<int>(WebRequestResult::DataProcessingError) == 4);

inline WebRequestResult ToWebRequestResult(Result result) { return static_cast<WebRequestResult>(static_cast<int>(result)); }

}  // namespace engine::web
