#pragma once
// What changeState builds for each GameState value.
namespace bw {

// Registers one builder per screen state with the application's state machine.
void installScreenBuilders();

}  // namespace bw
