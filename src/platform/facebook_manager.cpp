/*
 * Opens the address held in URL through the shared store-page system when openlink() is called.
 */
#include "src/platform/facebook_manager.h"

#include "src/platform/store_pages.h"

void FacebookManager::reflect(dusk::Reflector<FacebookManager>& r) {
    r.field("URL", &FacebookManager::URL);
    r.method("openlink", &FacebookManager::openlink);
}

void FacebookManager::openlink() { openStorePage(engine(), URL); }
