#pragma once
// Connects the game binary's runner to the window: after this, a start without --headless
// plays the level in a window (or says in one line that there is no display).
namespace dusk::window {

void installGameWindow();

}  // namespace dusk::window
