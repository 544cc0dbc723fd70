// The game manager's HUD: notification rows, the hint line, the valve slider, the save
// notice and the key prompts. Rows and prompts are level content; a part the level leaves
// out is skipped, so a sparse HUD never stops the component asking for it.
#include "src/game/dravik_game_manager.h"

#include "src/game/item_pickup_notification.h"
#include "src/game/key_sprites.h"

#include "engine/core/assets.h"
#include "engine/platform/language.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace {

// Null is accepted, so callers can pass an unset panel or button reference straight in without
// checking it first.
void show(dusk::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The result is null whether the object, its child at that index or the child's component is
// missing, so callers test once. In the key prompts the child order matters: child 0 holds the key
// image and child 1 the key label.
template <class T>
T* childComponent(dusk::GameObject* o, size_t index) {
    dusk::GameObject* c = o ? o->child(index) : nullptr;
    return c ? c->getComponent<T>() : nullptr;
}

}  // namespace

// ---- notifications -------------------------------------------------------------------------

ItemPickupNotification* Dravik_GameManager::AddNotificationRow(const char* operation) {
    // Null means one of two things to the callers: there was no template and nothing was created,
    // or the template lacks ItemPickupNotification, in which case the copy is already visible and
    // listed in Notifications.
    if (!NotificationTemplate) {
        dusk::Debug::LogError(std::string(operation) + ": the game manager has no NotificationTemplate");
        return nullptr;
    }
    dusk::GameObject& row = engine().instantiate(*NotificationTemplate, NotificationPanel.get());
    // The template may be kept hidden in the level; its copies are what the player sees.
    row.setActive(true);
    Notifications.emplace_back(&row);
    auto* notification = row.getComponent<ItemPickupNotification>();
    if (!notification)
        dusk::Debug::LogError(std::string(operation) + ": the notification template '" + NotificationTemplate->name() +
                              "' has no ItemPickupNotification");
    return notification;
}

// The string given to AddNotificationRow only prefixes its error logs. The wording, the upper case
// and the timed removal belong to the row.
void Dravik_GameManager::AddPickupMessage(const std::string& itemName) {
    if (auto* row = AddNotificationRow("AddPickupMessage")) row->SetPickupNotification(itemName);
}

void Dravik_GameManager::AddMessage(const std::string& message) {
    if (auto* row = AddNotificationRow("AddMessage")) row->SetNotification(message);
}

void Dravik_GameManager::WarningMessage(const std::string& warning) {
    if (auto* row = AddNotificationRow("WarningMessage")) row->SetNotificationIcon(warning, WarningSprite.asset);
}

// ---- hint ----------------------------------------------------------------------------------

void Dravik_GameManager::ShowHint(const std::string& hint) {
    // The previous wait has to end first, or its timer would start the fade on the new text. With
    // hints at 0 and 2 seconds, the second would begin fading at 3 instead of 5. Resetting
    // fadeHint and startFadeHint also cancels a fade that has already begun, and the white colour
    // makes the text opaque again.
    if (hintWait_) stopCoroutine(hintWait_);
    hintWait_ = 0;
    fadeHint = 1.0f;
    startFadeHint = false;
    if (HintText) {
        HintText->gameObject().setActive(true);
        HintText->text = hint;
        HintText->color = dusk::Color::white();
    }
    hintWait_ = startCoroutine(HintWait());
}

// This wait only raises startFadeHint; it changes neither fadeHint nor the text itself.
dusk::Routine Dravik_GameManager::HintWait() {
    co_await dusk::WaitForSeconds(3);
    startFadeHint = true;
}

// ---- valve slider --------------------------------------------------------------------------

void Dravik_GameManager::NewValveSlider(float start, float time) {
    if (!ValveSlider) return;
    // One valve turns at a time: a new turn takes the bar over from the last one.
    if (valveMove_) stopCoroutine(valveMove_);
    ValveSlider->gameObject().setActive(true);
    valveMove_ = startCoroutine(MoveValveSlider(start, 10.0f, time));
}

// The running move is stopped as well as the bar hidden, since it would otherwise go on writing
// values to the slider every frame.
void Dravik_GameManager::DisableValveSlider() {
    if (valveMove_) stopCoroutine(valveMove_);
    valveMove_ = 0;
    if (ValveSlider) ValveSlider->gameObject().setActive(false);
}

// Progress t runs from 0 to 1 by frame time over `time` × 10 seconds, and the value is
// interpolated from it. With start 4 and time 2 the span is 20 seconds, so after 10 seconds t is
// 0.5 and the bar shows 4 + 6 × 0.5 = 7.
dusk::Routine Dravik_GameManager::MoveValveSlider(float start, float end, float time) {
    const float current = start;
    float t = 0.0f;
    const float span = time * 10.0f;
    do {
        // A turn without duration (or a negative one) jumps to the end instead of never
        // getting there.
        t = span > 0.0f ? t + engine().time().deltaTime() / span : 1.0f;
        // The last frame usually carries t past 1; clamping makes the bar stop exactly on `end`
        // rather than beyond it.
        float k = std::clamp(t, 0.0f, 1.0f);
        if (ValveSlider) ValveSlider->setValue(current + (end - current) * k);
        co_await dusk::NextFrame();
    } while (t < 1.0f);
}

// ---- save notice ---------------------------------------------------------------------------

void Dravik_GameManager::ShowSaveNotification(float time) {
    if (!saveNotification) return;
    saveNotification->setActive(true);
    startCoroutine(FadeSaveNotification(time));
}

// The notice stays for `time` seconds, then its own image and the text on its first child fade
// together. The second wait matches the 0.5 second fade, so the object is switched off only once
// the fade has run.
dusk::Routine Dravik_GameManager::FadeSaveNotification(float time) {
    co_await dusk::WaitForSeconds(time);
    // The reference is read after the wait, and again at the end, because the object may have gone
    // while the routine was suspended.
    dusk::GameObject* notice = saveNotification.get();
    if (!notice) co_return;
    if (auto* image = notice->getComponent<dusk::Image>()) image->crossFadeAlpha(0.1f, 0.5f, true);
    if (auto* text = childComponent<dusk::Text>(notice, 0)) text->crossFadeAlpha(0.1f, 0.5f, true);
    co_await dusk::WaitForSeconds(0.5);
    show(saveNotification.get(), false);
}

// ---- key prompts ---------------------------------------------------------------------------

std::shared_ptr<dusk::Sprite> Dravik_GameManager::GetKeySprite(const std::string& Key) const {
    // The drawn mouse pictures are registered on first need, so a mouse key finds a sprite even if
    // the content has none. Other names are only looked up, and the `has` test turns an unknown
    // one into null.
    if (IsMouseKey(Key)) EnsureKeySprites();
    auto& assets = dusk::Assets::instance();
    if (!assets.has(dusk::Sprite::kAssetKind, Key)) return nullptr;
    return assets.get<dusk::Sprite>(Key);
}

// Nothing changes while isHeld is set, and a `num` other than 1 or 2 selects no row and is
// ignored.
void Dravik_GameManager::ShowInteractSprite(int num, const std::string& name, const std::string& Key) {
    if (isHeld) return;
    dusk::GameObject* row = num == 1 ? InteractSprite.get() : num == 2 ? InteractSprite1.get() : nullptr;
    if (!row) return;
    row->setActive(true);
    if (auto* action = row->getComponent<dusk::Text>()) action->text = name;
    auto* keyImage = childComponent<dusk::Image>(row, 0);
    dusk::GameObject* label = row->child(1);
    if (auto* labelText = childComponent<dusk::Text>(row, 1)) labelText->text = Key;
    bool mouse = IsMouseKey(Key);
    // A mouse key is shown by its picture with the label hidden; any other key gets DefaultSprite
    // with its name in the label.
    if (keyImage) keyImage->setSprite(mouse ? GetKeySprite(Key) : DefaultSprite.asset);
    show(label, !mouse);
}

void Dravik_GameManager::ShowInteractSpriteRow(const dusk::Value& rowActionKey) {
    // The order of the tests matters: the value must be known to be a list of three before its
    // elements are read.
    const bool shaped = rowActionKey.isList() && rowActionKey.asList().size() == 3 &&
                        rowActionKey.asList()[0].isNumber() && rowActionKey.asList()[1].isString() &&
                        rowActionKey.asList()[2].isString();
    if (!shaped) {
        dusk::Debug::LogWarning("ShowInteractSprite expects [row, action, key]");
        return;
    }
    const auto& l = rowActionKey.asList();
    // The cast drops any fraction, so 2.7 means row 2. A number such as 3 passes the shape test
    // but matches no row, so nothing is shown.
    ShowInteractSprite(static_cast<int>(l[0].asNumber()), l[1].asString(), l[2].asString());
}

// Both branches set the sprite, size, image type and label visibility, because the same button is
// reused for different keys. Going from "Mouse0" to "E" must turn a 25 by 25 simple image back
// into a 34 by 34 sliced one and bring the label back.
void Dravik_GameManager::SetKeyCodeSprite(dusk::GameObject* button, const std::string& Key) {
    if (!button) return;
    auto* keyImage = childComponent<dusk::Image>(button, 0);
    dusk::GameObject* label = button->child(1);
    auto* labelText = childComponent<dusk::Text>(button, 1);
    if (labelText) labelText->text = Key;
    if (IsMouseKey(Key)) {
        if (keyImage) {
            keyImage->setSprite(GetKeySprite(Key));
            keyImage->setSize(25, 25);
            keyImage->type = dusk::ImageType::Simple;
        }
        show(label, false);
        return;
    }
    if (keyImage) {
        keyImage->setSprite(DefaultSprite.asset);
        keyImage->setSize(34, 34);
        keyImage->type = dusk::ImageType::Sliced;
    }
    show(label, true);
    // This has to follow the assignment of Key to the label above, which would otherwise overwrite
    // the translated "NA".
    if (Key == "None" && labelText) labelText->text = dusk::playerText("NA");
}

// The use and examine keys come from the caller, while the rotate key is the manager's own
// RotateKey. The buttons are filled before the panel appears.
void Dravik_GameManager::ShowExamineSprites(const std::string& UseKey, const std::string& ExamineKey) {
    SetKeyCodeSprite(ExamineButton1.get(), UseKey);
    SetKeyCodeSprite(ExamineButton2.get(), RotateKey);
    SetKeyCodeSprite(ExamineButton3.get(), ExamineKey);
    show(DownExamineUI.get(), true);
}

// All three key names come from the manager's own fields, so those must be set before this is
// called. GrabButton4 is only switched on and gets no key.
void Dravik_GameManager::ShowGrabSprites() {
    SetKeyCodeSprite(GrabButton1.get(), GrabKey);
    SetKeyCodeSprite(GrabButton2.get(), RotateKey);
    SetKeyCodeSprite(GrabButton3.get(), ThrowKey);
    show(GrabButton4.get(), true);
    show(DownGrabUI.get(), true);
}

// Unlike ShowInteractSprite this ignores isHeld, so the interaction rows can be cleared while it
// is set. Interact clears both rows at once, and a number outside spriteType does nothing.
void Dravik_GameManager::HideSprites(int type) {
    switch (type) {
        case Interact:
            show(InteractSprite.get(), false);
            show(InteractSprite1.get(), false);
            break;
        case Grab: show(DownGrabUI.get(), false); break;
        case Examine: show(DownExamineUI.get(), false); break;
        default: break;
    }
}
