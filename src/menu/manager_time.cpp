/*
 * Hides two objects at start, then shows them and switches a camera off once the engine's clock
 * reaches timefinish.
 */
#include "src/menu/manager_time.h"

using namespace dusk;

void ManagerTime::reflect(Reflector<ManagerTime>& r) {
    r.field("timefinish", &ManagerTime::timefinish);
    r.field("player", &ManagerTime::player);
    r.field("button", &ManagerTime::button);
    r.field("Ui", &ManagerTime::Ui);
    r.field("camera", &ManagerTime::camera);
    r.field("time", &ManagerTime::time);
    r.field("test", &ManagerTime::test);
}

void ManagerTime::start() {
    if (player) player->setActive(false);
    if (button) button->setActive(false);
}

void ManagerTime::update() {
    time = timefinish - static_cast<float>(engine().time().time());
    // test makes the swap happen once, although time goes on falling below zero. With timefinish
    // at 5, the first update at 5 seconds or later does it.
    if (time <= 0.0f && !test) {
        test = true;
        if (player) player->setActive(true);
        if (button) button->setActive(true);
        if (camera) camera->setActive(false);
    }
}
