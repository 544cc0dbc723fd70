// Models from .glb files: the test rig (tools/models/make_test_rig.py) read as a skinned
// mesh, its bones made as child objects, its clips moving them, events from the clip file
// beside the model, and the frozen pose of a death.
#include "engine/anim/animation.h"
#include "engine/anim/register_types.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gltf_model.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace dusk;

namespace {

const std::filesystem::path kRig = std::filesystem::path(DUSK_SOURCE_DIR) / "tests/data/test_rig.glb";

// Counts the steps the walk's clip file sends.
class StepCounter : public Component {
    DUSK_COMPONENT(StepCounter)
public:
    std::vector<std::string> steps;
    void EventPlaySound(const std::string& s) { steps.push_back(s); }
};
void StepCounter::reflect(Reflector<StepCounter>& r) { r.method("EventPlaySound", &StepCounter::EventPlaySound); }

class SkinnedModel : public ::testing::Test {
protected:
    void SetUp() override {
        registerRenderTypes();
        registerAnimTypes();
        registerComponent<StepCounter>();
        Assets::instance().mapFile("Mesh", "TestRig", kRig);
        Assets::instance().mapFile("AnimationClip", "rig_attack", kRig.string() + "#attack");
        // A clip file beside the model adds the events and its wrap mode. Each test has a
        // folder of its own: ctest runs the cases side by side, and a model copied over
        // while another case reads it would be torn.
        std::string pattern = (std::filesystem::temp_directory_path() / "dusk-rig-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        clipFile = dir / "rig_walk.json";
        std::filesystem::copy_file(kRig, clipFile.parent_path() / "test_rig.glb", std::filesystem::copy_options::overwrite_existing);
        std::ofstream(clipFile) << R"({"name": "walk", "source": "test_rig.glb#walk", "wrapMode": "Loop",
            "events": [{"time": 0.25, "functionName": "EventPlaySound", "argument": "step"},
                       {"time": 0.75, "functionName": "EventPlaySound", "argument": "step"}]})";
        Assets::instance().mapFile("AnimationClip", "rig_walk", clipFile);
    }
    GameObject& rig() {
        GameObject& o = engine.createObject("Monster");
        o.addComponent<MeshFilter>()->mesh = AssetRef<Mesh>::named("TestRig");
        o.addComponent<MeshRenderer>();
        o.addComponent<SkinnedMeshRenderer>();
        auto* anim = o.addComponent<Animation>();
        anim->clips = {AssetRef<AnimationClip>::named("rig_walk"), AssetRef<AnimationClip>::named("rig_attack")};
        anim->playAutomatically = false;
        o.addComponent<StepCounter>();
        return o;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Engine engine;
    std::filesystem::path dir;
    std::filesystem::path clipFile;
};

TEST_F(SkinnedModel, TheRigReadsAsASkinnedMeshWithItsBonesAndMaterial) {
    auto mesh = Assets::instance().get<Mesh>("TestRig");
    ASSERT_TRUE(mesh->skinned());
    ASSERT_EQ(mesh->skeleton->size(), 2u);
    EXPECT_EQ(mesh->skeleton->paths[0], "Root");
    EXPECT_EQ(mesh->skeleton->paths[1], "Root/Upper");
    EXPECT_EQ(mesh->skeleton->parents[1], 0);
    EXPECT_NEAR(mesh->skeleton->restPositions[1].y, 1.0f, 1e-5f);
    EXPECT_EQ(mesh->vertices.size(), mesh->boneWeights.size());
    // The post stands 2 m tall on the origin, 0.3 m across.
    EXPECT_NEAR(mesh->bounds.max.y, 2.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds.max.x - mesh->bounds.min.x, 0.3f, 1e-4f);
    ASSERT_EQ(mesh->materials.size(), 1u);
    EXPECT_EQ(mesh->materials[0]->name, "PostPaint");
    EXPECT_GT(mesh->materials[0]->color().r, 0.8f);  // 0.8 linear is bright in sRGB
}

TEST_F(SkinnedModel, AClipMovesTheBonesAndItsEventsCallTheModel) {
    GameObject& o = rig();
    engine.step(0.02);
    GameObject* upper = o.findChild("Root/Upper");
    ASSERT_NE(upper, nullptr) << "the bones are made as child objects";
    auto* skin = o.getComponent<SkinnedMeshRenderer>();
    const glm::mat4 rest = skin->boneMatrices().at(1);
    EXPECT_NEAR(glm::length(glm::vec3(rest * glm::vec4(0, 2, 0, 1)) - glm::vec3(0, 2, 0)), 0.0f, 1e-4f) << "at rest the mesh stays";
    ASSERT_TRUE(o.getComponent<Animation>()->play("walk"));
    for (int i = 0; i < 25; ++i) engine.step(0.02);  // half a second: the swing's peak
    glm::vec3 tip = glm::vec3(skin->boneMatrices().at(1) * glm::vec4(0, 2, 0, 1));
    // Swung 70 degrees about z, mirrored into our space: the tip leans toward +x.
    EXPECT_NEAR(tip.y, 1.0f + std::cos(glm::radians(70.0f)), 0.05f);
    EXPECT_NEAR(std::abs(tip.x), std::sin(glm::radians(70.0f)), 0.05f);
    for (int i = 0; i < 25; ++i) engine.step(0.02);
    EXPECT_EQ(o.getComponent<StepCounter>()->steps, (std::vector<std::string>{"step", "step"}));
}

TEST_F(SkinnedModel, AFrozenPoseStaysWhateverTheClipsSay) {
    GameObject& o = rig();
    engine.step(0.02);
    auto* anim = o.getComponent<Animation>();
    ASSERT_TRUE(anim->play("attack"));
    for (int i = 0; i < 15; ++i) engine.step(0.02);
    GameObject* upper = o.findChild("Root/Upper");
    ASSERT_NE(upper, nullptr);
    o.sendMessage("FreezePose");
    const glm::quat held = upper->transform().localRotation();
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    EXPECT_NEAR(glm::dot(held, upper->transform().localRotation()), 1.0f, 1e-5f);
    o.sendMessage("ReleasePose");
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    EXPECT_LT(std::abs(glm::dot(held, upper->transform().localRotation())), 0.9999f);
}

// A prop of several materials keeps each surface apart, in its slots' order, so a renderer
// can draw the lantern's glass and its metal each in their own material.
TEST(ModelSurfaces, EachMaterialSlotIsARunOfTheMeshsTriangles) {
    auto lantern = readGlbMesh("Lantern", std::filesystem::path(DUSK_SOURCE_DIR) / "content/models/props.glb", "Lantern");
    ASSERT_EQ(lantern->subMeshes.size(), 4u);
    ASSERT_EQ(lantern->materials.size(), 4u);
    std::uint32_t next = 0;
    for (const Mesh::SubMesh& s : lantern->subMeshes) {
        EXPECT_EQ(s.firstIndex, next) << "the surfaces follow each other";
        EXPECT_GT(s.indexCount, 0u);
        EXPECT_EQ(s.indexCount % 3, 0u) << "whole triangles";
        next = s.firstIndex + s.indexCount;
    }
    EXPECT_EQ(next, lantern->indices.size()) << "and cover the whole mesh";
}

TEST_F(SkinnedModel, BadModelFilesAreClearErrors) {
    std::ofstream(dir / "junk.glb") << "not a model";
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string part;
        const char* says;
    };
    for (const Case& c : {Case{"missing file", dir / "none.glb", "", "no such file"},
                          Case{"not a glb", dir / "junk.glb", "", "not a glTF binary file"},
                          Case{"no such part", kRig, "Chair", "no mesh or node 'Chair'"}}) {
        try {
            readGlbMesh("x", c.file, c.part);
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
    try {
        readGlbAnimation(kRig, "dance");
        ADD_FAILURE() << "no such clip";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("idle, walk, attack"), std::string::npos) << e.what();
    }
}

}  // namespace
