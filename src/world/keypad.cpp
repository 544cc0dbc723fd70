/*
 * Collects key presses in numberInsert and checks them against the code. InsertCode() edits the
 * entry and raises confirmCode; update() does the comparing and calls grant() or deny(), which
 * fire the level event, clear the entry and start a one-second message. While enableInsert is
 * false digits are refused and update() leaves the display alone, so the message is not
 * overwritten.
 */
#include "src/world/keypad.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/language.h"
#include "engine/render/camera.h"

void Keypad::start() {
    if (AccessCodeText) textRenderer = AccessCodeText->gameObject().getComponent<dusk::MeshRenderer>();
}

void Keypad::update() {
    if (enableInsert) {
        setDisplayColor(dusk::Color::white());
        setDisplayText(numberInsert);
    }
    // Text is compared, not numbers: with AccessCode 42 the entry "04" is already full and is
    // refused.
    if (confirmCode && numberInsert == code()) grant();
    else if (confirmCode) deny();
}

void Keypad::InsertCode(int number) {
    // Only the twelve keys exist; anything else (a mistyped level event) would type several
    // characters at once and let the entry outgrow the code.
    if (number < 0 || number > kConfirm) {
        dusk::Debug::LogWarning(gameObject().path() + ": keypad key " + std::to_string(number) +
                                " does not exist (0-9 digits, 10 delete, 11 confirm)");
        return;
    }
    const bool control = number == kDelete || number == kConfirm;
    // Digits past the code's length are dropped without a click: for 1234 a fifth digit does
    // nothing.
    if (numberInsert.size() < code().size() && enableInsert && !control) {
        numberInsert += std::to_string(number);
        playAtListener(enterCode, enterCodeCaption);
    }
    // Confirm and delete do nothing on an empty entry. This also keeps pop_back() off an empty
    // string and stops a second confirm while a message shows.
    if (numberInsert.empty()) return;
    if (number == kConfirm) confirmCode = true;
    if (number == kDelete) {
        numberInsert.pop_back();
        playAtListener(enterCode, enterCodeCaption);
    }
}

// Sets the opened state and lights without sound, message or event; grant() adds those around it.
void Keypad::SetAccessGranted() {
    setLights(LedOff, LedGreenOn);
    // Left set, it would make the next update() compare the cleared entry and deny.
    confirmCode = false;
    enableInsert = false;
    m_accessGranted = true;
    numberInsert.clear();
}

void Keypad::grant() {
    OnAccessGranted.invoke();
    SetAccessGranted();
    startCoroutine(GrantedSequence());
}

void Keypad::deny() {
    OnAccessDenied.invoke();
    // Must be cleared here, or update() would deny again every frame.
    confirmCode = false;
    enableInsert = false;
    m_accessGranted = false;
    numberInsert.clear();
    startCoroutine(DeniedSequence());
}

dusk::Routine Keypad::GrantedSequence() {
    playAtListener(accessGranted, accessGrantedCaption);
    setDisplayColor(dusk::Color::green());
    setDisplayText(dusk::playerText("GRANTED"));
    co_await dusk::WaitForSeconds(1);
    // The display goes back to the (empty) entry; the buttons stay dead.
    enableInsert = true;
}

dusk::Routine Keypad::DeniedSequence() {
    playAtListener(accessDenied, accessDeniedCaption);
    setDisplayColor(dusk::Color::red());
    setDisplayText(dusk::playerText("DENIED"));
    // After this second update() takes the display back and paints the entry in white.
    co_await dusk::WaitForSeconds(1);
    enableInsert = true;
}

void Keypad::setDisplayColor(const dusk::Color& c) {
    if (textRenderer) textRenderer->material().setColor("_Color", c);
}

void Keypad::setDisplayText(const std::string& text) {
    if (AccessCodeText) AccessCodeText->text = text;
}

void Keypad::setLights(const dusk::AssetRef<dusk::Material>& red, const dusk::AssetRef<dusk::Material>& green) {
    // A light changes only if both its renderer and the material are set, so a panel may lack
    // either one.
    if (LedRed && red) LedRed->setMaterial(red.asset);
    if (LedGreen && green) LedGreen->setMaterial(green.asset);
}

// Keypad clicks are meant for the player's ear alone, wherever the panel hangs.
// A caption still places them at the panel.
void Keypad::playAtListener(const dusk::AssetRef<dusk::AudioClip>& clip, const std::string& caption) {
    // Without a clip the caption is dropped too.
    if (!clip) return;
    dusk::Camera* camera = dusk::Camera::main(engine());
    // With no main camera the click sounds from the panel itself.
    dusk::playClipAtPoint(clip, camera ? camera->transform().position() : transform().position(), 1.0f,
                          {dusk::SoundGroup::Effects, caption, transform().position()});
}

void Keypad::reflect(dusk::Reflector<Keypad>& r) {
    r.field("AccessCode", &Keypad::AccessCode);
    r.field("AccessCodeText", &Keypad::AccessCodeText);
    r.field("textRenderer", &Keypad::textRenderer);
    r.field("LedRed", &Keypad::LedRed);
    r.field("LedGreen", &Keypad::LedGreen);
    r.field("LedRedOn", &Keypad::LedRedOn);
    r.field("LedGreenOn", &Keypad::LedGreenOn);
    r.field("LedOff", &Keypad::LedOff);
    r.field("enterCode", &Keypad::enterCode);
    r.field("accessGranted", &Keypad::accessGranted);
    r.field("enterCodeCaption", &Keypad::enterCodeCaption);
    r.field("accessGrantedCaption", &Keypad::accessGrantedCaption);
    r.field("accessDeniedCaption", &Keypad::accessDeniedCaption);
    r.field("accessDenied", &Keypad::accessDenied);
    r.field("OnAccessGranted", &Keypad::OnAccessGranted);
    r.field("OnAccessDenied", &Keypad::OnAccessDenied);
    r.field("numberInsert", &Keypad::numberInsert);
    r.field("confirmCode", &Keypad::confirmCode);
    r.field("enableInsert", &Keypad::enableInsert);
    r.field("m_accessGranted", &Keypad::m_accessGranted);
    r.method("InsertCode", &Keypad::InsertCode);
    r.method("SetAccessGranted", &Keypad::SetAccessGranted);
}
