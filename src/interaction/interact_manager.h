#pragma once
// The interaction ray from the centre of the screen: what the player looks at, the hints
// for it, the crosshair's look, and the one action per press of the interact key (a pickup
// into the inventory, or the use message "UseObject" to the object).
#include "src/interaction/dynamic_object.h"
#include "src/interaction/object_alive.h"

#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"
#include "src/inventory/inventory.h"
#include "src/inventory/item_switcher.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

#include <string>

class ItemID;

class InteractManager : public dusk::Component {
    DUSK_COMPONENT(InteractManager)
public:
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<ItemSwitcher> itemSelector;
    dusk::Ref<Inventory> inventory;
    float RayLength = 3.0f;
    int cullLayers = -1;  // layer bits the ray can hit
    std::string InteractLayer;
    dusk::AssetRef<dusk::Sprite> defaultCrosshair, interactCrosshair, default_interactCrosshair;
    dusk::Ref<dusk::Image> CrosshairUI;
    int crosshairSize = 5;
    int interactSize = 10;
    int default_interactSize = 0, default_crosshairSize = 0;
    bool isHeld = false;
    bool inUse = false;
    dusk::Ref<dusk::GameObject> RaycastObject, LastRaycastObject;
    std::string RaycastTag;
    dusk::Ref<DynamicObject> dynamic;
    std::string PickupKey;
    dusk::KeyCode UseKey = dusk::KeyCode::E;
    dusk::Ref<dusk::GameObject> playerCam;
    bool correctLayer = false;
    bool isPressed = false;
    bool useTexture = false;
    bool isSet = false;

    void awake() override;
    void update() override;

    void SetKeys();
    void Interact();
    void Pickup();
    void ResetCrosshair();
    void CrosshairUpdate();
    void CrosshairVisible(bool state);
    // An object under the crosshair that is not on its way out.
    bool GetInteractBool() const { return objectAlive(RaycastObject); }

private:
    void takePartners();
    void refreshKeys();
    void castRay();
    void showHints();
    // The pickup's own message: a hint, a notification row or the item's name.
    void announce(const ItemID& pickup);
    void hint(int row, const std::string& action, const std::string& key);
    void hudText(const char* method, const std::string& text);

    // A press acts on the previous frame's ray; on the level's first frame there is none
    // yet, so that frame casts one before it reads the key.
    bool rayCast_ = false;
};
