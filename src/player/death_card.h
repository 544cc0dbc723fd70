#pragma once
// The card a player sees after dying: the level has already started over (the health
// component reloads it at once), so the reloaded level opens under "You died." and the
// card fades away, instead of the player finding himself back at the start with no word.
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"

#include <string>
#include <utility>

// Carries "the player died in this scene" across the reload that the death asks for.
class DeathRecord : public dusk::EngineSystem {
public:
    explicit DeathRecord(dusk::Engine&) {}
    void died(std::string scene) { scene_ = std::move(scene); }
    // True once, for the level the death reloaded; any other level clears it.
    bool takeFor(const std::string& scene) { return std::exchange(scene_, std::string()) == scene && !scene.empty(); }

private:
    std::string scene_;
};

class DeathCard : public dusk::Component {
    DUSK_COMPONENT(DeathCard)
public:
    dusk::Ref<dusk::GameObject> card;     // shown over the HUD while the card lasts
    dusk::Ref<dusk::CanvasGroup> group;   // its fade
    float holdSeconds = 1.2f;             // fully shown
    float fadeSeconds = 2.0f;             // then faded out over this
    float shownFor = -1.0f;               // seconds since it came up; below 0 when not showing

    void start() override;
    void update() override;
};
