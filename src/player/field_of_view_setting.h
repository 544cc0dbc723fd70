#pragma once
// The player's chosen field of view (the "Game" section's "FieldOfView", 60°–110°), on the
// camera it widens. Without a stored choice the level's own camera angle stands. Zooming,
// aiming and the look keep working from the level's angles: they scale them by the choice
// over the level's angle, so a zoom stays the same share of the normal view, and the look,
// which turns in proportion to the current view, keeps the same feel on screen. The angle is
// the vertical one: a wider window widens the sides and keeps the height.
#include "engine/core/core.h"
#include "engine/render/camera.h"

class Dravik_GameManager;

class FieldOfViewSetting : public dusk::Component {
    DUSK_COMPONENT(FieldOfViewSetting)
public:
    static constexpr float kNarrowest = 60.0f;
    static constexpr float kWidest = 110.0f;

    // The camera it sets; the one on this object when left empty.
    dusk::Ref<dusk::Camera> camera;
    // The camera's angle as the level made it (taken when the level is built).
    float levelFieldOfView = 60.0f;
    // The angle in use: the level's until the player chooses one.
    float fieldOfView = 60.0f;

    void awake() override;
    void start() override;
    void update() override;

    // The choice over the level's angle: what the zoom, the aim and the look multiply by.
    float Scale() const;
    // Takes a new angle (held within 60°–110°) and scales the camera's present view with it,
    // so a zoom under way stays a zoom.
    void SetFieldOfView(float degrees);
    // Reads "FieldOfView" again; no key gives the level's angle back.
    void ReadSetting();

    // The setting on this camera's object, if it has one (look it up once, at start).
    static FieldOfViewSetting* Of(const dusk::Camera* camera);
    // Its scale, 1 without a setting.
    static float ScaleOf(const FieldOfViewSetting* setting) { return setting ? setting->Scale() : 1.0f; }

private:
    dusk::Ref<Dravik_GameManager> gameManager_;
};
