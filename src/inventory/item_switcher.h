#pragma once
// The hand: which held item (flashlight, candle, lantern, weapon) is out. Items come and go
// by the messages "Select" and "Deselect"; each plays its own animations and switches its
// object off when put away, so a switch waits for that before bringing out the next.
#include "engine/anim/animation.h"
#include "engine/core/core.h"

#include <string>
#include <vector>

class ItemSwitcher : public dusk::Component {
    DUSK_COMPONENT(ItemSwitcher)
public:
    std::vector<dusk::Ref<dusk::GameObject>> ItemList;
    int currentItem = -1;
    bool selectCurrItem = false;
    bool detectWall = false;
    int HitMask = -1;  // layer bits the wall ray can hit
    float wallHitRange = 0.0f;
    dusk::Ref<dusk::Animation> WallDetectAnim;
    std::string HideAnim;
    std::string ShowAnim;
    bool hit = false;
    bool ladder = false;
    bool switchItem = false;
    int newItem = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void selectItem(int id);
    void DeselectItems();
    void SetItemSwitcher(int switchID);
    void Ladder(bool onLadder);
    bool GetItemsActive() const;

private:
    bool CheckActiveItem() const;
    bool validIndex(int id) const { return id >= 0 && id < static_cast<int>(ItemList.size()) && ItemList[id]; }
    bool itemActive(int id) const;
    void send(int id, const char* message, const dusk::Value& arg = {});
    void SelectItem();
    dusk::Routine SwitchItem();
    void WallHit();
    void lower(bool down);
};
