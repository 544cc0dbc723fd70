#pragma once
// The spine level with a furnished HUD: a notification panel and row template, the hint
// line, the valve slider, the save notice, both interaction-hint rows and the grab and
// examine prompt bars, each prompt with its key image (first child) and key label (second).
#include "src/game/item_pickup_notification.h"
#include "tests/src/support/spine_scene.h"

#include "engine/core/assets.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <string>

namespace spine_test {
namespace {

struct HudScene : SpineScene {
    dusk::GameObject* panel = nullptr;
    dusk::GameObject* rowTemplate = nullptr;
    dusk::GameObject* saveNotice = nullptr;

    static std::shared_ptr<dusk::Sprite> sprite(const std::string& name) {
        auto s = dusk::Sprite::fromTexture(name, dusk::Texture::solid(name, 4, 4, dusk::Color::white()));
        dusk::Assets::instance().add(dusk::Sprite::kAssetKind, name, s);
        return s;
    }

    // A prompt: own text (the action), key image, key label.
    dusk::GameObject& prompt(const std::string& name, dusk::GameObject* parent) {
        auto& p = engine.createObject(name, parent);
        p.addComponent<dusk::Text>();
        engine.createObject("Key", &p).addComponent<dusk::Image>();
        engine.createObject("Label", &p).addComponent<dusk::Text>();
        return p;
    }

    void furnish() {
        build();
        Dravik_GameManager& m = *manager;
        dusk::GameObject* hud = hudPanel;
        panel = &engine.createObject("NotificationPanel", hud);
        auto& holder = engine.createObject("[Templates]");
        holder.setActive(false);
        rowTemplate = &engine.createObject("Row", &holder);
        auto* row = rowTemplate->addComponent<ItemPickupNotification>();
        row->ItemText = engine.createObject("Text", rowTemplate).addComponent<dusk::Text>();
        row->ItemImage = engine.createObject("Icon", rowTemplate).addComponent<dusk::Image>();
        m.NotificationPanel = panel;
        m.NotificationTemplate = rowTemplate;
        m.WarningSprite = dusk::AssetRef<dusk::Sprite>("Warning", sprite("Warning"));
        m.DefaultSprite = dusk::AssetRef<dusk::Sprite>("KeyCap", sprite("KeyCap"));

        m.HintText = engine.createObject("HintText", hud).addComponent<dusk::Text>();
        auto* slider = engine.createObject("ValveSlider", hud).addComponent<dusk::Slider>();
        slider->maxValue = 10;
        slider->gameObject().setActive(false);
        m.ValveSlider = slider;
        saveNotice = &engine.createObject("SaveNotice", hud);
        saveNotice->addComponent<dusk::Image>();
        engine.createObject("Text", saveNotice).addComponent<dusk::Text>();
        saveNotice->setActive(false);
        m.saveNotification = saveNotice;

        m.InteractSprite = &prompt("InteractSprite", hud);
        m.InteractSprite1 = &prompt("InteractSprite1", hud);
        m.ExamineButton1 = &prompt("ExamineButton1", examineBar);
        m.ExamineButton2 = &prompt("ExamineButton2", examineBar);
        m.ExamineButton3 = &prompt("ExamineButton3", examineBar);
        m.GrabButton1 = &prompt("GrabButton1", grabBar);
        m.GrabButton2 = &prompt("GrabButton2", grabBar);
        m.GrabButton3 = &prompt("GrabButton3", grabBar);
        m.GrabButton4 = &engine.createObject("GrabButton4", grabBar);
        m.GrabButton4->setActive(false);
    }

    // Runs frames until `seconds` of game time have passed (0.02 s a frame).
    void wait(double seconds) { step(static_cast<int>(seconds / 0.02 + 0.5)); }

    ItemPickupNotification* row(size_t i) const {
        if (i >= manager->Notifications.size() || !manager->Notifications[i]) return nullptr;
        return manager->Notifications[i]->getComponent<ItemPickupNotification>();
    }
};

}  // namespace
}  // namespace spine_test
