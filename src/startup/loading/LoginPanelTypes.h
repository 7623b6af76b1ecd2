#pragma once

namespace CV {

// Plugs the loading panel in: its template component "CV.GameLoginPanel", the panel behind
// ILoginPanel::Instance, and CV.LoginTool for the scripts. Safe to call more than once.
void RegisterLoginPanel();
// Adds CV.LoginTool to every environment the host creates.
void RegisterLoginToolLua();

}  // namespace CV
