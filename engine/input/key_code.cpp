/*
 * Translates between key codes and text in three spellings: the member name (LeftControl), the key
 * name (left ctrl) and the member name written loosely (left control). The tables are built once,
 * from kMembers and a list of key names, and the lookups reach them through tables(). keyCodeName
 * and keyCodeFromMemberName use the exact member spelling, whereas keyCodeFromKeyName ignores case
 * and tries the other two spellings in turn. A lookup that finds nothing gives an empty string or
 * nullopt, and the caller decides whether that is an error.
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <unordered_map>

namespace dusk {

namespace {

// One row of kMembers, pairing a member's spelling with its code. A code without a row has no
// name, is missing from allKeyCodes and cannot be reached by number either.
struct Member {
    const char* name;
    KeyCode code;
};

// Generated from the enumeration; keep in the same order.
const Member kMembers[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Clear", KeyCode::Clear},
    {"Return", KeyCode::Return},
    {"Pause", KeyCode::Pause},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Exclaim", KeyCode::Exclaim},
    {"DoubleQuote", KeyCode::DoubleQuote},
    {"Hash", KeyCode::Hash},
    {"Dollar", KeyCode::Dollar},
    {"Percent", KeyCode::Percent},
    {"Ampersand", KeyCode::Ampersand},
    {"Quote", KeyCode::Quote},
    {"LeftParen", KeyCode::LeftParen},
    {"RightParen", KeyCode::RightParen},
    {"Asterisk", KeyCode::Asterisk},
    {"Plus", KeyCode::Plus},
    {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"Colon", KeyCode::Colon},
    {"Semicolon", KeyCode::Semicolon},
    {"Less", KeyCode::Less},
    {"Equals", KeyCode::Equals},
    {"Greater", KeyCode::Greater},
    {"Question", KeyCode::Question},
    {"At", KeyCode::At},
    {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash},
    {"RightBracket", KeyCode::RightBracket},
    {"Caret", KeyCode::Caret},
    {"Underscore", KeyCode::Underscore},
    {"BackQuote", KeyCode::BackQuote},
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"LeftCurlyBracket", KeyCode::LeftCurlyBracket},
    {"Pipe", KeyCode::Pipe},
    {"RightCurlyBracket", KeyCode::RightCurlyBracket},
    {"Tilde", KeyCode::Tilde},
    {"Delete", KeyCode::Delete},
    {"Keypad0", KeyCode::Keypad0},
    {"Keypad1", KeyCode::Keypad1},
    {"Keypad2", KeyCode::Keypad2},
    {"Keypad3", KeyCode::Keypad3},
    {"Keypad4", KeyCode::Keypad4},
    {"Keypad5", KeyCode::Keypad5},
    {"Keypad6", KeyCode::Keypad6},
    {"Keypad7", KeyCode::Keypad7},
    {"Keypad8", KeyCode::Keypad8},
    {"Keypad9", KeyCode::Keypad9},
    {"KeypadPeriod", KeyCode::KeypadPeriod},
    {"KeypadDivide", KeyCode::KeypadDivide},
    {"KeypadMultiply", KeyCode::KeypadMultiply},
    {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus},
    {"KeypadEnter", KeyCode::KeypadEnter},
    {"KeypadEquals", KeyCode::KeypadEquals},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    {"F13", KeyCode::F13},
    {"F14", KeyCode::F14},
    {"F15", KeyCode::F15},
    {"Numlock", KeyCode::Numlock},
    {"CapsLock", KeyCode::CapsLock},
    {"ScrollLock", KeyCode::ScrollLock},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightCommand", KeyCode::RightCommand},
    {"LeftCommand", KeyCode::LeftCommand},
    {"LeftWindows", KeyCode::LeftWindows},
    {"RightWindows", KeyCode::RightWindows},
    {"AltGr", KeyCode::AltGr},
    {"Help", KeyCode::Help},
    {"Print", KeyCode::Print},
    {"SysReq", KeyCode::SysReq},
    {"Break", KeyCode::Break},
    {"Menu", KeyCode::Menu},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
    {"Mouse3", KeyCode::Mouse3},
    {"Mouse4", KeyCode::Mouse4},
    {"Mouse5", KeyCode::Mouse5},
    {"Mouse6", KeyCode::Mouse6},
    {"JoystickButton0", KeyCode::JoystickButton0},
    {"JoystickButton1", KeyCode::JoystickButton1},
    {"JoystickButton2", KeyCode::JoystickButton2},
    {"JoystickButton3", KeyCode::JoystickButton3},
    {"JoystickButton4", KeyCode::JoystickButton4},
    {"JoystickButton5", KeyCode::JoystickButton5},
    {"JoystickButton6", KeyCode::JoystickButton6},
    {"JoystickButton7", KeyCode::JoystickButton7},
    {"JoystickButton8", KeyCode::JoystickButton8},
    {"JoystickButton9", KeyCode::JoystickButton9},
    {"JoystickButton10", KeyCode::JoystickButton10},
    {"JoystickButton11", KeyCode::JoystickButton11},
    {"JoystickButton12", KeyCode::JoystickButton12},
    {"JoystickButton13", KeyCode::JoystickButton13},
    {"JoystickButton14", KeyCode::JoystickButton14},
    {"JoystickButton15", KeyCode::JoystickButton15},
    {"JoystickButton16", KeyCode::JoystickButton16},
    {"JoystickButton17", KeyCode::JoystickButton17},
    {"JoystickButton18", KeyCode::JoystickButton18},
    {"JoystickButton19", KeyCode::JoystickButton19}
};

// Lower-cases the name but leaves spaces and punctuation alone, because byKeyName holds entries
// such as page up and [+] just as they are written.
std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and a plain char can be negative
    // for bytes outside ASCII, so each one passes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Folds loose spellings of a member name together: LeftControl, left control and LEFT_CONTROL all
// become leftcontrol. Only spaces and underscores are dropped; other punctuation still tells names
// apart.
std::string squeeze(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Tables {
    // Indexed by the code's number. Numbers that belong to no member keep an empty string, which
    // keyCodeFromMemberName takes as the sign that there is no such key.
    std::array<std::string, kKeyCodeLimit> names;
    std::unordered_map<std::string, KeyCode> byMember;
    std::unordered_map<std::string, KeyCode> byKeyName;    // lower case, as written
    std::unordered_map<std::string, KeyCode> bySqueezed;   // lower case, no spaces
    std::vector<KeyCode> all;

    Tables() {
        for (auto& m : kMembers) {
            // The index is not checked, so every code in kMembers must lie between 0 and
            // kKeyCodeLimit - 1. If two rows shared a code, the later name would win here.
            names[static_cast<int>(m.code)] = m.name;
            byMember.emplace(m.name, m.code);
            bySqueezed.emplace(squeeze(m.name), m.code);
            all.push_back(m.code);
        }
        // emplace leaves an existing entry alone, so if a name is added twice the first code
        // stays.
        auto add = [&](std::string n, KeyCode c) { byKeyName.emplace(std::move(n), c); };
        // Counts on the letter codes being consecutive in the enumeration: for c the offset is 2,
        // so A plus 2 must be C. The digit, function key, mouse and joystick loops below assume
        // the same of their own runs.
        for (char ch = 'a'; ch <= 'z'; ++ch)
            add(std::string(1, ch), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (ch - 'a')));
        for (int d = 0; d <= 9; ++d) {
            add(std::to_string(d), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d));
            // Brackets mark the keypad: 7 gives Alpha7 and [7] gives Keypad7.
            add("[" + std::to_string(d) + "]", static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + d));
        }
        for (int f = 1; f <= 15; ++f)
            add("f" + std::to_string(f), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1));
        // This bound and the joystick one match the last members, Mouse6 and JoystickButton19.
        // Raising a bound without adding members would hand out codes that have no name or that
        // belong to other keys.
        for (int m = 0; m <= 6; ++m)
            add("mouse " + std::to_string(m), static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + m));
        for (int j = 0; j <= 19; ++j)
            add("joystick button " + std::to_string(j),
                static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + j));
        // The names from here on follow no numbering. Some differ from the member name even when
        // squeezed, as up does from UpArrow, so without an entry here the fallback would not find
        // them.
        add("up", KeyCode::UpArrow); add("down", KeyCode::DownArrow);
        add("left", KeyCode::LeftArrow); add("right", KeyCode::RightArrow);
        add("[.]", KeyCode::KeypadPeriod); add("[/]", KeyCode::KeypadDivide);
        add("[*]", KeyCode::KeypadMultiply); add("[-]", KeyCode::KeypadMinus);
        // The name enter means the keypad key; the main one answers to return.
        add("[+]", KeyCode::KeypadPlus); add("enter", KeyCode::KeypadEnter);
        // The squeezed table also holds equals, for the member Equals, but keyCodeFromKeyName
        // looks here first. So equals gives KeypadEquals, and Equals is reached by the = sign.
        add("equals", KeyCode::KeypadEquals);
        add("backspace", KeyCode::Backspace); add("tab", KeyCode::Tab);
        add("return", KeyCode::Return); add("escape", KeyCode::Escape);
        add("space", KeyCode::Space); add("delete", KeyCode::Delete);
        add("insert", KeyCode::Insert); add("home", KeyCode::Home); add("end", KeyCode::End);
        add("page up", KeyCode::PageUp); add("page down", KeyCode::PageDown);
        add("pause", KeyCode::Pause); add("clear", KeyCode::Clear);
        add("numlock", KeyCode::Numlock); add("caps lock", KeyCode::CapsLock);
        add("scroll lock", KeyCode::ScrollLock);
        add("right shift", KeyCode::RightShift); add("left shift", KeyCode::LeftShift);
        // Left control, written out in full, has no entry here and is found through the squeezed
        // member name instead; the same goes for right command and left windows.
        add("right ctrl", KeyCode::RightControl); add("left ctrl", KeyCode::LeftControl);
        add("right alt", KeyCode::RightAlt); add("left alt", KeyCode::LeftAlt);
        add("right cmd", KeyCode::RightCommand); add("left cmd", KeyCode::LeftCommand);
        add("right super", KeyCode::RightWindows); add("left super", KeyCode::LeftWindows);
        add("alt gr", KeyCode::AltGr); add("help", KeyCode::Help); add("print screen", KeyCode::Print);
        add("sys req", KeyCode::SysReq); add("break", KeyCode::Break); add("menu", KeyCode::Menu);
        add("!", KeyCode::Exclaim); add("\"", KeyCode::DoubleQuote); add("#", KeyCode::Hash);
        add("$", KeyCode::Dollar); add("%", KeyCode::Percent); add("&", KeyCode::Ampersand);
        add("'", KeyCode::Quote); add("(", KeyCode::LeftParen); add(")", KeyCode::RightParen);
        add("*", KeyCode::Asterisk); add("+", KeyCode::Plus); add(",", KeyCode::Comma);
        add("-", KeyCode::Minus); add(".", KeyCode::Period); add("/", KeyCode::Slash);
        add(":", KeyCode::Colon); add(";", KeyCode::Semicolon); add("<", KeyCode::Less);
        add("=", KeyCode::Equals); add(">", KeyCode::Greater); add("?", KeyCode::Question);
        add("@", KeyCode::At); add("[", KeyCode::LeftBracket); add("\\", KeyCode::Backslash);
        // The underscore depends on this entry, because squeeze turns _ into an empty string,
        // which matches no member.
        add("]", KeyCode::RightBracket); add("^", KeyCode::Caret); add("_", KeyCode::Underscore);
        add("`", KeyCode::BackQuote); add("{", KeyCode::LeftCurlyBracket); add("|", KeyCode::Pipe);
        add("}", KeyCode::RightCurlyBracket); add("~", KeyCode::Tilde);
    }
};

// Built on the first call and kept until the program ends. Initialising a local static is
// thread-safe and the tables are const afterwards, so lookups from several threads need no lock.
// keyCodeName and allKeyCodes hand out references into it.
const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

// Returns a reference that outlives the call, either into the tables or to a static empty string
// for codes out of range. A code in range that has no member gives an empty string as well.
const std::string& keyCodeName(KeyCode code) {
    static const std::string empty;
    int i = static_cast<int>(code);
    if (i < 0 || i >= kKeyCodeLimit) return empty;
    return tables().names[i];
}

// Takes the exact member name, case included, or failing that the code written as a decimal
// number. A digit is therefore a code here and not a key: 9 means code number 9, whereas
// keyCodeFromKeyName reads it as Alpha9.
std::optional<KeyCode> keyCodeFromMemberName(std::string_view name) {
    auto& t = tables();
    if (auto it = t.byMember.find(std::string(name)); it != t.byMember.end()) return it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole text must be the number, so 12x is refused, as is a leading space or plus sign.
    // The range tests have to come before names[value], which would otherwise be read out of
    // bounds.
    if (ec == std::errc() && end == name.data() + name.size() && !name.empty() && value >= 0 &&
        value < kKeyCodeLimit && !t.names[value].empty())
        return static_cast<KeyCode>(value);
    return std::nullopt;
}

// Tries the key name first, then the squeezed member name. Left Ctrl becomes left ctrl and hits
// the first table; Left Control misses it, squeezes to leftcontrol and hits the second. An empty
// or all-space name misses both and gives nullopt, which Input::parseKeyName turns into an
// exception.
std::optional<KeyCode> keyCodeFromKeyName(std::string_view name) {
    auto& t = tables();
    std::string l = lower(name);
    if (auto it = t.byKeyName.find(l); it != t.byKeyName.end()) return it->second;
    if (auto it = t.bySqueezed.find(squeeze(name)); it != t.bySqueezed.end()) return it->second;
    // "left control" and friends: the member name written with spaces.
    return std::nullopt;
}

const std::vector<KeyCode>& allKeyCodes() { return tables().all; }

}  // namespace dusk
