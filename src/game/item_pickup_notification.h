#pragma once
// One notification row of the HUD: its text (and icon) are set once, it stays for 1.5
// seconds, fades to almost nothing over half a second and then removes itself.
#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <memory>
#include <string>

class ItemPickupNotification : public dusk::Component {
    DUSK_COMPONENT(ItemPickupNotification)
public:
    dusk::Ref<dusk::Text> ItemText;
    dusk::Ref<dusk::Image> ItemImage;
    bool isFaded = false;

    void update() override;

    // "捡起 " and the item's name in upper case.
    void SetPickupNotification(const std::string& notification);
    // The message in upper case.
    void SetNotification(const std::string& notification);
    // The message in upper case, with `icon` in the row's image.
    void SetNotificationIcon(const std::string& notification, std::shared_ptr<dusk::Sprite> icon);

private:
    void Show(const std::string& text);
    dusk::Routine FadeOut();
};
