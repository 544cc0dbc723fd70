/*
 * Fills a HUD row with upper-case text and an optional icon, then times its removal. The public
 * setters all end in Show, which starts the FadeOut routine; that routine raises isFaded when
 * done, and update destroys the object on seeing it.
 */
#include "src/game/item_pickup_notification.h"

#include "src/game/upper_case.h"

#include "engine/platform/language.h"

void ItemPickupNotification::reflect(dusk::Reflector<ItemPickupNotification>& r) {
    using N = ItemPickupNotification;
    r.field("ItemText", &N::ItemText);
    r.field("ItemImage", &N::ItemImage);
    r.field("isFaded", &N::isFaded);
    r.method("SetPickupNotification", &N::SetPickupNotification);
    r.method("SetNotification", &N::SetNotification);
}

// Destruction waits for the flag, so the routine never destroys the object it is running on.
void ItemPickupNotification::update() {
    if (isFaded) engine().destroy(gameObject());
}

void ItemPickupNotification::SetPickupNotification(const std::string& notification) {
    // Only the item name is upper-cased, before it goes into the translated phrase: "key" gives
    // "捡起 KEY".
    Show(dusk::fillText(dusk::playerText("捡起 {0}"), {ToUpperText(notification)}));
}

void ItemPickupNotification::SetNotification(const std::string& notification) { Show(ToUpperText(notification)); }

void ItemPickupNotification::SetNotificationIcon(const std::string& notification, std::shared_ptr<dusk::Sprite> icon) {
    if (ItemImage) ItemImage->setSprite(std::move(icon));
    Show(ToUpperText(notification));
}

// Meant for one call per row: each call starts another FadeOut, and the first to finish removes
// the row, about 2 seconds after the first call.
void ItemPickupNotification::Show(const std::string& text) {
    if (ItemText) ItemText->text = text;
    startCoroutine(FadeOut());
}

dusk::Routine ItemPickupNotification::FadeOut() {
    co_await dusk::WaitForSeconds(1.5);
    if (ItemText) ItemText->crossFadeAlpha(0.1f, 0.5f, false);
    if (ItemImage) ItemImage->crossFadeAlpha(0.1f, 0.5f, false);
    co_await dusk::WaitForSeconds(0.5);
    isFaded = true;
}
