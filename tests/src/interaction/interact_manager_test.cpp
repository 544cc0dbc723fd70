/*
 * Runs an InteractManager on the scene's main camera against boxes placed ahead of it, and checks
 * the hints, crosshair and inventory changes that follow. RayScene extends the inventory scene
 * with scripted keys and a HudRecorder on the game manager object, which keeps what the HUD is
 * told as strings to compare. A test places an object, calls look() so that the ray finds it, then
 * press() to act on it with E. State carries over between these steps, so tests that loop over
 * cases build a fresh RayScene for each.
 */
#include "src/interaction/crosshair_reticle.h"
#include "src/interaction/examine_item.h"
#include "src/interaction/interact_manager.h"
#include "src/inventory/item_id.h"

#include "tests/src/inventory/inventory_scene.h"

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include <memory>

namespace ids = inventory_test;

namespace {

// Records what the HUD would show.
class HudRecorder : public dusk::Component {
    DUSK_COMPONENT(HudRecorder)
public:
    // Each row holds its last hint as label/key, for instance "Use/E", and is empty when nothing
    // was shown since clear().
    std::string row1, row2;
    std::vector<std::string> hints, messages, pickups;
    // The single Value is a list: row number, label, key. Row 1 goes to row1 and any other number
    // to row2.
    void ShowInteractSprite(dusk::Value args) {
        auto& a = args.asList();
        std::string shown = a[1].asString() + "/" + a[2].asString();
        (a[0].asInt() == 1 ? row1 : row2) = shown;
    }
    void ShowHint(std::string t) { hints.push_back(std::move(t)); }
    void AddMessage(std::string t) { messages.push_back(std::move(t)); }
    void AddPickupMessage(std::string t) { pickups.push_back(std::move(t)); }
    // Empties the rows only. Hints, messages and pickups pile up for the whole test, so a test
    // with several presses reads the last entry with back().
    void clear() { row1 = row2 = ""; }
};
void HudRecorder::reflect(dusk::Reflector<HudRecorder>& r) {
    // Handlers are registered under the names they are called by, so a name changed here alone
    // would leave the recorder empty.
    r.method("ShowInteractSprite", &HudRecorder::ShowInteractSprite);
    r.method("ShowHint", &HudRecorder::ShowHint);
    r.method("AddMessage", &HudRecorder::AddMessage);
    r.method("AddPickupMessage", &HudRecorder::AddPickupMessage);
}

struct RayScene : ids::InventoryScene {
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    InteractManager* ray = nullptr;
    HudRecorder* hud = nullptr;

    // The 3 is the number of inventory slots, and the tests count on it: three different items
    // make the inventory full.
    RayScene() : ids::InventoryScene(3) {
        engine.input().addSource(keys);
        hud = gm->addComponent<HudRecorder>();
        dusk::GameObject* camera = engine.findWithTag("MainCamera");
        ray = camera->addComponent<InteractManager>();
        ray->InteractLayer = "Interact";
        ray->interactCrosshair = sprite("hand");
        // The default is the image the crosshair falls back to once a reticle is no longer aimed
        // at, so both start as "hand".
        ray->default_interactCrosshair = ray->interactCrosshair;
        step();
        ray->SetKeys();  // the level has no key lookup entries
        EXPECT_EQ(ray->PickupKey, "Q");
    }
    // Only the name is filled in, since the tests tell crosshairs apart by name.
    static dusk::AssetRef<dusk::Sprite> sprite(const std::string& name) {
        auto s = std::make_shared<dusk::Sprite>();
        s->name = name;
        return dusk::AssetRef<dusk::Sprite>(name, s);
    }
    // A box straight ahead of the camera.
    dusk::GameObject& thing(const std::string& name, float distance, const char* layer = "Interact",
                            const char* tag = "Untagged") {
        auto& o = engine.createObject(name);
        o.transform().setPosition({0.0f, 0.0f, distance});
        o.setLayer(dusk::Layers::nameToLayer(layer));
        o.setTag(tag);
        o.addComponent<dusk::BoxCollider>()->size = glm::vec3(1.0f, 1.0f, 0.2f);
        return o;
    }
    // The object is destroyed when it is collected, so the returned reference must not be used
    // after a successful press() unless DestroyOnPickup was set back to false.
    ItemID& pickup(int id, float distance = 2.0f) {
        auto& o = thing("Pickup", distance);
        auto* p = o.addComponent<ItemID>();
        p->InventoryID = id;
        p->DestroyOnPickup = true;
        return *p;
    }
    // The tap is booked for the coming frame, because the current one has already run; the second
    // step gives its effects a frame to settle. Call look() first so that the ray already rests on
    // the target.
    void press() {
        keys->tap(engine.time().frameCount() + 1, dusk::KeyCode::E);
        step(2);
    }
    // The rows are cleared first because the recorder keeps old text: a row that is still empty
    // afterwards was not shown in these two frames.
    void look() {
        hud->clear();
        step(2);
    }
};

TEST(InteractManager, RayLengthAndBlockingLayers) {
    struct Case {
        float distance;
        const char* layer;
        bool aimed;
    };
    // The distances 2.0 and 3.5 lie on either side of the ray's reach; the third case is near
    // enough but on a layer that cannot be used.
    for (const Case& c : {Case{2.0f, "Interact", true}, Case{3.5f, "Interact", false}, Case{2.0f, "Default", false}}) {
        RayScene s;
        auto& o = s.thing("Thing", c.distance, c.layer);
        s.look();
        EXPECT_EQ(s.ray->RaycastObject.get() == &o, c.aimed) << c.distance << c.layer;
        EXPECT_EQ(s.ray->useTexture, c.aimed);
        EXPECT_EQ(s.hud->row1, c.aimed ? "Use/E" : "");
    }
    // Something in front on another layer hides what is behind it.
    RayScene s;
    s.thing("Behind", 2.5f);
    s.look();
    ASSERT_TRUE(s.ray->GetInteractBool());
    // The wall is not usable itself, yet the ray must stop at it. A ray that tested the Interact
    // layer alone would still find the box behind.
    s.thing("Wall", 1.0f, "Default");
    s.look();
    EXPECT_FALSE(s.ray->GetInteractBool());
}

TEST(InteractManager, HintsByTag) {
    struct Case {
        const char* tag;
        const char *row1, *row2;
    };
    // "OnlyGrab" and "Paper" replace the Use hint in the first row, while "Grab" keeps it and adds
    // a second row. Examining shares the pickup key, Q.
    for (const Case& c : {Case{"Untagged", "Use/E", ""}, Case{"OnlyGrab", "Grab/Q", ""}, Case{"Grab", "Use/E", "Grab/Q"},
                          Case{"Paper", "Examine/Q", ""}}) {
        RayScene s;
        s.thing("Thing", 2.0f, "Interact", c.tag);
        s.look();
        EXPECT_EQ(s.hud->row1, c.row1) << c.tag;
        EXPECT_EQ(s.hud->row2, c.row2) << c.tag;
    }
}

// The grab hint names the key that takes things up, also after the player rebinds it.
TEST(InteractManager, GrabHintNamesThePickupBinding) {
    RayScene s;
    s.ray->inputManager = s.gm->addComponent<InputManager>();
    s.ray->inputManager->Inputs["Pickup"] = "G";
    s.ray->SetKeys();
    s.thing("Crate", 2.0f, "Interact", "OnlyGrab");
    s.look();
    EXPECT_EQ(s.hud->row1, "Grab/G");
    s.ray->inputManager->Inputs["Pickup"] = "Mouse2";
    // Clearing isSet makes the manager read its bindings again during look(), without a direct
    // SetKeys() call.
    s.ray->isSet = false;  // as after a refresh
    s.look();
    EXPECT_EQ(s.ray->PickupKey, "Mouse2");
}

TEST(InteractManager, ExaminableHints) {
    for (bool usable : {false, true}) {
        RayScene s;
        // An examinable that is not usable offers Examine in the first row; a usable one moves it
        // down to the second.
        s.thing("Vase", 2.0f).addComponent<ExamineItem>()->isUsable = usable;
        s.look();
        EXPECT_EQ(s.hud->row1, usable ? "Use/E" : "Examine/Q");
        EXPECT_EQ(s.hud->row2, usable ? "Examine/Q" : "");
    }
}

TEST(InteractManager, HeldItemPickupStillNeedsAFreeSlot) {
    for (bool full : {false, true}) {
        RayScene s;
        // Three different items take all three slots. The flashlight would never occupy one, but
        // its pickup is still refused, and currentItem stays at -1, nothing selected.
        if (full) s.fill({{ids::Key, 1}, {ids::Gun, 1}, {ids::Pills, 1}});
        auto& p = s.pickup(ids::Flashlight);
        p.ItemType = ItemID::Type::NoInventoryItem;
        p.WeaponID = 0;
        s.look();
        s.press();
        EXPECT_EQ(s.switcher->currentItem, full ? -1 : 0);
        EXPECT_FALSE(s.inv->CheckItemIDInventory(ids::Flashlight));
        EXPECT_EQ(s.hud->hints, full ? std::vector<std::string>{"No Inventory Space!"} : std::vector<std::string>{});
    }
}

TEST(InteractManager, LockedDoorOffersUnlockOnlyWithTheKey) {
    for (bool withKey : {false, true}) {
        RayScene s;
        if (withKey) s.fill({{ids::Key, 1}});
        auto& o = s.thing("Door", 2.0f);
        auto* door = o.addComponent<DynamicObject>();
        door->interactType = DynamicObject::i_type::Animation;
        door->useType = DynamicObject::type::Locked;
        door->keyID = ids::Key;
        auto* reticle = o.addComponent<CrosshairReticle>();
        reticle->interactSprite = RayScene::sprite("lock");
        // Differs from the plain size of 10, so the check below would notice the reticle being
        // applied to a locked door.
        reticle->size = 30;
        s.look();
        EXPECT_EQ(s.hud->row1, withKey ? "Unlock/E" : "Use/E");
        EXPECT_EQ(s.ray->interactSize, 10);  // a locked door keeps the plain interactive crosshair
    }
}

TEST(InteractManager, ReticleShowsAndGoesAgain) {
    RayScene s;
    auto& o = s.thing("Lamp", 2.0f);
    auto* reticle = o.addComponent<CrosshairReticle>();
    reticle->interactSprite = RayScene::sprite("bulb");
    reticle->size = 30;
    s.look();
    EXPECT_EQ(s.ray->interactSize, 30);
    EXPECT_EQ(s.ray->interactCrosshair.name, "bulb");
    EXPECT_EQ(s.inv->gameManager.get(), s.manager);
    // Moved out of the ray but left alive, so the crosshair has to reset because the aim is lost,
    // not because the reticle is gone.
    o.transform().setPosition({0.0f, 10.0f, 2.0f});
    s.look();
    EXPECT_EQ(s.ray->interactSize, 10);
    EXPECT_EQ(s.ray->interactCrosshair.name, "hand");
}

TEST(InteractManager, OneActionPerPress) {
    RayScene s;
    auto& p = s.pickup(ids::Pills);
    p.DestroyOnPickup = false;  // stays collectable
    s.look();
    // E stays down for five frames and must count once. The release then gets a frame of its own,
    // so that press() is seen as a new press and the amount goes from 1 to 2.
    s.keys->keyDown(s.engine.time().frameCount() + 1, dusk::KeyCode::E);
    s.step(5);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), 1);
    s.keys->keyUp(s.engine.time().frameCount() + 1, dusk::KeyCode::E);
    s.step();
    s.press();
    EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), 2);
    // While inUse is set a press is ignored, so the amount stays at 2.
    s.ray->inUse = true;
    s.press();
    EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), 2);
}

TEST(InteractManager, PickupGoesIntoTheInventoryAndTheObjectGoes) {
    RayScene s;
    auto& p = s.pickup(ids::Key);
    p.messageType = ItemID::MessageType::ItemName;
    p.message = "Key";
    s.look();
    s.press();
    EXPECT_TRUE(s.inv->CheckItemIDInventory(ids::Key));
    EXPECT_EQ(s.hud->pickups, std::vector<std::string>{"Key"});
    s.step();
    EXPECT_FALSE(s.ray->GetInteractBool());
}

TEST(InteractManager, FullInventoryAndCarryLimit) {
    RayScene s;
    // With two of two pills carried, the first press meets the carry limit although two slots are
    // free.
    s.db->Items[ids::Pills].MaxItemCount = 2;
    s.fill({{ids::Pills, 2}});
    s.pickup(ids::Pills);
    s.look();
    s.press();
    EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), 2);
    EXPECT_EQ(s.hud->hints, std::vector<std::string>{"You cannot carry more Pills"});
    // Pills, key and gun now fill all three slots while the pills are still at their limit. Both
    // refusals apply, and the missing space is the one reported.
    s.fill({{ids::Key, 1}, {ids::Gun, 1}});
    s.press();
    EXPECT_EQ(s.hud->hints.back(), "No Inventory Space!");
    EXPECT_TRUE(s.ray->GetInteractBool());  // still lying there
}

TEST(InteractManager, WeaponPickupBindsAndSelects) {
    RayScene s;
    auto& p = s.pickup(ids::Gun);
    p.ItemType = ItemID::Type::WeaponItem;
    p.WeaponID = 1;
    s.look();
    s.press();
    EXPECT_TRUE(s.inv->CheckItemIDInventory(ids::Gun));
    // The pickup's WeaponID is found in the database entry of the item, and the switcher selects
    // the same number.
    EXPECT_EQ(s.db->Items[ids::Gun].WeaponID, 1);
    EXPECT_EQ(s.switcher->currentItem, 1);
}

TEST(InteractManager, WithoutAnInventoryAPickupStaysWhereItIs) {
    RayScene s;
    auto& p = s.pickup(ids::Key);
    // Destroyed before the first look(), so the manager has to cope with the missing inventory: it
    // logs the problem and leaves the object, which is why `p` may still be read below.
    s.engine.destroy(*s.inv);
    s.look();
    s.press();
    EXPECT_FALSE(p.gameObject().destroyed());
    EXPECT_TRUE(s.log.contains("Inventory script is not set!"));
}

// A backpack takes no slot: it is collected into a full inventory, its message is shown, and
// the item its id names (here the key, already carried) puts no carry limit on it.
TEST(InteractManager, BackpackAddsSlotsEvenToAFullInventory) {
    RayScene s;
    s.db->Items[ids::Key].MaxItemCount = 1;
    s.fill({{ids::Key, 1}, {ids::Gun, 1}, {ids::Pills, 1}});
    auto& p = s.pickup(ids::Key);
    p.ItemType = ItemID::Type::BackpackExpand;
    p.BackpackExpand = 2;
    p.messageType = ItemID::MessageType::Hint;
    p.message = "Two more slots";
    dusk::Ref<dusk::GameObject> backpack = &p.gameObject();  // `p` goes with it
    s.look();
    s.press();
    // Three slots plus the backpack's two.
    EXPECT_EQ(s.inv->slotAmout, 5);
    EXPECT_TRUE(s.inv->CheckInventorySpace());
    EXPECT_EQ(s.hud->hints, std::vector<std::string>{"Two more slots"});
    // The Ref may read as null or still reach an object marked destroyed; either counts as gone.
    EXPECT_TRUE(!backpack || backpack->destroyed());
}

TEST(ItemID, PickupFlags) {
    RayScene s;
    auto& p = s.pickup(ids::Key);
    p.DestroyOnPickup = false;
    auto& child = s.engine.createObject("Glint", &p.gameObject());
    // The argument is the state wanted, not whether to disable: true leaves the child active,
    // false switches it off while the pickup object itself stays active.
    p.DisableObject(true);
    EXPECT_TRUE(child.activeSelf());
    p.DisableObject(false);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(p.gameObject().activeSelf());
    s.look();
    EXPECT_FALSE(s.ray->GetInteractBool());  // its collider is off
}

}  // namespace
