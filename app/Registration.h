#pragma once

namespace app {

// Every asset class the client's content may name.
void RegisterAllTypes();

}  // namespace app
