/*
 * Steps a material's texture through a grid of frames and turns the object towards the main
 * camera. start() checks the grid and speed, shrinks the texture scale to one cell and launches
 * tile(), which advances index and has showFrame() shift the offset. update() handles the facing
 * on its own, so it runs even when start() refused the settings.
 */
#include "src/world/animated_tiled_texture.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/quaternion.hpp>

namespace {

dusk::Material* sheet(const dusk::GameObject& object) {
    auto* renderer = object.getComponent<dusk::MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

}  // namespace

void AnimatedTiledTexture::start() {
    // The negated test also refuses NaN. Returning before tile() starts keeps zero out of its
    // divisions.
    if (columns <= 0 || rows <= 0 || !(framesPerSecond > 0.0f)) {
        dusk::Debug::LogError(gameObject().path() +
                              ": AnimatedTiledTexture needs columns and rows above 0 and framesPerSecond above 0");
        return;
    }
    if (dusk::Material* m = sheet(gameObject()))
        m->setTextureScale("_MainTex", {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)});
    startCoroutine(tile());
}

dusk::Routine AnimatedTiledTexture::tile() {
    for (;;) {
        // The step comes before the drawing: with 2 × 2 frames and index at 0, the order shown is
        // 1, 2, 3, 0.
        index = index + 1 >= columns * rows ? 0 : index + 1;
        showFrame();
        co_await dusk::WaitForSeconds(1.0 / framesPerSecond);
    }
}

void AnimatedTiledTexture::showFrame() {
    dusk::Material* m = sheet(gameObject());
    if (!m) return;
    // The remainder picks the column and integer division the row: with 4 columns and 2 rows,
    // index 5 gives offset (0.25, 0.5).
    const glm::vec2 offset{static_cast<float>(index % columns) / static_cast<float>(columns),
                           static_cast<float>(index / columns) / static_cast<float>(rows)};
    m->setTextureOffset("_MainTex", offset);
}

void AnimatedTiledTexture::update() {
    // The sheet lies in the mesh's flat plane, whose normal is its up axis: forward along
    // the camera's down and up against its view puts the face towards the camera.
    dusk::Camera* camera = dusk::Camera::main(engine());
    if (!camera) return;
    const dusk::Transform& eye = camera->transform();
    const glm::vec3 forward = -eye.up();
    const glm::vec3 up = -eye.forward();
    transform().setRotation(glm::quatLookAtLH(glm::normalize(forward), glm::normalize(up)));
}

void AnimatedTiledTexture::reflect(dusk::Reflector<AnimatedTiledTexture>& r) {
    r.field("columns", &AnimatedTiledTexture::columns);
    r.field("rows", &AnimatedTiledTexture::rows);
    r.field("framesPerSecond", &AnimatedTiledTexture::framesPerSecond);
    r.field("index", &AnimatedTiledTexture::index);
}
