#include "src/game/save_notification.h"

void SaveNotification::reflect(dusk::Reflector<SaveNotification>& r) {
    using S = SaveNotification;
    r.field("saveNotification", &S::saveNotification);
    r.field("isFaded", &S::isFaded);
    r.field("s_image", &S::s_image);
    r.field("s_text", &S::s_text);
    r.method("ShowSaveNotification", &S::ShowSaveNotification);
}

void SaveNotification::start() {
    if (saveNotification) saveNotification->setActive(false);
    isFaded = false;
}

// Once a notice has faded, `isFaded` stays set: later notices run their fades on the
// hidden object, as the level was built to expect.
void SaveNotification::ShowSaveNotification(float time) {
    if (!isFaded && saveNotification) saveNotification->setActive(true);
    startCoroutine(Show(time));
}

dusk::Routine SaveNotification::Show(float time) {
    if (s_image) s_image->crossFadeAlpha(1.0f, 0.5f, false);
    if (s_text) s_text->crossFadeAlpha(1.0f, 0.5f, false);
    co_await dusk::WaitForSeconds(time);
    if (s_image) s_image->crossFadeAlpha(0.1f, 0.5f, false);
    if (s_text) s_text->crossFadeAlpha(0.1f, 0.5f, false);
    if (saveNotification) saveNotification->setActive(false);
    isFaded = true;
    co_await dusk::NextFrame();
}
