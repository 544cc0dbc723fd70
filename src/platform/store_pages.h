#pragma once
// Store pages, the review page and other links the menus open. The address is a setting
// of the build; an empty one opens nothing. On the desktop the page is not opened: the
// address is logged and kept, the way a phone would hand it to its browser.
#include "engine/core/engine.h"

#include <string>
#include <vector>

class StorePages : public dusk::EngineSystem {
public:
    explicit StorePages(dusk::Engine&) {}
    const std::vector<std::string>& opened() const { return opened_; }
    void open(const std::string& address);

private:
    std::vector<std::string> opened_;
};

void openStorePage(dusk::Engine& engine, const std::string& address);
