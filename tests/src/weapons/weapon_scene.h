/*
 * Adds a complete firearm to the inventory level and gives tests short calls to load it, work its
 * keys and count what a shot leaves behind. The inventory scene calls furnish() while it is being
 * constructed, so the weapon is wired before the constructor's body adds the key source and locks
 * the cursor. A test then sets modes or fields on the gun, calls drawGun(), and uses press() or
 * hold() with step() to run frames. Marks are counted in the object tree, sounds in the audio
 * system's voices and damage on the creature.
 */
#pragma once
// The inventory's small level with a real firearm in the hand (held item 1): a camera at
// the origin looking down +Z, a weapon model with its clips, a kick pivot and a muzzle
// flash, ammunition in the item list, and a target five metres ahead whose tag the test
// chooses. A creature stand-in above the target counts the damage it is sent.
#include "src/weapons/weapon_controller.h"
#include "tests/src/inventory/inventory_scene.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace weapon_test {
namespace {

namespace ids = inventory_test;
// Used both as the gun's bulletsID and to fill the inventory, so it must match the id that the
// entry appended in furnish() ends up with.
constexpr int kRounds = 8;  // the ammunition's id, appended to the scene's item list

// Keeps each amount in order instead of reducing a health value, so a test can check both the
// number of hits and their size. ApplyDamage is registered by name, which lets a sender reach it
// without knowing this type.
class CreatureStandIn : public dusk::Component {
    DUSK_COMPONENT(CreatureStandIn)
public:
    std::vector<int> hits;
    void ApplyDamage(int d) { hits.push_back(d); }
};
void CreatureStandIn::reflect(dusk::Reflector<CreatureStandIn>& r) {
    r.method("ApplyDamage", &CreatureStandIn::ApplyDamage);
}

// A clip with a name and a length but no motion, which is all the timing tests need. It plays
// once, so it ends when its length is up.
inline dusk::AnimationClip clip(const std::string& name, float length) {
    dusk::AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = dusk::WrapMode::Once;
    return c;
}

struct WeaponScene {
    WeaponController* gun = nullptr;
    dusk::GameObject *gunObject = nullptr, *model = nullptr, *kick = nullptr, *flash = nullptr;
    dusk::GameObject *fireButton = nullptr, *reloadButton = nullptr;
    dusk::GameObject *target = nullptr, *creature = nullptr;
    dusk::GameObject *woodMark = nullptr, *blood = nullptr;
    CreatureStandIn* hurt = nullptr;
    dusk::Camera* camera = nullptr;
    FieldOfViewSetting* view = nullptr;
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    // Must stay the last member. Its constructor runs furnish(), which fills the pointers above;
    // declared after it, they would be set back to null by their own initialisers.
    ids::InventoryScene s;

    explicit WeaponScene(const std::string& targetTag = "Wood")
        : s(4, [this, targetTag](ids::InventoryScene& scene, dusk::GameObject& holder) { furnish(scene, holder, targetTag); }) {
        s.engine.input().addSource(keys);
        // The weapon ignores the trigger while the cursor is free, so the scene starts with it
        // locked.
        s.engine.input().setCursorLockState(dusk::CursorLockMode::Locked);
    }

    void furnish(ids::InventoryScene& scene, dusk::GameObject& holder, const std::string& targetTag) {
        dusk::Engine& e = scene.engine;
        // The holder hangs under the camera object, so the camera, the view setting and the script
        // manager all go on that parent.
        dusk::GameObject& cam = *holder.parent();
        camera = cam.addComponent<dusk::Camera>();
        view = cam.addComponent<FieldOfViewSetting>();  // no stored choice: the level's angle
        auto* lookup = scene.gm->addComponent<InputManager>();
        auto* scripts = cam.addComponent<ScriptManager>();
        scripts->GameManager = scene.manager;
        scripts->inputManager = lookup;
        scripts->itemSwitcher = scene.switcher;
        ItemMapper rounds = ids::entry("Rounds", itemType::Bullets, true);
        // High enough for the 30 spare rounds the reload tests put in.
        rounds.properties.MaxItemCount = 100;
        scene.db->ItemDatabase.push_back(rounds);

        // Held item 0 stays a stand-in; the firearm is item 1, as the Gun item says.
        scene.heldItem(holder, "Flashlight");
        gunObject = &e.createObject("Revolver", &holder);
        model = &e.createObject("RevolverModel", gunObject);
        // The weapon starts put away, so a model found active was brought out by a draw or by the
        // loader.
        model->setActive(false);
        model->transform().setLocalPosition({0.2f, -0.2f, 0.4f});
        auto* a = model->addComponent<dusk::Animation>();
        a->playAutomatically = false;
        // The tests' frame counts are worked out from these lengths: the 30 frames in drawGun(),
        // for one, are 0.6 s against the 0.4 s Draw. A longer clip needs longer waits there.
        for (auto& c : {clip("Draw", 0.4f), clip("Hide", 0.3f), clip("Fire", 0.2f), clip("Reload", 1.0f),
                        clip("SwitchAnim", 0.5f), clip("Idle", 1.0f)})
            a->localClips.push_back(c);
        model->addComponent<dusk::MeshRenderer>();
        flash = &e.createObject("muzzle_flash", model);
        auto* flashRenderer = flash->addComponent<dusk::MeshRenderer>();
        kick = &e.createObject("Kick", &cam);
        fireButton = &e.createObject("FireButton");
        reloadButton = &e.createObject("ReloadButton");

        gunObject->addComponent<ActiveState>()->ItemGO = model;
        gun = gunObject->addComponent<WeaponController>();
        gunObject->addComponent<dusk::AudioSource>();
        scene.switcher->ItemList.emplace_back(gunObject);
        gun->scriptManager = scripts;
        gun->inventory = scene.inv;
        gun->weaponID = ids::Gun;
        gun->bulletsID = kRounds;
        gun->bulletsPerMag = 20;
        gun->aimPosition = {0.0f, -0.1f, 0.3f};
        gun->kickGO = kick;
        gun->muzzleFlash = flashRenderer;
        gun->button1 = fireButton;
        gun->button2 = reloadButton;
        gun->aSource = gunObject->getComponent<dusk::AudioSource>();
        gun->soundFire = dusk::AssetRef<dusk::AudioClip>("fire", dusk::AudioClip::tone("fire", 0.3f, 200));
        gun->soundEmpty = dusk::AssetRef<dusk::AudioClip>("empty", dusk::AudioClip::tone("empty", 0.1f, 1200));
        gun->idleAnim = "Idle";

        auto mark = [&](const std::string& name) {
            auto& t = e.createObject(name);
            // An inactive template stays out of sight itself, and the copies are what the tests
            // count.
            t.setActive(false);
            return &t;
        };
        woodMark = mark("Splinters");
        blood = mark("Blood");
        // Order matters: a tag without an entry, such as Plaster, is given the first mark.
        gun->Bulletmarks = {{"Wood", woodMark, false}, {"Flesh", blood, true}};

        creature = &e.createObject("Creature");
        hurt = creature->addComponent<CreatureStandIn>();
        // The target is a child of the creature, which puts the damage counter one level above the
        // collider that is hit.
        target = &e.createObject("Target", creature);
        target->setTag(targetTag);
        target->transform().setPosition({0.0f, 0.0f, 5.0f});
        target->addComponent<dusk::BoxCollider>()->size = {2.0f, 2.0f, 0.5f};
    }

    void step(int frames = 1) { s.step(frames); }
    // The modes are taken over when the weapon starts, which the scene has done already.
    void useMode(WeaponController::fireMode mode, float rate) {
        // Sets the configured mode and rate as well as the current ones, so that switching away
        // and back returns to the same values.
        gun->firstMode = gun->currentMode = mode;
        gun->fireRateFirstMode = gun->fireRate = rate;
    }
    long frame() const { return s.engine.time().frameCount(); }
    // Books the key for the coming frame but runs nothing; the key stays down over later steps
    // until release() is called and another frame runs.
    void hold(dusk::KeyCode k) { keys->keyDown(frame() + 1, k); }
    void release(dusk::KeyCode k) { keys->keyUp(frame() + 1, k); }
    void press(dusk::KeyCode k) {
        keys->tap(frame() + 1, k);
        step();
    }
    // Brings the firearm out through the switcher and waits out the draw.
    void drawGun(int rounds, int spare) {
        s.fill({{ids::Gun, 1}});
        // With no spare rounds the ammunition is left out of the inventory altogether instead of
        // being added with an amount of zero.
        if (spare > 0) s.fill({{kRounds, spare}});
        gun->bulletsRemaining = rounds;
        s.switcher->selectItem(1);
        step(30);
        // A failed ASSERT returns from this helper only. The calling test carries on with a weapon
        // that is not ready, so this first message is the one to read.
        ASSERT_TRUE(gun->selected) << logText();
    }
    // Copies of a mark template anywhere in the scene.
    int copiesOf(const dusk::GameObject* original) const {
        int n = 0;
        // Marks are attached to what they hit, so each root's whole tree is searched. Copies are
        // known by name, "Splinters(Clone)" for the wood mark, which leaves the template itself
        // uncounted.
        for (dusk::GameObject* root : s.engine.roots()) n += copiesUnder(*root, original->name() + "(Clone)");
        return n;
    }
    static int copiesUnder(const dusk::GameObject& o, const std::string& name) {
        int n = o.name() == name ? 1 : 0;
        for (const dusk::GameObject* c : o.children()) n += copiesUnder(*c, name);
        return n;
    }
    std::string logText() const {
        std::string all;
        for (const std::string& line : s.log.texts()) all += line + "\n";
        return all;
    }
    // Counts the voices listed at this moment, not all that were ever played, so ask while the
    // clip is still sounding.
    size_t voicesOf(const std::string& clipName) {
        size_t n = 0;
        for (const auto& v : s.engine.system<dusk::AudioSystem>().voices())
            if (v.params.clip && v.params.clip->name == clipName) ++n;
        return n;
    }
};

}  // namespace
}  // namespace weapon_test
