/*
 * Checks what using a pickup does to the object in the level: a plain item plays its sound and
 * stays until told to destroy itself, and a battery goes away only when the flashlight can take
 * it. Each test builds its own inventory scene, puts an object down with lyingAbout() and calls
 * UseObject() directly.
 */
#include "src/inventory/battery_pickup.h"
#include "src/inventory/item_id.h"

#include "tests/src/inventory/inventory_scene.h"

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

namespace {

// The class name and the reflected field name are what the pickup has to go by, so renaming either
// breaks the link.
class FlashlightScript : public dusk::Component {
    DUSK_COMPONENT(FlashlightScript)
public:
    bool canPickup = true;
};
void FlashlightScript::reflect(dusk::Reflector<FlashlightScript>& r) { r.field("canPickup", &FlashlightScript::canPickup); }

class PlayerController : public dusk::Component {
    DUSK_COMPONENT(PlayerController)
public:
    dusk::Ref<dusk::GameObject> playerWeapGO;
};
void PlayerController::reflect(dusk::Reflector<PlayerController>& r) {
    r.field("playerWeapGO", &PlayerController::playerWeapGO);
}

dusk::GameObject& lyingAbout(dusk::Engine& engine, const std::string& name) {
    auto& o = engine.createObject(name);
    o.addComponent<dusk::MeshRenderer>();
    o.addComponent<dusk::BoxCollider>();
    return o;
}

// False as soon as either part is off. Both components are dereferenced unchecked, so pass only
// objects made by lyingAbout().
bool shown(dusk::GameObject& o) {
    return o.getComponent<dusk::MeshRenderer>()->enabled() && o.getComponent<dusk::BoxCollider>()->enabled();
}

TEST(ItemID, WithoutFlagsItPlaysAndStays) {
    inventory_test::InventoryScene s;
    auto& o = lyingAbout(s.engine, "Coin");
    auto* p = o.addComponent<ItemID>();
    p->PickupSound = dusk::AssetRef<dusk::AudioClip>("ting", dusk::AudioClip::tone("ting", 0.2f, 660));
    size_t before = s.soundsPlaying();
    p->UseObject();
    s.step();
    EXPECT_EQ(s.soundsPlaying(), before + 1);
    EXPECT_TRUE(shown(o));
    EXPECT_FALSE(o.destroyed());
    // The same object with one flag changed; destroyed() is expected to be true at once, without
    // another frame.
    p->DestroyOnPickup = true;
    p->UseObject();
    EXPECT_TRUE(o.destroyed());
}

TEST(BatteryPickup, StaysWhileTheFlashlightIsFull) {
    for (bool canPickup : {false, true}) {
        inventory_test::InventoryScene s;
        // Stand-ins named like the player's controller and the flashlight: found by type name.
        auto* flashlight = s.switcher->ItemList[0]->addComponent<FlashlightScript>();
        flashlight->canPickup = canPickup;
        s.engine.findWithTag("MainCamera")->addComponent<PlayerController>()->playerWeapGO =
            &s.switcher->gameObject();
        auto& battery = lyingAbout(s.engine, "Battery");
        auto* pickup = battery.addComponent<BatteryPickup>();
        // Gives the pickup a frame to find the flashlight before it is used.
        s.step();
        EXPECT_EQ(pickup->BatteryComponent.get(), flashlight);
        pickup->UseObject();
        EXPECT_EQ(shown(battery), !canPickup) << canPickup;
    }
}

}  // namespace
