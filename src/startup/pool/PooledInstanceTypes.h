#pragma once

namespace Corvane::Addressable {

// Lets the runtime settings pick PooledInstanceProvider by its full name and templates name
// the pool's components. Safe to call more than once.
void RegisterPooledInstanceTypes();

}  // namespace Corvane::Addressable
