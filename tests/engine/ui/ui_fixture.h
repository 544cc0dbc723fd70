#pragma once
// A canvas on a 1280 x 720 screen and a pointer the test moves between frames.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace dusk::test {

// Applies queued pointer changes at the start of the next frame, as a device would.
class PointerFeed : public InputSource {
public:
    std::vector<std::function<void(Input&)>> pending;
    void poll(Input& in, std::int64_t) override {
        for (auto& f : pending) f(in);
        pending.clear();
    }
};

struct UiTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<PointerFeed> feed = std::make_shared<PointerFeed>();
    GameObject* canvas = nullptr;

    void SetUp() override {
        engine.system<Screen>().setResolution(1280, 720, false);
        engine.input().addSource(feed);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    // A widget of `size` whose lower-left corner is at `corner` (screen pixels).
    GameObject& widget(const char* name, glm::vec2 corner, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : canvas);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = corner;
        rt->sizeDelta = size;
        return o;
    }
    void moveTo(glm::vec2 p) {
        feed->pending.push_back([p](Input& in) { in.setPointer(p); });
        engine.step(0.02);
    }
    void press(bool down) {
        feed->pending.push_back([down](Input& in) { in.setKey(KeyCode::Mouse0, down); });
        engine.step(0.02);
    }
    void click(glm::vec2 p) {
        moveTo(p);
        press(true);
        press(false);
    }
};

}  // namespace dusk::test
