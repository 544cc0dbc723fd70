#pragma once
// A list of options showing the chosen one. Setting the value clamps it to the options and
// runs onValueChanged (with the new index) only when it changed. A click opens the list;
// while it is open the next click picks the option under the pointer (the options stack
// below the dropdown, each as tall as it) or just closes it.
#include "engine/core/assets.h"
#include "engine/core/level_event.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace dusk {

struct DropdownOption {
    DUSK_STRUCT(DropdownOption)
    std::string text;
    AssetRef<Sprite> image;
};

class Dropdown : public Selectable, public PointerClickHandler {
    DUSK_COMPONENT(Dropdown)
public:
    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    LevelEvent onValueChanged;

    int value() const;
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();
    void refreshShownValue();
    std::string optionText(int index) const;

    void show();
    void hide();
    bool isExpanded() const { return expanded_; }
    // Screen rectangle of option `index` in the open list.
    Rect optionRect(int index) const;
    // The click that follows opening: picks an option or closes the list.
    void expandedClick(glm::vec2 position);

    void start() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& e) override;

private:
    int clampIndex(int v) const;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace dusk
