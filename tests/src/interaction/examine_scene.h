#pragma once
// The carrying level with the examination added: the paper panel and the hint line on the
// HUD, blurs on the main and arms cameras, and the examine component last on the look object,
// as the house has it. Examinable objects stand on small shelves straight ahead.
#include "src/interaction/examine_item.h"
#include "src/interaction/examine_manager.h"

#include "tests/src/interaction/drag_scene.h"

#include "engine/render/image_effect.h"

#include <string>

namespace examine_test {
namespace {

constexpr int kExamineMainMask = 1 << 9;           // only the examined object
constexpr int kExamineArmsMask = 0;                 // no arms while examining
constexpr int kDefaultArmsMask = (1 << 5) | 1;      // what the arms camera drew before

struct ExamineScene : drag_test::DragScene {
    dusk::GameObject* paperPanel = nullptr;
    dusk::Text* paperText = nullptr;
    dusk::Text* hint = nullptr;
    dusk::BlurEffect *mainBlur = nullptr, *armsBlur = nullptr;
    dusk::Camera* arms = nullptr;
    ExamineManager* examine = nullptr;

    ExamineScene() {
        auto& hud = *engine.find("HUD");
        paperPanel = &engine.createObject("PaperTextUI", &hud);
        paperText = engine.createObject("PaperReadText", paperPanel).addComponent<dusk::Text>();
        paperPanel->setActive(false);
        hint = engine.createObject("HintText", &hud).addComponent<dusk::Text>();
        manager->PaperTextUI = paperPanel;
        manager->PaperReadText = paperText;
        manager->HintText = hint;

        mainBlur = camera->addComponent<dusk::BlurEffect>();
        mainBlur->setEnabled(false);
        auto& armsObject = engine.createObject("ArmsCamera", camera);
        arms = armsObject.addComponent<dusk::Camera>();
        arms->cullingMask = kDefaultArmsMask;
        armsBlur = armsObject.addComponent<dusk::BlurEffect>();
        armsBlur->setEnabled(false);
        scripts->MainCameraBlur = mainBlur;
        scripts->ArmsCameraBlur = armsBlur;

        examine = look->addComponent<ExamineManager>();
        examine->ExamineMainCamMask = kExamineMainMask;
        examine->ExamineArmsCamMask = kExamineArmsMask;
        step(2);
        EXPECT_EQ(examine->grabKey, dusk::KeyCode::G) << "keys come from the bindings";
        EXPECT_EQ(examine->rotateKey, dusk::KeyCode::Mouse0);
        EXPECT_EQ(examine->examineKey, dusk::KeyCode::X);
    }

    // An examinable object: `box` of the carrying scene with an ExamineItem.
    ExamineItem& item(const std::string& name, float away, float examineDistance, const char* tag = "Examine",
                      bool withBody = true) {
        auto& o = box(name, away, withBody, tag);
        auto* e = o.addComponent<ExamineItem>();
        e->examineDistance = examineDistance;
        e->examineObjectName = name + " of the house";
        return *e;
    }
    // Aims, presses the grab key and lets the take-up happen.
    void examineIt() {
        step(2);
        press(dusk::KeyCode::G);
        step();
    }
    // Runs the frame of the put-back press.
    void putBack() {
        waitOutAntiSpam();
        press(dusk::KeyCode::G);
    }
    bool locked() const { return !mouseLook->enabled() && ray->inUse && mainBlur->enabled(); }
};

}  // namespace
}  // namespace examine_test
