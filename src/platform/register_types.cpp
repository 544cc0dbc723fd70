/*
 * Registers the platform components with the engine in a single call.
 */
#include "src/platform/register_types.h"

#include "src/platform/android_tool.h"
#include "src/platform/facebook_manager.h"
#include "src/platform/gdpr.h"
#include "src/platform/integration_daily_rewards.h"
#include "src/platform/integration_timed_rewards.h"
#include "src/platform/my_ads_manager.h"
#include "src/platform/rateus_manager.h"

// RewardsPackage and StorePages do not belong in this list: they are engine systems, reached
// through engine().system, and not components. A new component of this folder needs its own line
// here.
void registerGamePlatformTypes() {
    dusk::registerComponent<AndroidTool>();
    dusk::registerComponent<myAdsManager>();
    dusk::registerComponent<Gdpr>();
    dusk::registerComponent<rateusmanager>();
    dusk::registerComponent<FacebookManager>();
    dusk::registerComponent<IntegrationTimedRewards>();
    dusk::registerComponent<IntegrationDailyRewards>();
}
