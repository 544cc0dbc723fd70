/*
 * Furnishes the base inventory scene with working lights, so that a test can press keys, run
 * frames and look at the result. LightScene hands its furnishing as a callback to the
 * InventoryScene it holds; furnish() wires the shared managers and the HUD first, then each light
 * with its model and clips. From then on a test calls press() and step() and reads the beam, the
 * indicator or the item pointers. Those raw pointers refer to objects made in the engine inside
 * `s`, so they are of use only while that scene lives.
 */
#pragma once
// The inventory's small level with real light items in the hand: the flashlight (held item
// 0, with a spare-battery counter), a candle (1) and a lantern (2), each with a visible
// model carrying its clip player, a registry on the camera naming the key lookup and the
// game manager, and the HUD's battery indicator.
#include "src/inventory/battery_ui.h"
#include "src/inventory/candle_item.h"
#include "src/inventory/flashlight_script.h"
#include "src/inventory/lantern_item.h"
#include "src/inventory/light_clip_events.h"
#include "tests/src/inventory/inventory_scene.h"

#include "src/game/save_helper.h"
#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>

namespace light_test {
namespace {

namespace ids = inventory_test;
constexpr int kLanternItem = ids::Rope;  // an id no other light uses stands for the lantern item

// An empty `event` gives a clip without events, and `at` is then ignored; otherwise the single
// event is set `at` seconds into the clip.
inline dusk::AnimationClip clip(const std::string& name, float length, const std::string& event = "",
                                float at = 0.0f) {
    dusk::AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = dusk::WrapMode::Once;
    if (!event.empty()) c.events.push_back({at, event, {}});
    return c;
}

// The picture is the same 2 by 2 white square for each call, so the name is what tells sprites
// apart in shownSprite().
inline std::shared_ptr<dusk::Sprite> sprite(const std::string& name) {
    return dusk::Sprite::fromTexture(name, dusk::Texture::solid(name, 2, 2, dusk::Color::white()));
}

struct LightScene {
    FlashlightScript* flashlight = nullptr;
    BatteryUI* counter = nullptr;
    dusk::GameObject* flashModel = nullptr;
    dusk::Light* beam = nullptr;
    CandleItem* candle = nullptr;
    dusk::GameObject *candleModel = nullptr, *candleBody = nullptr, *flame = nullptr, *candleLight = nullptr;
    LanternItem* lantern = nullptr;
    dusk::GameObject* lanternModel = nullptr;
    ScriptManager* scripts = nullptr;
    InputManager* lookup = nullptr;
    dusk::Image* indicator = nullptr;
    // Held jointly with the engine's input once the constructor has called addSource(), so taps
    // booked later by press() reach the running engine.
    std::shared_ptr<dusk::ScriptedInput> keys = std::make_shared<dusk::ScriptedInput>();
    // Must stay the last member. Members are initialised in declaration order and the callback
    // given to `s` fills the pointers above; a pointer declared below `s` could be reset to
    // nullptr by its own initialiser afterwards.
    ids::InventoryScene s;

    // `candleSelected`: the level marks the candle as held, so it is drawn when it starts.
    explicit LightScene(bool useAnimation = true, bool candleSelected = false)
        : s(4, [this, useAnimation, candleSelected](ids::InventoryScene& scene, dusk::GameObject& holder) {
              // Comes first because it creates the candle; the pointer used on the next line is
              // null until then.
              furnish(scene, holder, useAnimation);
              candle->isSelected = candleSelected;
          }) {
        s.engine.input().addSource(keys);
    }

    static dusk::Animation* clips(dusk::GameObject& model, std::initializer_list<dusk::AnimationClip> list) {
        auto* a = model.addComponent<dusk::Animation>();
        a->playAutomatically = false;
        for (auto& c : list) a->localClips.push_back(c);
        return a;
    }

    // Appends to the switcher's list, so the order of the calls in furnish() fixes each item's
    // number. `model` is a reference to a LightScene member: it is filled here, before the caller
    // hangs clips on it. The model starts hidden, and ActiveState is given that model rather than
    // the item object.
    dusk::GameObject& heldItem(ids::InventoryScene& scene, dusk::GameObject& holder, const std::string& name,
                               dusk::GameObject*& model) {
        auto& o = scene.engine.createObject(name, &holder);
        model = &scene.engine.createObject(name + "Model", &o);
        model->setActive(false);
        o.addComponent<ActiveState>()->ItemGO = model;
        scene.switcher->ItemList.emplace_back(&o);
        return o;
    }

    // Needs a holder that has a parent, since the ScriptManager goes on that parent. The managers
    // are made before the lights because each light is given `scripts`.
    void furnish(ids::InventoryScene& scene, dusk::GameObject& holder, bool useAnimation) {
        dusk::Engine& e = scene.engine;
        lookup = scene.gm->addComponent<InputManager>();
        scene.manager->inputManager = lookup;
        scripts = holder.parent()->addComponent<ScriptManager>();
        scripts->GameManager = scene.manager;
        scripts->inputManager = lookup;
        scripts->itemSwitcher = scene.switcher;
        auto& hud = e.createObject("BatteryIndicator");
        indicator = hud.addComponent<dusk::Image>();
        scene.manager->BatterySprites = &hud;
        scene.db->ItemDatabase[ids::Battery].properties.MaxItemCount = 3;

        auto& f = heldItem(scene, holder, "Flashlight", flashModel);
        flashlight = f.addComponent<FlashlightScript>();
        counter = f.addComponent<BatteryUI>();
        f.addComponent<SaveHelper>();
        flashlight->scriptManager = scripts;
        // The constructor's flag reaches the flashlight only; the candle and the lantern are built
        // the same way whatever it says.
        flashlight->useAnimation = useAnimation;
        flashlight->FlashlightGO = flashModel;
        flashlight->BatteryInvID = ids::Battery;
        flashlight->FlashlightInvID = ids::Flashlight;
        flashlight->DrawAnimation = "Draw";
        flashlight->HideAnimation = "Hide";
        flashlight->IdleAnimation = "Idle";
        flashlight->FlashlightKey = dusk::KeyCode::F;
        flashlight->ClickSound = dusk::AssetRef<dusk::AudioClip>("click", dusk::AudioClip::tone("click", 0.1f, 900));
        flashlight->ReloadBatteriesSound =
            dusk::AssetRef<dusk::AudioClip>("reload", dusk::AudioClip::tone("reload", 0.3f, 300));
        // Fills 21 slots, addressed by charge in steps of five: slot 35 gets \"Battery_35\", while
        // slot 0 gets the odd name \"Battery_0_red\". A test comparing shownSprite() must use
        // these exact names.
        for (int p = 0; p <= 100; p += 5) {
            std::string name = p == 0 ? "Battery_0_red" : "Battery_" + std::to_string(p);
            *flashlight->BatterySprites.slot(p) = dusk::AssetRef<dusk::Sprite>(name, sprite(name));
        }
        // The beam lights up 0.1 s into the 0.2 s draw.
        clips(*flashModel, {clip("Draw", 0.2f, "Event_FlashlightOn", 0.1f), clip("Hide", 0.2f), clip("Idle", 0.5f)});
        flashModel->addComponent<LightClipEvents>();
        beam = e.createObject("Beam", flashModel).addComponent<dusk::Light>();
        beam->type = dusk::LightType::Spot;
        flashlight->Flashlight = beam;

        auto& c = heldItem(scene, holder, "Candle", candleModel);
        candle = c.addComponent<CandleItem>();
        c.addComponent<SaveHelper>();
        candle->scriptManager = scripts;
        candle->CandleGO = candleModel;
        candleBody = &e.createObject("Body", candleModel);
        flame = &e.createObject("Flame", candleModel);
        // Glow hangs under Flame, while Flame and Body are siblings, so the flame can be moved or
        // hidden without touching the body.
        candleLight = &e.createObject("Glow", flame);
        candleLight->addComponent<dusk::Light>();
        auto& tip = e.createObject("Tip", candleBody);
        // A local position under Body, so the tip follows the body when it moves or shrinks: at a
        // vertical scale of 0.5 it sits 0.5 above the body's origin instead of 1.
        tip.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        candle->Candle = candleBody;
        candle->CandleFlame = flame;
        candle->CandleLight = candleLight;
        candle->FlamePosition = &tip;
        candle->DrawAnimation = "Draw";
        candle->HideAnimation = "Hide";
        candle->BlowOutAnimation = "BlowOut";
        candle->IdleAnimation = "Idle";
        // The same key as the flashlight's, so pressing F does not by itself choose which of the
        // two reacts; the lantern has L.
        candle->BlowOutKey = dusk::KeyCode::F;
        candle->minScale = 0.5f;
        clips(*candleModel, {clip("Draw", 0.2f), clip("Hide", 0.2f), clip("BlowOut", 0.2f, "BlowOut_Event", 0.1f),
                             clip("Idle", 0.5f)});
        candleModel->addComponent<LightClipEvents>();

        auto& l = heldItem(scene, holder, "Lantern", lanternModel);
        lantern = l.addComponent<LanternItem>();
        lantern->scriptManager = scripts;
        lantern->LanternGO = lanternModel;
        lantern->LanternInventoryID = kLanternItem;
        lantern->DrawAnimation = "Draw";
        lantern->HideAnimation = "Hide";
        lantern->UseLantern = dusk::KeyCode::L;
        // Neither lantern clip carries an event, so this model gets no LightClipEvents, unlike the
        // other two.
        clips(*lanternModel, {clip("Draw", 0.2f), clip("Hide", 0.2f)});
    }

    void step(int frames = 1) { s.step(frames); }
    // Down in the next frame, up in the one after; runs the first.
    void press(dusk::KeyCode k) {
        // With frameCount() at 10 the key goes down in frame 11, which step() runs, and up in
        // frame 12, which is still to come. Pressing the same key again at once would book its
        // down for that very release frame, so step once in between.
        keys->tap(s.engine.time().frameCount() + 1, k);
        step();
    }
    // An indicator without a sprite reads as an empty string.
    std::string shownSprite() const { return indicator->sprite ? indicator->sprite->name : ""; }
    // Asks the Light component alone; whether flashModel is active is not checked here.
    bool lit() const { return beam->enabled(); }
};

}  // namespace
}  // namespace light_test
