/*
 * Logs and keeps non-empty addresses in the order they were opened; openStorePage finds the
 * engine's StorePages for its callers.
 */
#include "src/platform/store_pages.h"

#include "engine/core/log.h"

void StorePages::open(const std::string& address) {
    if (address.empty()) return;
    opened_.push_back(address);
    dusk::Debug::Log("Open URL: " + address);
}

void openStorePage(dusk::Engine& engine, const std::string& address) { engine.system<StorePages>().open(address); }
