/*
 * Binds the test components to the names that level text uses, so that the reader and writer can
 * reach their fields and methods by string. registerTestTypes has to run before a level naming
 * these types is built. Probe then records in awake what its links gave, and Chatter logs engine
 * state on each update.
 */
#include "tests/engine/scene_io/test_types.h"

#include <memory>

DUSK_ENUM(dusk::test::Mood, {"Calm", dusk::test::Mood::Calm}, {"Scared", dusk::test::Mood::Scared})

namespace dusk::test {

void Note::reflect(Reflector<Note>& r) {
    r.field("text", &Note::text);
    r.field("page", &Note::page);
}

// Level events find methods by these strings. The switches counter is not registered, so it is not
// part of a level.
void Lamp::reflect(Reflector<Lamp>& r) {
    r.field("on", &Lamp::on);
    r.field("intensity", &Lamp::intensity);
    r.method("SwitchOn", &Lamp::SwitchOn);
    r.method("SetIntensity", &Lamp::SetIntensity);
}

void Probe::reflect(Reflector<Probe>& r) {
    r.field("flag", &Probe::flag);
    r.field("count", &Probe::count);
    r.field("speed", &Probe::speed);
    r.field("label", &Probe::label);
    r.field("offset", &Probe::offset);
    r.field("turn", &Probe::turn);
    r.field("mood", &Probe::mood);
    r.field("partner", &Probe::partner);
    r.field("lamp", &Probe::lamp);
    r.field("clip", &Probe::clip);
    r.field("codes", &Probe::codes);
    r.field("weights", &Probe::weights);
    r.field("note", &Probe::note);
    r.field("notes", &Probe::notes);
    r.field("onUse", &Probe::onUse);
    r.method("Use", &Probe::Use);
}

// An unlinked lamp leaves lampIntensityAtAwake at -1, which no test level uses as an intensity.
void Probe::awake() {
    partnerAtAwake = partner.alive();
    if (Lamp* l = lamp.get()) lampIntensityAtAwake = l->intensity;
}

void Chatter::reflect(Reflector<Chatter>&) {}

// Each update draws one random number, so the logged values depend on the draws made before.
void Chatter::update() {
    Engine& e = engine();
    Log::instance().info("frame " + std::to_string(e.time().frameCount()) + " random " +
                         std::to_string(e.random().range(0, 1000)) + " E " + (e.input().getKey(KeyCode::E) ? "held" : "up") +
                         " MouseX " + std::to_string(e.input().getAxis("Mouse X")));
}

void registerTestTypes(bool overGameTypes) {
    if (overGameTypes) TypeRegistry::instance().replace(typeOf<Lamp>());
    else registerComponent<Lamp>();
    registerComponent<Probe>();
    registerComponent<Chatter>();
    // The kind has to equal Clip::kAssetKind, and the name is what a level's "clip" field gives.
    Assets::instance().add("TestClip", "creak", std::make_shared<Clip>(Clip{"creak"}));
    Assets::instance().add("TestClip", "thud", std::make_shared<Clip>(Clip{"thud"}));
}

}  // namespace dusk::test
