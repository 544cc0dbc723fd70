/*
 * Installs the window hooks ahead of runMain, which looks them up to choose its mode.
 */
#include "app/runner/runner.h"
#include "app/window/game_window.h"

int main(int argc, char** argv) {
    dusk::window::installGameWindow();
    return dusk::runMain(argc, argv);
}
