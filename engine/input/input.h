#pragma once
// The input every component reads: keys held / went down / went up (by code or by key
// name), named axes, the pointer and the cursor. Keyboard, mouse, gamepad, on-screen
// controls and replays all feed it through InputSources, so the game sees one input.
#include "engine/input/key_code.h"

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

enum class CursorLockMode { None, Locked, Confined };

class Input;

// Something that changes the input at the start of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(Input& input, std::int64_t frame) = 0;
};

class Input {
public:
    Input();

    // Queries. Unknown key names and axis names throw std::invalid_argument.
    bool getKey(KeyCode k) const { return valid(k) && held_[idx(k)]; }
    bool getKeyDown(KeyCode k) const { return valid(k) && down_[idx(k)]; }
    bool getKeyUp(KeyCode k) const { return valid(k) && up_[idx(k)]; }
    bool getKey(std::string_view keyName) const { return getKey(parseKeyName(keyName)); }
    bool getKeyDown(std::string_view keyName) const { return getKeyDown(parseKeyName(keyName)); }
    bool getKeyUp(std::string_view keyName) const { return getKeyUp(parseKeyName(keyName)); }
    bool getMouseButton(int button) const { return getKey(mouseKey(button)); }
    bool getMouseButtonDown(int button) const { return getKeyDown(mouseKey(button)); }
    bool getMouseButtonUp(int button) const { return getKeyUp(mouseKey(button)); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel" and any axis a
    // source defines. Horizontal and Vertical also follow the arrow keys and WASD.
    float getAxis(std::string_view axis) const;
    float getAxisRaw(std::string_view axis) const { return getAxis(axis); }
    bool hasAxis(std::string_view axis) const { return axes_.find(axis) != axes_.end(); }

    glm::vec2 mousePosition() const { return pointer_; }

    CursorLockMode cursorLockState() const { return lockState_; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorLockState(CursorLockMode m) { lockState_ = m; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }

    // Feeding, for sources and tests. setAxis holds a value until it is set again (what a
    // replay says); addAxis adds to it for this frame only (what a mouse moved since the
    // last frame), so a live device and a replay can drive the same axis together.
    void setKey(KeyCode k, bool held);
    void setAxis(std::string_view axis, float value);
    void addAxis(std::string_view axis, float delta);
    void defineAxis(std::string_view axis) { axes_.try_emplace(std::string(axis), 0.0f); }
    void setPointer(glm::vec2 position) { pointer_ = position; }
    void releaseAll();

    void addSource(std::shared_ptr<InputSource> source) { sources_.push_back(std::move(source)); }
    void clearSources() { sources_.clear(); }

    // Called by the engine at the start of each frame: forgets last frame's went-down,
    // went-up and added axis values, then lets every source apply its changes.
    void beginFrame(std::int64_t frame);

    static KeyCode parseKeyName(std::string_view keyName);

private:
    static bool valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeLimit; }
    static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
    static KeyCode mouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
    float keyAxis(KeyCode plus, KeyCode plus2, KeyCode minus, KeyCode minus2) const;

    std::bitset<kKeyCodeLimit> held_, down_, up_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> frameAxes_;
    glm::vec2 pointer_{0.0f};
    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    std::vector<std::shared_ptr<InputSource>> sources_;
};

// Input changes stamped with the frame they happen in: what replays and tests play back.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, Axis, CursorLocked, CursorFree, Pointer, PointerDown, PointerUp };
    std::int64_t frame = 0;
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    std::string axis;
    float value = 0.0f;
    glm::vec2 pointer{0.0f};
    int button = 0;

    static InputEvent keyDown(std::int64_t frame, KeyCode k) { return {frame, Type::KeyDown, k, {}, 0.0f, {}, 0}; }
    static InputEvent keyUp(std::int64_t frame, KeyCode k) { return {frame, Type::KeyUp, k, {}, 0.0f, {}, 0}; }
    static InputEvent axisValue(std::int64_t frame, std::string name, float v) {
        return {frame, Type::Axis, KeyCode::None, std::move(name), v, {}, 0};
    }
};

class ScriptedInput : public InputSource {
public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<InputEvent> events);
    void add(InputEvent e);
    void keyDown(std::int64_t frame, KeyCode k);
    void keyUp(std::int64_t frame, KeyCode k);
    // Down at `frame`, up `frames` later.
    void tap(std::int64_t frame, KeyCode k, std::int64_t frames = 1);
    void axis(std::int64_t frame, std::string name, float value);
    const std::vector<InputEvent>& events() const { return events_; }
    void poll(Input& input, std::int64_t frame) override;

private:
    std::vector<InputEvent> events_;  // kept sorted by frame, stable
    size_t next_ = 0;
};

}  // namespace dusk
