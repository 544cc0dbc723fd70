/*
 * Checks the walkable surface baked from a scene's colliders and the agents that move over it.
 * Tests build a floor, walls and agents through the NavTest helpers, then either step the engine,
 * which bakes the surface and moves the agents, or call bake directly and query it with
 * samplePosition and findPath. Baked surfaces can also be reused from memory or from folders on
 * disk. Those stores are set through static NavMesh functions shared by all engines, so the tests
 * that rely on them clear them first, and those that choose folders unset them at the end.
 */
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/platform/scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace dusk;

namespace {

struct NavTest : ::testing::Test {
    // Stands before the engine so that it is there for the engine's whole life; the tests read it
    // to tell a refusal that is explained from one that is silent.
    LogCapture log;
    Engine engine;

    // A finite plane of 20 by 20 around the origin, so the ground runs from -10 to 10 on both
    // axes; the distances in the tests rely on these edges.
    void floor() {
        GameObject& g = engine.createObject("Floor");
        g.addComponent<PlaneCollider>()->infinite = false;
        g.getComponent<PlaneCollider>()->size = {20, 20};
    }
    // The position is the box's centre: a wall 2 high at y = 1 stands exactly on the floor.
    GameObject& wall(glm::vec3 at, glm::vec3 size) {
        GameObject& w = engine.createObject("Wall");
        w.transform().setPosition(at);
        w.addComponent<BoxCollider>()->size = size;
        return w;
    }
    NavMeshAgent& agent(const std::string& name, glm::vec3 at) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        return *o.addComponent<NavMeshAgent>();
    }
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole step, so a product that falls
        // just below a whole number does not lose a frame; 1.0 s gives 50 steps.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) engine.step(0.02);
    }
};

TEST_F(NavTest, AgentWalksAroundAWallToItsTargetAndArrives) {
    floor();
    wall({0, 1, 0}, {12, 2, 0.5f});  // x from -6 to 6 across the straight line
    NavMeshAgent& a = agent("Monster", {0, 0, -5});
    a.speed = 4;
    // The surface is baked during this first step, not when the floor or the agent is created.
    engine.step(0.02);
    ASSERT_TRUE(engine.system<NavMesh>().isBaked());
    ASSERT_TRUE(a.setDestination({0, 0, 5}));
    float widest = 0;
    bool crossedWall = false;
    // Walks until the agent has a finished path with at most 0.1 left, or gives up after 600
    // steps, which is 12 s. Testing hasPath and pathPending as well keeps a small remaining
    // distance from counting as arrival while there is no path yet.
    for (int i = 0; i < 600 && !(a.hasPath() && a.remainingDistance() <= 0.1f && !a.pathPending()); ++i) {
        glm::vec3 p = a.transform().position();
        widest = std::max(widest, std::abs(p.x));
        // The wall's footprint is 0.25 deep on either side of z = 0 and 6 wide on either side of x
        // = 0; a position inside it means the agent went through.
        if (std::abs(p.z) < 0.25f && std::abs(p.x) < 6.0f) crossedWall = true;
        engine.step(0.02);
    }
    const glm::vec3 p = a.transform().position();
    // Measures over x and z only, so the height at which the agent stands does not matter.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z - 5)), 0.3f);
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(widest, 6.0f);  // went round the end of the wall
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_LE(a.remainingDistance(), 0.1f);
    // One more second shows that the agent comes to rest and keeps its destination instead of
    // circling the target.
    run(1.0);
    EXPECT_LT(glm::length(a.velocity()), 0.2f);
    EXPECT_NEAR(a.destination().z, 5.0f, 0.01f);
}

TEST_F(NavTest, AnAgentsOwnColliderIsNotAnObstacle) {
    floor();
    NavMeshAgent& a = agent("Monster", {0, 0, 0});
    // The box encloses the spot where the agent stands; treated as an obstacle, it would cut the
    // surface away under the agent's own feet.
    a.gameObject().addComponent<BoxCollider>()->size = {1, 2, 1};
    engine.step(0.02);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(engine.system<NavMesh>().samplePosition({0, 0, 0}, 0.1f));
}

TEST_F(NavTest, ChasingWithADestinationEveryFrameStillGetsThere) {
    floor();
    wall({0, 1, 0}, {12, 2, 0.5f});
    NavMeshAgent& a = agent("Monster", {0, 0, -5});
    a.stoppingDistance = 1;
    glm::vec3 prey(-2, 1, 5);  // a player's centre, above the floor
    for (int i = 0; i < 500; ++i) {
        // 0.002 a frame over 500 frames moves the prey from x = -2 to about -1, so the path is
        // asked for again each frame with a slightly different end.
        prey.x = std::min(prey.x + 0.002f, 2.0f);
        a.setDestination(prey);
        engine.step(0.02);
    }
    EXPECT_LT(glm::length(glm::vec2(a.transform().position().x - prey.x, a.transform().position().z - prey.z)), 1.5f);
    // The stored destination lies on the floor while the prey's centre is 1 above it; measured to
    // the prey itself, the height would be added to the distance.
    EXPECT_LE(glm::length(a.destination() - a.transform().position()), a.stoppingDistance + 0.1f);
    EXPECT_NEAR(a.destination().y, 0.0f, 0.2f);  // on the surface, under the prey
}

TEST_F(NavTest, AgentTurnsTowardItsMotion) {
    floor();
    NavMeshAgent& a = agent("Monster", {0, 0, 0});
    a.angularSpeed = 360;
    engine.step(0.02);
    // A new object faces +Z, so heading for +X takes a quarter turn. A forward x above 0.95 means
    // within about 18 degrees of it.
    a.setDestination({8, 0, 0});
    run(1.0);
    EXPECT_GT(a.transform().forward().x, 0.95f);
}

TEST_F(NavTest, StoppingDistanceStopStartAndReset) {
    floor();
    NavMeshAgent& a = agent("Monster", {0, 0, -6});
    a.stoppingDistance = 2;
    engine.step(0.02);
    a.setDestination({0, 0, 6});
    // Stopping holds the agent in place but keeps its path, so resume goes on without a new
    // destination; resetPath below is the call that drops the path.
    a.stop();
    run(1.0);
    EXPECT_LT(a.transform().position().z, -5.8f);
    EXPECT_TRUE(a.hasPath());
    a.resume();
    run(6.0);
    // The target is at z = 6 and the stopping distance 2, so the agent halts near z = 4.
    EXPECT_NEAR(a.transform().position().z, 4.0f, 0.6f);
    EXPECT_LE(a.remainingDistance(), 2.0f);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
}

TEST_F(NavTest, AgentsKeepClearOfEachOther) {
    floor();
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    NavMeshAgent& b = agent("B", {6, 0, 0});
    engine.step(0.02);
    // The two swap places along one line and meet head-on; both must reach the far side, so
    // halting in front of each other would not pass.
    a.setDestination({6, 0, 0});
    b.setDestination({-6, 0, 0});
    float closest = 100;
    for (int i = 0; i < 400; ++i) {
        engine.step(0.02);
        closest = std::min(closest, glm::length(a.transform().position() - b.transform().position()));
    }
    EXPECT_GT(closest, 0.8f);
    EXPECT_GT(a.transform().position().x, 5.0f);
    EXPECT_LT(b.transform().position().x, -5.0f);
}

TEST_F(NavTest, SettingsDecideWhatIsWalkable) {
    floor();
    GameObject& ramp = engine.createObject("Ramp");
    // The ramp is tilted by 30 degrees, and the middle of its upper face lies at about y = 1.6,
    // which is where the samples are taken.
    ramp.transform().setPosition({0, 1.5f, 5});
    ramp.transform().setEulerAngles({-30, 0, 0});
    ramp.addComponent<BoxCollider>()->size = {4, 0.2f, 6};
    auto& nav = engine.system<NavMesh>();
    ASSERT_TRUE(nav.bake());
    EXPECT_TRUE(nav.samplePosition({0, 1.6f, 5}, 0.3f));
    // bake() takes its settings from this component in the scene; a limit of 20 rules out the 30
    // degree ramp that the first bake accepted.
    engine.createObject("Settings").addComponent<NavMeshSettings>()->maxSlope = 20;
    ASSERT_TRUE(nav.bake());
    EXPECT_FLOAT_EQ(nav.settings().maxSlope, 20);
    EXPECT_FALSE(nav.samplePosition({0, 1.6f, 5}, 0.3f));
    // The flat floor stays walkable under the stricter limit, so the failed sample above comes
    // from the slope and not from an empty surface.
    EXPECT_GT(nav.findPath({-5, 0, -5}, {5, 0, -5}).size(), 1u);
}

// Level floors are boxes of any thickness; the walkable side is always the top.
TEST_F(NavTest, BoxFloorsOfAnyThicknessAreWalkableOnTop) {
    for (float thickness : {0.1f, 0.3f, 0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(thickness);
        // A fresh engine for each thickness keeps the slabs of earlier rounds out of the bake.
        Engine e;
        GameObject& slab = e.createObject("Floor");
        // Half the thickness below zero puts the top face at y = 0 whatever the thickness, so the
        // same probe fits every slab.
        slab.transform().setPosition({0, -thickness / 2, 0});
        slab.addComponent<BoxCollider>()->size = {12, thickness, 12};
        auto& nav = e.system<NavMesh>();
        ASSERT_TRUE(nav.bake());
        EXPECT_TRUE(nav.samplePosition({0, 0.05f, 0}, 0.3f));
        // Thinner slabs are left out because a probe below them could find the top: at thickness
        // 0.1 it starts at -0.15 and with a reach of 0.2 gets past y = 0. At 0.5 it starts at
        // -0.55 and ends at -0.35.
        if (thickness >= 0.5f) {
            EXPECT_FALSE(nav.samplePosition({0, -thickness - 0.05f, 0}, 0.2f)) << "the underside is not walkable";
        }
        EXPECT_GT(nav.findPath({-4, 0, -4}, {4, 0, 4}).size(), 1u);
    }
}

TEST_F(NavTest, BakesWhenASceneLoads) {
    auto& scenes = engine.system<SceneManager>();
    auto& nav = engine.system<NavMesh>();
    // The builder runs when the scene is loaded, so until then there is no floor and nothing is
    // baked.
    scenes.registerBuilder("Yard", [this](Engine&) { floor(); });
    EXPECT_FALSE(nav.isBaked());
    ASSERT_TRUE(scenes.loadNow("Yard"));
    EXPECT_TRUE(nav.isBaked());
    EXPECT_GT(nav.polygonCount(), 0);
}

// A surface baked before is reused only for the very same colliders and settings: a wall
// moved aside, moved back, or an agent size changed each give the surface of a fresh bake.
TEST_F(NavTest, ABakeFollowsEveryChangeOfItsColliders) {
    floor();
    GameObject& w = wall({0, 1, 0}, {12, 2, 0.5f});
    auto& nav = engine.system<NavMesh>();
    // Counts the points of the path from one side to the other: 2 is a straight line with just its
    // ends, more means a way round the wall.
    auto corners = [&] { return nav.findPath({0, 0, -5}, {0, 0, 5}).size(); };
    // The store outlives a single engine, so surfaces left by other tests are dropped before the
    // first bake.
    NavMesh::forgetBakedSurfaces();
    ASSERT_TRUE(nav.bake());
    const size_t around = corners();
    const int polygons = nav.polygonCount();
    EXPECT_GT(around, 2u);
    // At z = 9 the wall lies beyond the path's end at z = 5 but is still on the floor.
    w.transform().setPosition({0, 1, 9});  // out of the way
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners(), 2u) << "straight across";
    w.transform().setPosition({0, 1, 0});
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners(), around);
    EXPECT_EQ(nav.polygonCount(), polygons);
    NavMeshBuildSettings wide;
    // Between the wall's end at x = 6 and the floor's edge at 10 there are 4 units; an agent of
    // radius 2.5 needs 5, so no path is left.
    wide.agentRadius = 2.5f;  // too wide for the gap at the wall's ends
    ASSERT_TRUE(nav.bake(wide));
    EXPECT_TRUE(nav.findPath({0, 0, -5}, {0, 0, 5}).empty());
    ASSERT_TRUE(nav.bake(NavMeshBuildSettings{}));
    EXPECT_EQ(corners(), around);
}

// Reads all bytes unchanged in binary mode, so equal strings mean equal files. One that cannot be
// opened reads as an empty string.
std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Surfaces kept in a folder come back in the next session; a file is used only when it is
// whole and was baked from the very same colliders, and one that is not is baked again.
TEST_F(NavTest, ASurfaceKeptOnDiskIsUsedOnlyWhenWholeAndForTheSameColliders) {
    std::string pattern = (std::filesystem::temp_directory_path() / "duskhouse-nav-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string has to be writable and holds the real
    // folder name afterwards; that is why folder is set after this line.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    NavMesh::keepBakedSurfacesIn(folder);
    NavMesh::forgetBakedSurfaces();
    floor();
    GameObject& w = wall({0, 1, 0}, {12, 2, 0.5f});
    auto& nav = engine.system<NavMesh>();
    auto corners = [&] { return nav.findPath({0, 0, -5}, {0, 0, 5}).size(); };
    // Finds the file in the folder other than the excepted one, or an empty path if there is none.
    // Passing the first file as the exception picks out the one that the second bake adds.
    auto onlyFile = [&](const std::filesystem::path& except = {}) {
        std::filesystem::path found;
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path() != except) found = e.path();
        return found;
    };
    ASSERT_TRUE(nav.bake());
    const size_t around = corners();
    const std::filesystem::path withWall = onlyFile();
    ASSERT_FALSE(withWall.empty());
    w.transform().setPosition({0, 1, 9});
    ASSERT_TRUE(nav.bake());
    const std::filesystem::path withoutWall = onlyFile(withWall);
    ASSERT_FALSE(withoutWall.empty());
    const std::string good = contents(withoutWall);

    // A whole file of the same input is read, not written again.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Set an hour back, the file's time would jump to the present if the bake wrote it again; the
    // unchanged time below shows that it was just read.
    std::filesystem::last_write_time(withoutWall, old);
    // Without this the surface would come from memory and the file would not be put to the test.
    NavMesh::forgetBakedSurfaces();
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners(), 2u);
    EXPECT_EQ(std::filesystem::last_write_time(withoutWall), old);

    // One way to spoil the file: what names it in a failure message, text is the content that
    // replaces the good one.
    struct Damage {
        const char* what;
        std::string text;
    };
    std::string flipped = good;
    // XOR with a value other than zero is sure to change the byte while the length stays the same,
    // so this case cannot be told by size alone.
    flipped[flipped.size() / 2] ^= 0x5A;
    for (const Damage& d : {Damage{"another level's surface under this name", contents(withWall)},
                            Damage{"cut short", good.substr(0, good.size() / 2)}, Damage{"a byte changed", flipped},
                            Damage{"empty", ""}}) {
        SCOPED_TRACE(d.what);
        // The temporary stream is closed at the end of the statement, so the damaged content is on
        // disk before the bake looks for it.
        std::ofstream(withoutWall, std::ios::binary | std::ios::trunc) << d.text;
        NavMesh::forgetBakedSurfaces();
        ASSERT_TRUE(nav.bake());
        EXPECT_EQ(corners(), 2u) << "baked again, straight across";
        // The bake restores the file byte for byte, which also means that the same input has to
        // give the same output each time.
        EXPECT_EQ(contents(withoutWall), good) << "and written whole";
    }
    w.transform().setPosition({0, 1, 0});
    NavMesh::forgetBakedSurfaces();
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners(), around);

    // The folder setting is static and would outlast this test, so it is unset before the folder
    // is deleted.
    NavMesh::keepBakedSurfacesIn({});
    std::filesystem::remove_all(folder);
}

// Surfaces baked with the game are read as they are and never written: a level whose
// colliders match one skips its bake and leaves the data folder alone; one that does not
// is baked and kept in the data folder, never beside the shipped ones.
TEST_F(NavTest, ASurfaceShippedWithTheGameIsUsedButNeverWritten) {
    std::string pattern = (std::filesystem::temp_directory_path() / "duskhouse-nav-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const std::filesystem::path root = pattern, shipped = root / "shipped", data = root / "data";
    auto files = [](const std::filesystem::path& folder) {
        std::vector<std::string> found;
        std::error_code ec;
        // The error code form does not throw for a folder that does not exist, so a data folder
        // that was not created simply counts as empty.
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) found.push_back(contents(e.path()));
        return found;
    };
    floor();
    GameObject& w = wall({0, 1, 0}, {12, 2, 0.5f});
    auto& nav = engine.system<NavMesh>();
    // Returns the path itself, not its length as in the tests above, so the comparison with around
    // covers every point.
    auto corners = [&] { return nav.findPath({0, 0, -5}, {0, 0, 5}); };
    NavMesh::forgetBakedSurfaces();
    NavMesh::keepBakedSurfacesIn(shipped);  // as the build bakes them
    ASSERT_TRUE(nav.bake());
    const auto around = corners();
    const auto built = files(shipped);
    ASSERT_EQ(built.size(), 1u);

    NavMesh::forgetBakedSurfaces();  // a player's first session
    // From here new surfaces go to data and shipped serves for reading; memory was emptied first,
    // so the next bake has to find its surface in one of the folders.
    NavMesh::keepBakedSurfacesIn(data);
    NavMesh::readShippedSurfacesFrom(shipped);
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners(), around);
    EXPECT_TRUE(files(data).empty()) << "nothing baked, nothing kept";

    w.transform().setPosition({0, 1, 9});  // colliders the build never saw
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(corners().size(), 2u);
    EXPECT_EQ(files(data).size(), 1u);
    // Compares contents and not just the count, so a shipped surface that was overwritten would be
    // noticed as well.
    EXPECT_EQ(files(shipped), built);

    NavMesh::readShippedSurfacesFrom({});
    NavMesh::keepBakedSurfacesIn({});
    NavMesh::forgetBakedSurfaces();
    std::filesystem::remove_all(root);
}

// Levels without anything to walk on (a menu, an end card) load without a word about the
// surface; a level that asks for one and has nothing to bake it from still says why.
TEST_F(NavTest, ALevelWithNothingToWalkOnAndNoRequestBakesNothingQuietly) {
    auto& scenes = engine.system<SceneManager>();
    auto& nav = engine.system<NavMesh>();
    scenes.registerBuilder("Yard", [this](Engine&) { floor(); });
    scenes.registerBuilder("Card", [](Engine& e) { e.createObject("Text"); });
    // No floor here, but the settings component counts as asking for a surface, and that turns the
    // silence into a logged message.
    scenes.registerBuilder("Empty", [](Engine& e) { e.createObject("Settings").addComponent<NavMeshSettings>(); });
    ASSERT_TRUE(scenes.loadNow("Yard"));
    ASSERT_TRUE(nav.isBaked());
    ASSERT_TRUE(scenes.loadNow("Card"));
    engine.step(0.02);
    // Loading a level without ground also drops the surface of the level before it.
    EXPECT_FALSE(nav.isBaked());
    // Must be read before "Empty" is loaded, since that load logs this very message.
    EXPECT_FALSE(log.contains("NavMesh: the walkable surface could not be baked: the scene has no static colliders"));
    ASSERT_TRUE(scenes.loadNow("Empty"));
    EXPECT_TRUE(log.contains("NavMesh: the walkable surface could not be baked: the scene has no static colliders"));
}

TEST_F(NavTest, BadRequestsAreRefused) {
    floor();
    NavMeshAgent& a = agent("Monster", {0, 0, 0});
    // No step has run, so there is no surface yet; the request is accepted and kept pending
    // instead of being refused.
    EXPECT_TRUE(a.setDestination({3, 0, 3}));
    EXPECT_TRUE(a.pathPending());  // waits for the surface
    engine.step(0.02);
    EXPECT_FALSE(a.setDestination({0, 0, NAN}));
    EXPECT_TRUE(log.contains("NavMeshAgent on 'Monster': a destination that is not a number was refused"));
    // The floor ends at 10, so a target at 100 has no surface near it. It is refused and leaves
    // the agent without a path.
    EXPECT_FALSE(a.setDestination({100, 0, 100}));  // nowhere near the surface
    EXPECT_FALSE(a.hasPath());
    Engine empty;
    // With nothing in the scene bake returns false, and the reason appears in the fixture's log
    // although this is another engine.
    EXPECT_FALSE(empty.system<NavMesh>().bake());
    EXPECT_TRUE(log.contains("NavMesh: the walkable surface could not be baked: the scene has no static colliders"));
}

}  // namespace
