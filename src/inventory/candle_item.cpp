/*
 * Draws, burns, blows out and puts away a hand-held candle. Both ways of bringing it out meet in
 * one helper, which shows the object, lights the flame and may start a coroutine that shrinks the
 * candle body frame by frame. Putting it away takes two steps: a hide or blow-out clip is started
 * and IsPressed is set, then update switches the object off once no clip is playing. burn_ holds
 * the coroutine, so that whatever ends the burn early can stop it.
 */
#include "src/inventory/candle_item.h"

#include "src/inventory/light_partners.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

#include "engine/audio/audio_source.h"

namespace lit = light_items;

void CandleItem::reflect(dusk::Reflector<CandleItem>& r) {
    using C = CandleItem;
    r.field("scriptManager", &C::scriptManager);
    r.field("BlowOut", &C::BlowOut);
    r.field("Candle", &C::Candle);
    r.field("CandleFlame", &C::CandleFlame);
    r.field("CandleLight", &C::CandleLight);
    r.field("FlamePosition", &C::FlamePosition);
    r.field("CandleGO", &C::CandleGO);
    r.field("DrawAnimation", &C::DrawAnimation);
    r.field("HideAnimation", &C::HideAnimation);
    r.field("BlowOutAnimation", &C::BlowOutAnimation);
    r.field("IdleAnimation", &C::IdleAnimation);
    r.field("candleReduction", &C::candleReduction);
    r.field("reductionRate", &C::reductionRate);
    r.field("minScale", &C::minScale);
    r.field("BlowOutKey", &C::BlowOutKey);
    r.field("isSelected", &C::isSelected);
    r.field("IsPressed", &C::IsPressed);
    r.field("inputManager", &C::inputManager);
    r.method("Select", &C::Select);
    r.method("Deselect", &C::Deselect);
    r.method("LoaderSetItemEnabled", &C::LoaderSetItemEnabled);
    r.method("BlowOut_Event", &C::BlowOut_Event);
    r.method("SendValues", &C::SendValues);
    r.method("SetSavedValues", &C::SetSavedValues);
}

void CandleItem::start() {
    if (!inputManager && scriptManager) inputManager = scriptManager->inputManager;
    if (isSelected) Select();
}

void CandleItem::lightFlame(bool on) {
    lit::setActive(CandleFlame.get(), on);
    lit::setActive(CandleLight.get(), on);
}

// Clearing burn_ makes a repeated call harmless, as 0 stands for no coroutine.
void CandleItem::stopBurning() {
    if (burn_) stopCoroutine(burn_);
    burn_ = 0;
}

void CandleItem::bringOut(const std::string& clip) {
    isSelected = true;
    // Made active before the clip is started, since a clip does not run on a put-away candle.
    lit::setActive(CandleGO.get(), true);
    lit::play(CandleGO.get(), clip);
    // Lit before the burn starts: for a candle already below minScale, Burn skips its loop and
    // puts the flame out again.
    lightFlame(true);
    // One burn at a time, however often it is brought out.
    stopBurning();
    if (candleReduction) burn_ = startCoroutine(Burn());
}

void CandleItem::Select() { bringOut(DrawAnimation); }

void CandleItem::LoaderSetItemEnabled() { bringOut(IdleAnimation); }

dusk::Routine CandleItem::Burn() {
    while (Candle && Candle->transform().localScale().y >= minScale) {
        // A burn restarted in the frame the last one ran (drawn and told again) waits its turn.
        const std::int64_t frame = engine().time().frameCount();
        if (frame != lastBurnFrame_) {
            lastBurnFrame_ = frame;
            glm::vec3 s = Candle->transform().localScale();
            // The loss is a share of the present height, so the burn slows as the candle shortens:
            // with rate 0.5 and a frame of 0.02 s, height 1.0 loses 0.01, but height 0.5 only
            // 0.005.
            s.y -= s.y * engine().time().deltaTime() * reductionRate;
            Candle->transform().setLocalScale(s);
        }
        co_await dusk::NextFrame();
    }
    if (!Candle) co_return;
    lightFlame(false);
    // During this second burn_ still holds the coroutine, so putting the candle away or drawing it
    // again cancels the pending Deselect.
    co_await dusk::WaitForSeconds(1.0);
    // Cleared first, or stopBurning inside Deselect would stop the very coroutine that is calling
    // it.
    burn_ = 0;
    Deselect();
}

void CandleItem::Deselect() {
    if (!lit::activeSelf(CandleGO.get())) return;
    lit::play(CandleGO.get(), HideAnimation);
    stopBurning();
    // Tells update to switch the object off when the clip ends, and blocks the blow-out key until
    // then.
    IsPressed = true;
}

void CandleItem::update() {
    // The candle shares the flashlight's binding, reread each frame so that a changed key takes
    // effect at once.
    if (inputManager && inputManager->InputsCount() > 0)
        BlowOutKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Flashlight"));
    if (CandleFlame && FlamePosition) CandleFlame->transform().setPosition(FlamePosition->transform().position());
    // Only a candle in hand can be blown out: a blow-out clip started on the put-away candle
    // would never run, and the hand would then put the candle away again right after its
    // next draw.
    const bool heldStill = lit::activeSelf(CandleGO.get()) && !lit::playing(CandleGO.get());
    if (engine().input().getKeyDown(BlowOutKey) && !IsPressed && isSelected && heldStill) {
        lit::play(CandleGO.get(), BlowOutAnimation);
        stopBurning();
        IsPressed = true;
    }
    if (IsPressed && !lit::playing(CandleGO.get())) {
        lit::setActive(CandleGO.get(), false);
        IsPressed = false;
    }
}

void CandleItem::BlowOut_Event() {
    if (BlowOut) {
        dusk::GameObject* camera = engine().findWithTag("MainCamera");
        dusk::playClipAtPoint(BlowOut, camera ? camera->transform().position() : transform().position(), 0.35f);
    }
    lightFlame(false);
}

void CandleItem::SendValues() {
    if (Candle) lit::handToRelay(gameObject(), {lit::decimalText(Candle->transform().localScale().y)});
}

void CandleItem::SetSavedValues(const std::vector<std::string>& values) {
    // An empty list throws here, even when there is no Candle to receive the height.
    const float height = parser.ParseType<float>(values.at(0));
    if (!Candle) return;
    glm::vec3 s = Candle->transform().localScale();
    s.y = height;
    Candle->transform().setLocalScale(s);
}
