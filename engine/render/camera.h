#pragma once
// A camera: a perspective view from its object along +Z (up +Y, +X right). The main camera
// is the enabled camera on an active object tagged "MainCamera". Cameras draw in order of
// `depth` (the arms camera draws after the world camera with a higher depth).
//
// Spaces: viewport (0..1 across the camera's rectangle, origin bottom-left), screen (pixels,
// origin bottom-left, y up; the z of a screen or viewport point is the distance along the
// view direction) and world.
#include "engine/core/ray.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace dusk {

class ImageEffect;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    DUSK_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Rect rect{0, 0, 1, 1};  // viewport rectangle, fractions of the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1;  // layers drawn

    void awake() override;

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(const Engine& engine);
    static Camera* main();
    // Enabled cameras on active objects, in draw order.
    static std::vector<Camera*> allCameras(const Engine& engine);

    // Screen size in pixels (from the engine's Screen) and this camera's part of it.
    glm::vec2 screenSize() const;
    Rect pixelRect() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    // OpenGL-style clip space, with the view looking down +Z.
    glm::mat4 projectionMatrix() const;

    Ray viewportPointToRay(const glm::vec3& viewportPoint) const;
    Ray screenPointToRay(const glm::vec3& screenPoint) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& screenPoint) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& viewportPoint) const;
    // Whether a world-space sphere lies at least partly inside the view.
    bool seesSphere(const glm::vec3& center, float radius) const;

    // The enabled image effects on this camera's object, in component order.
    std::vector<ImageEffect*> imageEffects() const;
};

}  // namespace dusk
