#include "engine/anim/animation_system.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/cutscene_player.h"

namespace dusk {

void AnimationSystem::add(Animation& a) { animations_.emplace_back(&a); }
void AnimationSystem::add(Animator& a) { animators_.emplace_back(&a); }
void AnimationSystem::add(CutscenePlayer& c) { cutscenes_.emplace_back(&c); }

namespace {
// Runs `step` on each live, enabled member; members added meanwhile wait for next frame.
template <class T, class F>
void each(Engine& engine, std::vector<Ref<T>>& list, F&& step) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        T* c = list[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        engine.guarded(*c, "animation", [&] { step(*c); });
    }
}
}  // namespace

void AnimationSystem::afterUpdate() {
    const float dt = engine_.time().deltaTime();
    // Cut-scenes first: they switch objects on and off that the others then animate.
    each(engine_, cutscenes_, [&](CutscenePlayer& c) { c.advance(dt); });
    each(engine_, animators_, [&](Animator& a) { a.advance(dt); });
    each(engine_, animations_, [&](Animation& a) { a.advance(dt); });
}

}  // namespace dusk
