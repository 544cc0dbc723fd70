/*
 * Builds a frame by hand: one camera pass filled with a floor, walls and boxes, then lights and a
 * HUD if the options ask for them. The pass is moved into the frame once its items and lights are
 * complete, so additions to it belong before that. The screen size affects the HUD alone.
 */
#include "app/window/sample_scene.h"

#include "app/window/shapes.h"
#include "app/window/view_math.h"

namespace dusk::gfx {
namespace {

void box(CameraPass& pass, glm::vec3 at, glm::vec3 size, glm::vec4 color, glm::vec3 emission = {}) {
    DrawItem d;
    d.mesh = shapeMesh(Shape::Cube);
    d.model = modelMatrix(at, glm::quat(1, 0, 0, 0), size);
    d.color = color;
    d.emission = emission;
    pass.items.push_back(d);
}

}  // namespace

Frame sampleRoom(glm::ivec2 screen, const SampleOptions& o) {
    Frame f;
    CameraPass pass;
    pass.position = o.eye;
    pass.view = viewMatrix(o.eye, o.look);
    pass.fieldOfView = 60.0f;
    pass.background = {0.01f, 0.01f, 0.015f};
    pass.ambient = {0.035f, 0.035f, 0.045f};
    // Fog and background share a colour, so distant surfaces fade into the backdrop instead of
    // standing out against it.
    pass.fog = {true, {0.01f, 0.01f, 0.015f}, 4.0f, 30.0f};

    DrawItem floor;
    floor.mesh = shapeMesh(Shape::Plane);
    floor.model = modelMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0), {1.2f, 1, 1.2f});
    floor.color = {0.45f, 0.38f, 0.3f, 1};
    pass.items.push_back(floor);
    const glm::vec4 wall{0.55f, 0.55f, 0.5f, 1};
    // The side behind the default eye, which looks toward +Z, gets no wall.
    box(pass, {0, 1.5f, 6}, {12, 3, 0.2f}, wall);
    box(pass, {-6, 1.5f, 0}, {0.2f, 3, 12}, wall);
    box(pass, {6, 1.5f, 0}, {0.2f, 3, 12}, wall);
    box(pass, {0, 3.05f, 0}, {12, 0.1f, 12}, {0.3f, 0.3f, 0.3f, 1});
    box(pass, {-1.5f, 0.5f, 2}, {1, 1, 1}, {0.7f, 0.2f, 0.15f, 1});
    box(pass, {1.2f, 0.35f, 1.2f}, {0.7f, 0.7f, 0.7f}, {0.2f, 0.4f, 0.7f, 1});
    box(pass, {2.5f, 0.4f, 3.5f}, {1.6f, 0.8f, 0.8f}, {0.5f, 0.35f, 0.2f, 1});
    for (int i = 0; i < 40; ++i) {  // shelves of small things, so the bench has work
        // Steps of 0.27 leave gaps of 0.07 between cubes 0.2 wide. The last one sits at 5.03,
        // short of the side wall at 6, and heights cycle through 1.2, 1.55 and 1.9.
        float x = -5.5f + 0.27f * static_cast<float>(i % 40);
        box(pass, {x, 1.2f + 0.35f * static_cast<float>(i % 3), 5.7f}, {0.2f, 0.25f, 0.2f}, {0.6f, 0.6f, 0.4f, 1});
    }
    // A lamp bulb that glows whether lit or not reads as "switched off" only by its
    // emission, like the house's lamps.
    box(pass, {0, 2.8f, 2}, {0.2f, 0.2f, 0.2f}, {1, 1, 0.9f, 1}, o.lamps ? glm::vec3(1, 0.9f, 0.7f) : glm::vec3(0));
    if (o.lamps) {
        LightItem lamp;
        lamp.kind = LightKind::Point;
        // Just under the bulb, whose cube spans 2.7 to 2.9, rather than inside it.
        lamp.position = {0, 2.6f, 2};
        lamp.color = {1.0f, 0.85f, 0.65f};
        lamp.intensity = 1.6f;
        lamp.range = 9.0f;
        pass.lights.push_back(lamp);
        LightItem torch;
        torch.kind = LightKind::Spot;
        // The offset is along world axes: turning the view swings the beam but does not move its
        // starting point.
        torch.position = o.eye + glm::vec3(0.2f, -0.2f, 0);
        torch.direction = o.look * glm::vec3(0, 0, 1);
        torch.color = {0.95f, 0.95f, 1.0f};
        torch.intensity = 2.0f;
        torch.range = 14.0f;
        torch.spotAngle = 50.0f;
        pass.lights.push_back(torch);
    }
    f.passes.push_back(std::move(pass));
    f.effects.vignette = 0.35f;
    if (o.hud) {
        const auto w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
        // Centred by taking off half its 4 pixels: on 1280 × 720 the corner is at 638, 358.
        f.addQuad({{w / 2 - 2, h / 2 - 2, 4, 4}, {0, 0, 1, 1}, {1, 1, 1, 0.8f}, nullptr});
        // Overlay heights count from the bottom, so this line sits below the crosshair, at 216 of
        // 720.
        f.addText({"捡起 KEY", {w / 2, h * 0.3f}, 28.0f, {1, 1, 1, 1}, TextAlign::Center});
    }
    return f;
}

}  // namespace dusk::gfx
