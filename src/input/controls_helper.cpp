/*
 * Reads the rows of the controls page into a list of actions, going from each row to its button
 * and on to the label, whose text is parsed as the default key.
 */
#include "src/input/controls_helper.h"

#include "engine/ui/text.h"

void InputItem::reflect(dusk::Reflector<InputItem>& r) {
    r.field("Input", &InputItem::Input);
    r.field("DefaultKey", &InputItem::DefaultKey);
    r.field("InputButton", &InputItem::InputButton);
}

void ControlsHelper::reflect(dusk::Reflector<ControlsHelper>& r) {
    r.field("InputsList", &ControlsHelper::InputsList);
    r.field("InputsCache", &ControlsHelper::InputsCache);
}

void ControlsHelper::start() { CollectRows(); }

void ControlsHelper::CollectRows() {
    const auto& rows = gameObject().children();
    // Only the counts are compared, not the names: a list as long as the rows is taken as complete
    // and no row is read.
    if (InputsList.size() >= rows.size()) return;
    for (dusk::GameObject* row : rows) InputsCache.emplace_back(row);
    for (dusk::GameObject* row : rows) {
        InputItem item;
        item.Input = row->name();
        item.InputButton = row->child(1);
        dusk::GameObject* label = item.InputButton ? item.InputButton->child(0) : nullptr;
        dusk::Text* text = label ? label->getComponent<dusk::Text>() : nullptr;
        // A FormatError costs only this row its default; the remaining rows are still collected.
        try {
            item.DefaultKey = parser.ParseType<dusk::KeyCode>(text ? text->text : std::string());
        } catch (const Kelvane::FormatError& e) {
            dusk::Debug::LogError(std::string(e.what()) + " (the default key of the row '" + row->name() + "')");
            item.DefaultKey = dusk::KeyCode::None;
        }
        InputsList.push_back(std::move(item));
    }
}
