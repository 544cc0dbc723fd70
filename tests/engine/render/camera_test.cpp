/*
 * Checks the camera's conversions between world, viewport and screen, and how the main camera is
 * chosen. The conversions depend on the Screen system, so those tests fix a resolution before they
 * ask for points or rays. A world point goes to the screen and back, and a ray through the same
 * screen point must lead to it. The choice of main camera is asked again after each change of tag,
 * enabled state, active state or lifetime.
 */
#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dusk;

namespace {

// Compares each axis on its own, so a failure shows which one is off.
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
    // Rays start on the near plane, not at the camera's position, so the origin is offset by
    // nearClipPlane along forward.
    expectNear(centre.origin, p.position + o.transform().forward() * cam->nearClipPlane);
    EXPECT_EQ(Camera::main(engine), cam);

    // One point lies straight ahead, where an error in x or y scaling cannot show; the other is
    // off to the right and up to reveal it.
    const glm::vec3 points[] = {p.position + o.transform().forward() * 5.0f,
                                p.position + o.transform().forward() * 10.0f + o.transform().right() * 2.0f +
                                    o.transform().up() * 1.0f};
    for (const glm::vec3& w : points) {
        glm::vec3 s = cam->worldToScreenPoint(w);
        // The z of a screen point is the distance along the view direction, 5 for the first point
        // below; without it the way back to the world would not be defined.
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

// The first pose is unrotated at the origin, where a missing rotation or translation would go
// unnoticed; the others add both and vary the field of view.
INSTANTIATE_TEST_SUITE_P(Poses, CameraRays,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, 60.0f}, Pose{{1, 2, 3}, {0, 90, 0}, 60.0f},
                                           Pose{{-4, 1.6f, 8}, {20, -35, 0}, 45.0f},
                                           Pose{{0, 5, 0}, {89, 0, 10}, 90.0f}));

// The field of view is the vertical one: a wider window sees as far up and down and more at
// the sides. A point at the top of a 60° view is at the top edge on every screen; one 50° to
// the side is off a 4:3 or 16:9 screen and on an ultrawide one.
TEST(Camera, AWiderScreenKeepsTheHeightOfTheViewAndSeesMoreAtTheSides) {
    struct Case {
        int width, height;
        bool seesFiftyDegreesAside;
    } cases[] = {{800, 600, false}, {1280, 720, false}, {2560, 1080, true}, {3440, 1440, true}};
    for (const Case& c : cases) {
        Engine engine;
        engine.system<Screen>().setResolution(c.width, c.height, false);
        GameObject& o = engine.createObject("Camera");
        auto* cam = o.addComponent<Camera>();
        cam->fieldOfView = 60.0f;
        // At distance 10 the top edge is at tan 30° * 10 = 5.77, and the side point at tan 50° *
        // 10 = 11.92. Half the visible width is 5.77 times the aspect ratio: 7.7 at 4:3, 10.3 at
        // 16:9 and 13.7 at 2560x1080.
        const float up = std::tan(glm::radians(30.0f)) * 10.0f, aside = std::tan(glm::radians(50.0f)) * 10.0f;
        EXPECT_NEAR(cam->worldToScreenPoint({0, up, 10}).y, static_cast<float>(c.height), 0.5f) << c.width;
        const float x = cam->worldToScreenPoint({aside, 0, 10}).x;
        EXPECT_EQ(x < static_cast<float>(c.width), c.seesFiftyDegreesAside) << c.width << "x" << c.height << ": " << x;
    }
}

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
    // Sorted by rising depth, and a camera is listed whether or not it carries the tag.
    auto all = Camera::allCameras(engine);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], worldCam);
    EXPECT_EQ(all[1], armsCam);
    worldCam->setEnabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    // Whatever changes the answer is seen at once, however often it was asked before.
    worldCam->setEnabled(true);
    EXPECT_EQ(Camera::main(engine), worldCam);
    arms.setTag("MainCamera");
    // Both cameras carry the tag here, so the inactive object is what rules worldCam out.
    world.setActive(false);
    EXPECT_EQ(Camera::main(engine), armsCam);
    world.setActive(true);
    arms.setTag("Untagged");
    EXPECT_EQ(Camera::main(engine), worldCam);
    engine.destroy(*worldCam);
    // The answer is read after a step has followed the destruction; worldCam must not be
    // dereferenced from here on.
    engine.step(0.02);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
