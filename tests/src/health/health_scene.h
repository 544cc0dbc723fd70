#pragma once
// A small house for the health components: "GAMEMANAGER" with the health read-out and a
// notification row template, the player with HealthManager and its camera tagged
// "MainCamera", and a medkit with Heal. It is a scene of the build list ("House"), so a
// death can reload it; the Java bridge is the desktop one, so its calls can be read.
#include "src/game/dravik_game_manager.h"
#include "src/game/item_pickup_notification.h"
#include "src/player/heal.h"
#include "src/player/health_manager.h"

#include "engine/core/core.h"
#include "engine/platform/analytics.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/src/support/temp_data_dir.h"

#include <memory>
#include <string>
#include <vector>

namespace health_test {
namespace {

void buildHouse(dusk::Engine& e) {
    e.beginConstruction();
    auto& hub = e.createObject("GAMEMANAGER");
    auto* manager = hub.addComponent<Dravik_GameManager>();
    auto& hud = e.createObject("HUD");
    manager->HealthText = e.createObject("HealthText", &hud).addComponent<dusk::Text>();
    manager->NotificationPanel = &e.createObject("NotificationPanel", &hud);
    auto& holder = e.createObject("[Templates]");
    holder.setActive(false);
    auto& row = e.createObject("Row", &holder);
    auto* notification = row.addComponent<ItemPickupNotification>();
    notification->ItemText = e.createObject("Text", &row).addComponent<dusk::Text>();
    notification->ItemImage = e.createObject("Icon", &row).addComponent<dusk::Image>();
    manager->NotificationTemplate = &row;

    auto& player = e.createObject("Player");
    player.setTag("Player");
    player.addComponent<HealthManager>();
    auto& holderObject = e.createObject("CameraHolder", &player);
    e.createObject("MainCamera", &holderObject).setTag("MainCamera");
    manager->Player = &player;

    auto& medkit = e.createObject("Medkit");
    medkit.addComponent<Heal>()->HealAmout = 50.0f;
    e.endConstruction();
}

struct HealthScene {
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::DesktopJavaBridge* bridge = nullptr;
    std::unique_ptr<dusk::Engine> engine;

    HealthScene() {
        auto b = std::make_unique<dusk::DesktopJavaBridge>();
        bridge = b.get();
        dusk::setJavaBridge(std::move(b));
        engine = std::make_unique<dusk::Engine>();
        auto& scenes = engine->system<dusk::SceneManager>();
        scenes.registerBuilder("House", buildHouse);
        scenes.loadNow("House");
    }
    ~HealthScene() {
        engine.reset();
        dusk::setJavaBridge(nullptr);
    }

    HealthManager& health() const { return *engine->find("Player")->getComponent<HealthManager>(); }
    Dravik_GameManager& manager() const { return *engine->find("GAMEMANAGER")->getComponent<Dravik_GameManager>(); }
    dusk::Text& healthText() const { return *engine->find("HUD/HealthText")->getComponent<dusk::Text>(); }
    dusk::GameObject* medkit() const { return engine->find("Medkit"); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step(0.02);
    }
    std::vector<std::string> javaCalls() const {
        std::vector<std::string> out;
        for (auto& c : bridge->calls()) out.push_back(c.method);
        return out;
    }
    const std::vector<std::string>& analytics() { return engine->system<dusk::Analytics>().sent(); }
    // The texts of the notification rows on screen.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (auto& r : manager().Notifications)
            if (r) out.push_back(r->getComponent<ItemPickupNotification>()->ItemText->text);
        return out;
    }
};

}  // namespace
}  // namespace health_test
