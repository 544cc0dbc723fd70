/*
 * Turns the use of one button into a key number for its keypad. start() prefers a Keypad on the
 * parent to one set in the level, and only logs a bad setup.
 */
#include "src/world/keypad_button.h"

#include "src/world/keypad.h"

void KeypadButton::start() {
    // The panel's keypad; a button hung elsewhere may still be wired to one in the level.
    dusk::GameObject* panel = gameObject().parent();
    if (Keypad* own = panel ? panel->getComponent<Keypad>() : nullptr) keypad = own;
    if (!keypad) dusk::Debug::LogError(gameObject().path() + ": a keypad button needs a Keypad on its parent");
    if (number < 0 || number > Keypad::kConfirm)
        dusk::Debug::LogError(gameObject().path() + ": keypad button number " + std::to_string(number) +
                              " is not a key (0-9 digits, 10 delete, 11 confirm)");
}

void KeypadButton::UseObject() {
    // An opened keypad is shut out here, because InsertCode() does not test m_accessGranted and
    // enableInsert returns after the message.
    if (keypad && !keypad->m_accessGranted) keypad->InsertCode(number);
}

void KeypadButton::reflect(dusk::Reflector<KeypadButton>& r) {
    r.field("number", &KeypadButton::number);
    r.field("keypad", &KeypadButton::keypad);
    r.method("UseObject", &KeypadButton::UseObject);
}
