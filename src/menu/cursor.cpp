/*
 * Shows the pointer and releases its lock once, when the component starts.
 */
#include "src/menu/cursor.h"

#include "engine/input/input.h"

using namespace dusk;

void cursor::reflect(Reflector<cursor>&) {}

void cursor::start() {
    engine().input().setCursorVisible(true);
    engine().input().setCursorLockState(CursorLockMode::None);
}
