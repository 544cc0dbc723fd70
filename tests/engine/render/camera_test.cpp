#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
};

class CameraRays : public ::testing::TestWithParam<Pose> {};

TEST_P(CameraRays, CentreRayIsForwardAndScreenPointsRoundTrip) {
    const Pose& p = GetParam();
    LogCapture log;
    Engine engine;
    engine.system<Screen>().setResolution(1280, 720, false);
    GameObject& o = engine.createObject("Camera");
    o.setTag("MainCamera");
    auto* cam = o.addComponent<Camera>();
    cam->fieldOfView = p.fov;
    o.transform().setPosition(p.position);
    o.transform().setEulerAngles(p.euler);

    Ray centre = cam->viewportPointToRay({0.5f, 0.5f, 0.0f});
    expectNear(centre.direction, o.transform().forward());
    expectNear(centre.origin, p.position + o.transform().forward() * cam->nearClipPlane);
    EXPECT_EQ(Camera::main(engine), cam);

    const glm::vec3 points[] = {p.position + o.transform().forward() * 5.0f,
                                p.position + o.transform().forward() * 10.0f + o.transform().right() * 2.0f +
                                    o.transform().up() * 1.0f};
    for (const glm::vec3& w : points) {
        glm::vec3 s = cam->worldToScreenPoint(w);
        expectNear(cam->screenToWorldPoint(s), w, 1e-3f);
        Ray r = cam->screenPointToRay(s);
        glm::vec3 toPoint = glm::normalize(w - r.origin);
        expectNear(r.direction, toPoint, 1e-4f);
    }
    glm::vec3 c = cam->worldToScreenPoint(points[0]);
    EXPECT_NEAR(c.x, 640.0f, 1e-2);
    EXPECT_NEAR(c.y, 360.0f, 1e-2);
    EXPECT_NEAR(c.z, 5.0f, 1e-4);
    // +X is to the right of the screen, +Y up.
    glm::vec3 right = cam->worldToScreenPoint(points[1]);
    EXPECT_GT(right.x, 640.0f);
    EXPECT_GT(right.y, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRays,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, 60.0f}, Pose{{1, 2, 3}, {0, 90, 0}, 60.0f},
                                           Pose{{-4, 1.6f, 8}, {20, -35, 0}, 45.0f},
                                           Pose{{0, 5, 0}, {89, 0, 10}, 90.0f}));

TEST(Camera, MainIsTheEnabledCameraTaggedMainCameraAndCamerasSortByDepth) {
    LogCapture log;
    Engine engine;
    GameObject& world = engine.createObject("World");
    auto* worldCam = world.addComponent<Camera>();
    GameObject& arms = engine.createObject("Arms");
    auto* armsCam = arms.addComponent<Camera>();
    armsCam->depth = 1.0f;
    worldCam->depth = 0.0f;
    EXPECT_EQ(Camera::main(engine), nullptr);
    world.setTag("MainCamera");
    EXPECT_EQ(Camera::main(engine), worldCam);
    auto all = Camera::allCameras(engine);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], worldCam);
    EXPECT_EQ(all[1], armsCam);
    worldCam->setEnabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
