#pragma once
// Small components that use every kind of reflected field, for the level tests.
#include "engine/core/core.h"

#include <map>
#include <string>
#include <vector>

namespace dusk::test {

enum class Mood { Calm, Scared };

struct Clip {
    static constexpr const char* kAssetKind = "TestClip";
    std::string name;
};

struct Note {
    DUSK_STRUCT(Note)
    std::string text;
    int page = 0;
};

class Lamp : public Component {
    DUSK_COMPONENT(Lamp)
public:
    bool on = false;
    float intensity = 1.0f;
    int switches = 0;
    void SwitchOn() { on = true; ++switches; }
    void SetIntensity(float f) { intensity = f; }
};

class Probe : public Component {
    DUSK_COMPONENT(Probe)
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "probe";
    glm::vec3 offset{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    Ref<GameObject> partner;
    Ref<Lamp> lamp;
    AssetRef<Clip> clip;
    std::vector<int> codes;
    std::map<std::string, float> weights;
    Note note;
    std::vector<Note> notes;
    LevelEvent onUse;

    // What awake saw, to show that the whole level exists with its fields set by then.
    bool partnerAtAwake = false;
    float lampIntensityAtAwake = -1.0f;
    void awake() override;
    void Use() { onUse.invoke(); }
};

// Logs what it sees each frame: random numbers, keys, axes.
class Chatter : public Component {
    DUSK_COMPONENT(Chatter)
public:
    void update() override;
};

// Registers the types and the "TestClip" assets "creak" and "thud". `overGameTypes`: the
// test's Lamp takes the name from the game's own Lamp, registered before.
void registerTestTypes(bool overGameTypes = false);

}  // namespace dusk::test
