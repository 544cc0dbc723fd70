#include "src/menu/time_waiting.h"

using namespace dusk;

void timeWaiting::reflect(Reflector<timeWaiting>& r) {
    r.field("timefinish", &timeWaiting::timefinish);
    r.field("button", &timeWaiting::button);
    r.field("time", &timeWaiting::time);
    r.field("test", &timeWaiting::test);
}

void timeWaiting::start() {
    if (button) button->setActive(false);
}

// The game clock counts from the start of the application, not of this scene.
void timeWaiting::update() {
    time = timefinish - static_cast<float>(engine().time().time());
    if (time <= 0.0f && !test) {
        test = true;
        if (button) button->setActive(true);
    }
}
