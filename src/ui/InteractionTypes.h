#pragma once

namespace CV::UISystem {

// Lets object templates name the world-following, drag and tutorial-guide components and
// timelines name the guide's tracks and clips. Safe to call more than once.
void RegisterInteractionTypes();

// The scripts' view of them: UIFollow, the guide's timeline helper and spotlight. Register
// after the binding's scene types, so these are behaviours.
void RegisterInteractionLua();

}  // namespace CV::UISystem
