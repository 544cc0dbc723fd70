/*
 * Maps a battery percentage to its picture through a table of member pointers, which the lookups
 * and the reflection share. The table's order therefore has to match the 5 percent steps.
 */
#include "src/inventory/battery_sprites_class.h"

#include <array>
#include <string>

namespace {

using Member = dusk::AssetRef<dusk::Sprite> BatterySpritesClass::*;
using S = BatterySpritesClass;

// Index i is the picture of 5 × i percent; 0 is the red empty one.
constexpr std::array<Member, 21> kByStep{
    &S::Battery_0_red, &S::Battery_5,  &S::Battery_10, &S::Battery_15, &S::Battery_20, &S::Battery_25,
    &S::Battery_30,    &S::Battery_35, &S::Battery_40, &S::Battery_45, &S::Battery_50, &S::Battery_55,
    &S::Battery_60,    &S::Battery_65, &S::Battery_70, &S::Battery_75, &S::Battery_80, &S::Battery_85,
    &S::Battery_90,    &S::Battery_95, &S::Battery_100};

// Guards the table index: 35 gives 35 / 5 = 7, which is Battery_35, and 100 gives 20, the last
// entry. 37 has no picture, and 105 would index past the end.
bool hasPicture(int percent) { return percent >= 0 && percent <= 100 && percent % 5 == 0; }

}  // namespace

dusk::AssetRef<dusk::Sprite>* BatterySpritesClass::slot(int percent) {
    return hasPicture(percent) ? &(this->*kByStep[static_cast<size_t>(percent / 5)]) : nullptr;
}

std::shared_ptr<dusk::Sprite> BatterySpritesClass::forPercent(int percent) const {
    return hasPicture(percent) ? (this->*kByStep[static_cast<size_t>(percent / 5)]).asset : nullptr;
}

void BatterySpritesClass::reflect(dusk::Reflector<BatterySpritesClass>& r) {
    r.field("Battery_0_red", &S::Battery_0_red);
    // Starts at 5 because the empty picture's name does not follow the pattern.
    for (int p = 5; p <= 100; p += 5)
        r.field("Battery_" + std::to_string(p), kByStep[static_cast<size_t>(p / 5)]);
}
