#pragma once
// A button: a click while interactable runs its onClick level event.
#include "engine/core/level_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace dusk {

class Button : public Selectable, public PointerClickHandler {
    DUSK_COMPONENT(Button)
public:
    LevelEvent onClick;
    void onPointerClick(PointerEventData& e) override;
    // As a click, for level events and the console.
    void press();
};

}  // namespace dusk
