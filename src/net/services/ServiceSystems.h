#pragma once
// Registers the outside-service wrappers' start-up classes and their script faces.
namespace CV {

void RegisterServiceSystems();
void RegisterServicesLua();

}  // namespace CV
