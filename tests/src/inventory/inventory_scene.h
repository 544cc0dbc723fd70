#pragma once
// A small level for the inventory: "GAMEMANAGER" with the game manager, the item database
// and the inventory, the tab panel, slot and icon templates, the Use and Combine buttons,
// a held-item switcher with two held items, and stand-ins for the health component and
// the HUD's warning row (their real components live elsewhere).
#include "src/inventory/active_state.h"
#include "src/inventory/inventory.h"
#include "src/inventory/inventory_item_data.h"
#include "src/inventory/inventory_slot.h"
#include "src/inventory/item_switcher.h"

#include "engine/audio/audio_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/src/support/temp_data_dir.h"

#include <functional>
#include <string>
#include <vector>

namespace inventory_test {
namespace {

// Heals with no upper limit: from 100, a heal of 30 gives 130, and maximumHealth is never
// consulted. Only isMaximum blocks a heal, and nothing in here sets it, so a test has to.
class HealthStandIn : public dusk::Component {
    DUSK_COMPONENT(HealthStandIn)
public:
    float Health = 100.0f;
    float maximumHealth = 200.0f;
    bool isMaximum = false;
    void ApplyHeal(float heal) {
        if (!isMaximum) Health += heal;
    }
};
// These strings are the names by which reflection finds the members. maximumHealth is not among
// them, so only code that knows this type can read it.
void HealthStandIn::reflect(dusk::Reflector<HealthStandIn>& r) {
    r.field("Health", &HealthStandIn::Health);
    r.field("isMaximum", &HealthStandIn::isMaximum);
    r.method("ApplyHeal", &HealthStandIn::ApplyHeal);
}

class WarningRow : public dusk::Component {
    DUSK_COMPONENT(WarningRow)
public:
    // Messages are kept in the order they came, repeats included, so a test can check both the
    // text and how often it was shown.
    std::vector<std::string> shown;
    void WarningMessage(std::string text) { shown.push_back(std::move(text)); }
};
void WarningRow::reflect(dusk::Reflector<WarningRow>& r) { r.method("WarningMessage", &WarningRow::WarningMessage); }

// Counts the messages a held item gets and hides itself on "Deselect" after `hideFrames`.
class HeldItemStandIn : public dusk::Component {
    DUSK_COMPONENT(HeldItemStandIn)
public:
    // Must be set before the first Select or Deselect, as both go through it; heldItem() does
    // this.
    dusk::Ref<dusk::GameObject> model;
    std::vector<std::string> got;
    int hideFrames = 0;
    // Frames left until the model hides, with -1 meaning that no hiding is under way.
    int hiding = -1;
    void Select() {
        got.push_back("Select");
        model->setActive(true);
    }
    void Deselect() {
        got.push_back("Deselect");
        hiding = hideFrames;
        // With hideFrames at 0 the model is gone before Deselect returns, without waiting for an
        // update.
        if (hiding == 0) hide();
    }
    void WallHit(bool on) { got.push_back(on ? "WallHit true" : "WallHit false"); }
    void update() override {
        // With hideFrames at 3 the count goes 2, 1, 0 over three updates and the model hides on
        // the third. The test for more than 0 comes first, so an idle -1 is never counted down.
        if (hiding > 0 && --hiding == 0) hide();
    }
    void hide() {
        model->setActive(false);
        hiding = -1;
    }
};
void HeldItemStandIn::reflect(dusk::Reflector<HeldItemStandIn>& r) {
    r.method("Select", &HeldItemStandIn::Select);
    r.method("Deselect", &HeldItemStandIn::Deselect);
    r.method("WallHit", &HeldItemStandIn::WallHit);
}

// Item ids of the scene's database.
enum Ids { Key = 0, Pills = 1, Gun = 2, Flashlight = 3, Battery = 4, Rope = 5, Hook = 6, GrapplingHook = 7 };

inline ItemMapper entry(std::string title, itemType kind, bool stackable) {
    ItemMapper m;
    m.Title = std::move(title);
    // Built from m.Title because the title argument has already been moved from.
    m.Description = m.Title + " description";
    m.itemIdentifier = kind;
    m.Stackable = stackable;
    m.isUsable = true;
    return m;
}

struct InventoryScene {
    // Members are destroyed in reverse order, so the engine goes first, while the log capture and
    // the data directory still exist.
    spine_test::TempDataDir data;
    dusk::LogCapture log;
    dusk::Engine engine;
    dusk::GameObject* gm = nullptr;
    Dravik_GameManager* manager = nullptr;
    InventoryDatabase* db = nullptr;
    Inventory* inv = nullptr;
    WarningRow* warnings = nullptr;
    HealthStandIn* health = nullptr;
    ItemSwitcher* switcher = nullptr;
    HeldItemStandIn *flashlight = nullptr, *pistol = nullptr;
    dusk::GameObject *tabPanel = nullptr, *useButton = nullptr, *combineButton = nullptr;
    dusk::Text *label = nullptr, *description = nullptr;

    // `holderContents`, when given, furnishes the held items instead of the two stand-ins.
    using HolderContents = std::function<void(InventoryScene&, dusk::GameObject& holder)>;
    // When holderContents is given, flashlight and pistol stay null, and the callback has to fill
    // the switcher's list itself if the item ids are to point at something.
    explicit InventoryScene(int slotCount = 4, const HolderContents& holderContents = {}) {
        engine.beginConstruction();
        gm = &engine.createObject("GAMEMANAGER");
        manager = gm->addComponent<Dravik_GameManager>();
        db = gm->addComponent<InventoryDatabase>();
        inv = gm->addComponent<Inventory>();
        warnings = gm->addComponent<WarningRow>();
        db->ItemDatabase = items();

        tabPanel = &engine.createObject("TabPanel", gm);
        manager->TabButtonPanel = tabPanel;
        auto& slotsPanel = engine.createObject("Slots", tabPanel);
        useButton = &engine.createObject("Use", tabPanel);
        combineButton = &engine.createObject("Combine", tabPanel);
        label = engine.createObject("Label", tabPanel).addComponent<dusk::Text>();
        description = engine.createObject("Description", tabPanel).addComponent<dusk::Text>();

        // The templates hang under the game manager rather than in the slots panel, and are
        // inactive, so they do not count as slots or icons themselves.
        auto& slotTemplate = engine.createObject("SlotTemplate", gm);
        slotTemplate.addComponent<dusk::Image>();
        slotTemplate.addComponent<InventorySlot>();
        slotTemplate.setActive(false);
        auto& iconTemplate = engine.createObject("IconTemplate", gm);
        iconTemplate.addComponent<dusk::Image>();
        iconTemplate.addComponent<InventoryItemData>();
        iconTemplate.addComponent<dusk::CanvasGroup>();
        // The count has to stay the icon's first child, because countText() reads child 0.
        engine.createObject("Count", &iconTemplate).addComponent<dusk::Text>();
        iconTemplate.setActive(false);

        inv->SlotsPanel = &slotsPanel;
        inv->UseButton = useButton;
        inv->CombineButton = combineButton;
        inv->ItemLabel = label;
        inv->ItemDescription = description;
        inv->inventorySlot = &slotTemplate;
        inv->inventoryItem = &iconTemplate;
        inv->slotAmout = slotCount;
        inv->normalColor = dusk::Color::white();
        inv->selectedColor = dusk::Color{1, 1, 0, 1};
        inv->combineColor = dusk::Color{0.5f, 0.5f, 0.5f, 1};

        auto& camera = engine.createObject("Camera");
        camera.setTag("MainCamera");
        health = camera.addComponent<HealthStandIn>();
        auto& holder = engine.createObject("Holder", &camera);
        switcher = holder.addComponent<ItemSwitcher>();
        if (holderContents) {
            holderContents(*this, holder);
        } else {
            // The order sets the switcher positions: Flashlight becomes 0 and Pistol 1, matching
            // the ItemSwitcherID values given in items().
            flashlight = heldItem(holder, "Flashlight");
            pistol = heldItem(holder, "Pistol");
        }
        inv->switcher = switcher;
        engine.endConstruction();
        manager->healthManager = health;
        step();
        // The slots live in the tab panel, which the game manager hides when it starts.
        tabPanel->setActive(true);
        // A frame with the panel open, so what lives in it is running before the test's first
        // action.
        step();
    }

    HeldItemStandIn* heldItem(dusk::GameObject& holder, const std::string& name) {
        auto& o = engine.createObject(name, &holder);
        auto& model = engine.createObject(name + "Model", &o);
        model.setActive(false);
        o.addComponent<ActiveState>()->ItemGO = &model;
        auto* h = o.addComponent<HeldItemStandIn>();
        h->model = &model;
        switcher->ItemList.emplace_back(&o);
        return h;
    }

    // The order must match the Ids enum, since the database numbers entries by position: Battery
    // is pushed fifth and so has id 4. A new item belongs at the end of both.
    static std::vector<ItemMapper> items() {
        std::vector<ItemMapper> v;
        v.push_back(entry("Key", itemType::Normal, false));
        ItemMapper pills = entry("Pills", itemType::Heal, true);
        pills.properties.healAmount = 30;
        pills.properties.ItemSound = dusk::AssetRef<dusk::AudioClip>("heal", dusk::AudioClip::tone("heal", 0.5f, 440));
        v.push_back(pills);
        ItemMapper gun = entry("Gun", itemType::Weapon, false);
        gun.properties.ItemSwitcherID = 1;
        gun.UseItemSwitcher = true;
        v.push_back(gun);
        ItemMapper light = entry("Flashlight", itemType::Light, false);
        light.properties.ItemSwitcherID = 0;
        v.push_back(light);
        // The battery combines with the flashlight but sets neither GetItemCombine nor a
        // CombinedID, so unlike the rope and hook it names no new item as the result.
        ItemMapper battery = entry("Battery", itemType::Battery, true);
        battery.properties.ItemSwitcherID = 0;
        battery.Combinable = true;
        battery.properties.CombineWithID = Flashlight;
        battery.properties.CombineSound = dusk::AssetRef<dusk::AudioClip>("click", dusk::AudioClip::tone("click", 0.2f, 880));
        v.push_back(battery);
        // Rope and hook name each other and the same result, so the combination can be started
        // from either one.
        ItemMapper rope = entry("Rope", itemType::Normal, true);
        rope.Combinable = rope.GetItemCombine = true;
        rope.properties.CombineWithID = Hook;
        rope.properties.CombinedID = GrapplingHook;
        v.push_back(rope);
        ItemMapper hook = entry("Hook", itemType::Normal, true);
        hook.Combinable = hook.GetItemCombine = true;
        hook.properties.CombineWithID = Rope;
        hook.properties.CombinedID = GrapplingHook;
        v.push_back(hook);
        v.push_back(entry("Grappling hook", itemType::Normal, false));
        return v;
    }

    // Each frame is 0.02 s, so 50 of them make a second.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    InventorySlot* slot(int s) { return inv->slot(s); }
    InventoryItemData* icon(int s) { return inv->iconIn(s); }
    // An empty slot gives -1, which cannot be mistaken for Key, whose id is 0.
    int itemIn(int s) { return icon(s) ? icon(s)->itemID() : -1; }
    // An empty slot gives "<empty>", so it can be told from an icon whose count text is blank.
    std::string countText(int s) {
        auto* i = icon(s);
        return i ? i->gameObject().child(0)->getComponent<dusk::Text>()->text : "<empty>";
    }
    // Takes pairs of item id and amount and adds them in the order given, all before the single
    // step, so a test sees the slots after one frame.
    void fill(std::initializer_list<std::pair<int, int>> contents) {
        for (auto [id, n] : contents) inv->AddItemToSlot(id, n);
        step();
    }
    // Counts the voices of the whole audio system, not those of one source, so a test should know
    // what else might be sounding.
    size_t soundsPlaying() { return engine.system<dusk::AudioSystem>().voices().size(); }
};

}  // namespace
}  // namespace inventory_test
