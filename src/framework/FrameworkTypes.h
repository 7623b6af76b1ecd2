#pragma once

namespace CV {

// Registers the framework's asset classes (settings, startups, procedures) with the asset registry.
void RegisterFrameworkTypes();

}  // namespace CV
