#pragma once
// Registers the outside-service wrappers' start-up classes and their script faces.
namespace CV {

void RegisterServiceSystems();

}  // namespace CV
