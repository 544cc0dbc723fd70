#include "src/player/breath_anim.h"

void BreathAnim::reflect(dusk::Reflector<BreathAnim>& r) {
    r.field("anim", &BreathAnim::anim);
    r.field("breathAnim", &BreathAnim::breathAnim);
    r.field("idleAnim", &BreathAnim::idleAnim);
}

// "Fire2" is the secondary mouse button on the desktop; the touch layout maps it too.
void BreathAnim::update() {
    if (!anim) return;
    if (engine().input().getKey(dusk::KeyCode::Mouse1)) anim->crossFade(idleAnim);
    else anim->play(breathAnim);
}
