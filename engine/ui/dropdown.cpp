/*
 * Keeps a chosen index into a list of options, mirrors that option's text into the caption, and
 * opens and closes the list. Opening registers the dropdown with the event system, which then
 * routes the next press and release to expandedClick.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

#include <algorithm>

namespace dusk {

void DropdownOption::reflect(Reflector<DropdownOption>& r) {
    r.field("text", &DropdownOption::text);
    r.field("image", &DropdownOption::image);
}

void Dropdown::reflect(Reflector<Dropdown>& r) {
    r.base<Selectable>();
    r.field("options", &Dropdown::options);
    r.field("captionText", &Dropdown::captionText);
    // Writing the property runs no onValueChanged; the SetValue method can.
    r.property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify);
    r.field("onValueChanged", &Dropdown::onValueChanged);
    r.method("SetValue", &Dropdown::setValue);
    r.method("Show", &Dropdown::show);
    r.method("Hide", &Dropdown::hide);
}

int Dropdown::clampIndex(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const { return clampIndex(value_); }

void Dropdown::setValueWithoutNotify(int v) {
    // Stored unclamped, because value() clamps on reading: a 3 set while there are no options
    // reads as 0, and as 3 once four exist.
    value_ = v;
    refreshShownValue();
}

void Dropdown::setValue(int v) {
    int next = clampIndex(v);
    // Compared after clamping: with three options and 2 chosen, setValue(9) gives 2 and no event.
    bool changed = next != value();
    value_ = next;
    refreshShownValue();
    if (changed) onValueChanged.invoke(Value(next));
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    refreshShownValue();
}

std::string Dropdown::optionText(int index) const {
    return index >= 0 && index < static_cast<int>(options.size()) ? options[index].text : std::string();
}

void Dropdown::refreshShownValue() {
    if (Text* t = captionText.get()) t->text = optionText(value());
}

void Dropdown::start() { refreshShownValue(); }

void Dropdown::onDisable() { hide(); }

void Dropdown::show() {
    if (expanded_ || !isInteractable() || options.empty()) return;
    expanded_ = true;
    engine().system<EventSystem>().setExpandedDropdown(this);
}

void Dropdown::hide() {
    if (!expanded_) return;
    expanded_ = false;
    if (EventSystem* es = engine().findSystem<EventSystem>()) es->setExpandedDropdown(nullptr);
}

Rect Dropdown::optionRect(int index) const {
    Rect r = screenRect();
    // With y 200 and height 30, option 0 starts at 170 and option 1 at 140.
    return {r.x, r.y - static_cast<float>(index + 1) * r.height, r.width, r.height};
}

void Dropdown::expandedClick(glm::vec2 position) {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i).contains(position)) {
            // Closed before the value is set, so a listener finds the list closed and may show it
            // again.
            hide();
            setValue(i);
            return;
        }
    hide();
}

void Dropdown::onPointerClick(PointerEventData& e) {
    if (e.button == 0 && isInteractable()) show();
}

}  // namespace dusk
