/*
 * Forwards menu buttons to the shared AndroidTool, which the first press creates if nothing has
 * made it yet; no state is kept here, so the buttons work in any order.
 */
#include "src/platform/my_ads_manager.h"

#include "src/platform/android_tool.h"

void myAdsManager::reflect(dusk::Reflector<myAdsManager>& r) {
    r.method("ShowYs", &myAdsManager::ShowYs);
    r.method("Privacy", &myAdsManager::Privacy);
    r.method("Connnectus", &myAdsManager::Connnectus);
    r.method("MoreGame", &myAdsManager::MoreGame);
}

void myAdsManager::ShowYs() { AndroidTool::single(engine()).Ad2Func(); }
void myAdsManager::Privacy() { AndroidTool::single(engine()).Yinsi(); }
void myAdsManager::Connnectus() { AndroidTool::single(engine()).KeFu(); }
void myAdsManager::MoreGame() { AndroidTool::single(engine()).MoreGame(); }
