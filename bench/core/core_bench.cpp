// The frame loop's own cost and the cost of sending a message by name.
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <benchmark/benchmark.h>

using namespace dusk;

namespace {

// Times whole frames and sends of a message by name, using three small components. Spinner and
// Ticker do trivial work per frame, while Listener has no update and instead registers two methods
// in reflect under the names the sends use. Each benchmark builds its own Engine, so no objects
// carry over from one to the next.
class Spinner : public Component {
    DUSK_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    void update() override { angle += 1.0f; }
};
void Spinner::reflect(Reflector<Spinner>& r) { r.field("angle", &Spinner::angle); }

class Ticker : public Component {
    DUSK_COMPONENT(Ticker)
public:
    int ticks = 0;
    void update() override { ++ticks; }
    void lateUpdate() override { ++ticks; }
};
void Ticker::reflect(Reflector<Ticker>&) {}

class Listener : public Component {
    DUSK_COMPONENT(Listener)
public:
    int heard = 0;
    void UseObject() { ++heard; }
    void ApplyDamage(float d) { heard += static_cast<int>(d); }
};
void Listener::reflect(Reflector<Listener>& r) {
    r.method("UseObject", &Listener::UseObject);
    r.method("ApplyDamage", &Listener::ApplyDamage);
}

// 10,000 objects with 3 components each (two with trivial updates, one with none).
void BM_FrameLoop(benchmark::State& state) {
    Log::instance().setConsole(false);
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& o = engine.createObject("O");
        o.addComponent<Spinner>();
        o.addComponent<Ticker>();
        o.addComponent<Listener>();
    }
    // One step runs untimed, so whatever the first frame does only once stays out of the measured
    // loop.
    engine.step(0.02);
    for (auto _ : state) engine.step(0.02);
    // items/s is objects per second: its inverse is the per-object cost of a frame.
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SendMessage(benchmark::State& state) {
    Log::instance().setConsole(false);
    Engine engine;
    auto& o = engine.createObject("Door");
    o.addComponent<Spinner>();
    // The receiver sits between two components that register no such method, so a send meets both
    // kinds.
    o.addComponent<Listener>();
    o.addComponent<Ticker>();
    for (auto _ : state) o.sendMessage("UseObject");
}
BENCHMARK(BM_SendMessage);

void BM_SendMessageWithArgument(benchmark::State& state) {
    Log::instance().setConsole(false);
    Engine engine;
    auto& o = engine.createObject("Monster");
    o.addComponent<Listener>();
    // Built once outside the loop, so the timing leaves out its construction. Each delivery adds
    // 25 to heard.
    Value dmg(25.0f);
    for (auto _ : state) o.sendMessage("ApplyDamage", dmg);
}
BENCHMARK(BM_SendMessageWithArgument);

// Spinner registers only a field and Ticker nothing, so this is the price of a name that finds no
// method.
void BM_SendMessageNoReceiver(benchmark::State& state) {
    Log::instance().setConsole(false);
    Engine engine;
    auto& o = engine.createObject("Wall");
    o.addComponent<Spinner>();
    o.addComponent<Ticker>();
    for (auto _ : state) o.sendMessage("UseObject");
}
BENCHMARK(BM_SendMessageNoReceiver);

}  // namespace

BENCHMARK_MAIN();
