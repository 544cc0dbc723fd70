/*
 * Turns a camera's fields and its object's transform into matrices, rays and point conversions,
 * and finds the cameras a scene draws with. The conversions meet in viewport space: screen points
 * are mapped through pixelRect, then scaled by the tangent of half the field of view into camera
 * space, and last placed by the transform. Nothing is cached per camera, so a changed field or
 * screen size counts from the next call. Only the search for the main camera keeps its result, in
 * a static shared by all callers.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

DUSK_ENUM(dusk::CameraClearFlags, {"Skybox", dusk::CameraClearFlags::Skybox},
          {"SolidColor", dusk::CameraClearFlags::SolidColor}, {"Depth", dusk::CameraClearFlags::Depth},
          {"Nothing", dusk::CameraClearFlags::Nothing})

namespace dusk {

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("depth", &Camera::depth);
    r.field("rect", &Camera::rect);
    r.field("clearFlags", &Camera::clearFlags);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("cullingMask", &Camera::cullingMask);
}

void Camera::awake() { engine().system<RenderSystem>(); }

namespace {
float tanHalfFov(const Camera& c) {
    // Keeps the tangent finite and above zero, since worldToViewportPoint divides by it.
    // projectionMatrix uses the same limits, so picking and drawing agree.
    float fov = std::clamp(c.fieldOfView, 0.01f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}
}  // namespace

Camera* Camera::main(const Engine& engine) {
    // Asked for many times a frame. The answer depends only on tags, activity, enabled flags
    // and which components exist, and each of those changes the scene's change count; the
    // camera's object being alive tells a later engine at the same address from this one.
    struct Found {
        const Engine* engine = nullptr;
        std::uint64_t at = 0;
        std::weak_ptr<GameObject> object;
        Camera* camera = nullptr;
    };
    static Found found;
    // All three must hold: same engine, unchanged scene, object still alive. A search that finds
    // nothing is not stored, so without a main camera each call searches again.
    if (found.engine == &engine && found.at == engine.sceneChanges() && !found.object.expired()) return found.camera;
    for (GameObject* o : engine.findGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled()) {
                found = {&engine, engine.sceneChanges(), o->weak_from_this(), c};
                return c;
            }
    return nullptr;
}

Camera* Camera::main() {
    Engine* e = Engine::current();
    return e ? main(*e) : nullptr;
}

std::vector<Camera*> Camera::allCameras(const Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order the engine returned them in.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec2 Camera::screenSize() const {
    const Screen& s = engine().system<Screen>();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

Rect Camera::pixelRect() const {
    glm::vec2 s = screenSize();
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // A rectangle without height gives 1 rather than a division by zero.
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so camera space keeps world units; seesSphere relies on this
    // when it compares a radius with distances there.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), nearClipPlane,
                                 farClipPlane);
}

Ray Camera::viewportPointToRay(const glm::vec3& v) const {
    float ty = tanHalfFov(*this), tx = ty * aspect();
    // With z fixed at 1, multiplying by nearClipPlane gives the point on the near plane. For a 90
    // degree view of aspect 1, viewport (1, 0.5) gives (1, 0, 1), which is 45 degrees to the
    // right.
    glm::vec3 dirCam((v.x * 2.0f - 1.0f) * tx, (v.y * 2.0f - 1.0f) * ty, 1.0f);
    const Transform& t = transform();
    glm::quat rot = t.rotation();
    return Ray(t.position() + rot * (dirCam * nearClipPlane), rot * dirCam);
}

Ray Camera::screenPointToRay(const glm::vec3& s) const { return viewportPointToRay(screenToViewportPoint(s)); }

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 p = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    float ty = tanHalfFov(*this), tx = ty * aspect();
    // A point in the camera's plane has no image; keep it finite and far off-screen.
    float z = std::abs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
    // Divides by the guarded z but returns the true one: a point behind the camera comes back with
    // negative z and its x and y flipped, so callers must test z first.
    return {(p.x / (z * tx)) * 0.5f + 0.5f, (p.y / (z * ty)) * 0.5f + 0.5f, p.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
    float ty = tanHalfFov(*this), tx = ty * aspect();
    // Reverses worldToViewportPoint: v.z is the depth along the view direction, not the distance
    // from the eye, and the sideways offsets grow with it.
    glm::vec3 cam((v.x * 2.0f - 1.0f) * tx * v.z, (v.y * 2.0f - 1.0f) * ty * v.z, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * cam;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

bool Camera::seesSphere(const glm::vec3& center, float radius) const {
    glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(center, 1.0f));
    if (c.z + radius < nearClipPlane || c.z - radius > farClipPlane) return false;
    float ty = tanHalfFov(*this), tx = ty * aspect();
    // Outward normals of the four side planes, which all pass through the eye. The right plane
    // holds x = tx * z, so the dot product with c is the signed distance outside it, and the
    // sphere is dropped once that exceeds its radius.
    const glm::vec3 planes[4] = {glm::normalize(glm::vec3(1, 0, -tx)), glm::normalize(glm::vec3(-1, 0, -tx)),
                                 glm::normalize(glm::vec3(0, 1, -ty)), glm::normalize(glm::vec3(0, -1, -ty))};
    for (auto& n : planes)
        if (glm::dot(n, c) > radius) return false;
    return true;
}

std::vector<ImageEffect*> Camera::imageEffects() const {
    std::vector<ImageEffect*> out;
    for (ImageEffect* e : gameObject().getComponents<ImageEffect>())
        if (e->enabled()) out.push_back(e);
    return out;
}

}  // namespace dusk
