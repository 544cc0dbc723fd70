// The menu's store hooks: consent, rate-us, store pages, the ad buttons and the rewards
// package's listeners.
#include "tests/src/menu/menu_scene.h"

#include "engine/platform/java_bridge.h"
#include "src/platform/facebook_manager.h"
#include "src/platform/gdpr.h"
#include "src/platform/integration_daily_rewards.h"
#include "src/platform/integration_timed_rewards.h"
#include "src/platform/my_ads_manager.h"
#include "src/platform/rateus_manager.h"
#include "src/platform/rewards_package.h"
#include "src/platform/store_pages.h"

using namespace dusk;
using menu_test::MenuScene;

namespace {

// Fixture holding the newest menu and the panels and components on it. Each launch() replaces the
// four pointers, so a pointer copied before a relaunch belongs to a destroyed menu.
struct Hooks : MenuScene {
    GameObject* consentPanel = nullptr;
    GameObject* ratePanel = nullptr;
    Gdpr* gdpr = nullptr;
    rateusmanager* rate = nullptr;

    // One start of the menu.
    void launch() {
        // Only the menu objects are renewed. The engine and its preferences stay, which is how a
        // second launch sees what the first one stored. The frame after destroy() lets the old
        // root go before another object named MENU is made.
        if (GameObject* old = engine.findByPath("MENU")) engine.destroy(*old);
        frames(1);
        GameObject& root = make("MENU");
        consentPanel = &make("Consent", &root);
        ratePanel = &make("Rate", &root);
        ratePanel->setActive(true);  // as the scene has it
        gdpr = root.addComponent<Gdpr>();
        gdpr->gdprpanel = consentPanel;
        rate = root.addComponent<rateusmanager>();
        rate->pannel = ratePanel;
        rate->url = "https://store.example/duskhouse";
        // The root is switched on last, when the panels and the address are already assigned, so
        // the components start with their fields filled in.
        root.setActive(true);
        frames(1);
    }
};

TEST_F(Hooks, TheConsentPanelComesBackUntilPersonalisedAdsAreAccepted) {
    launch();
    EXPECT_TRUE(consentPanel->activeSelf());
    gdpr->Nonpersonalizedads();
    EXPECT_FALSE(consentPanel->activeSelf());
    // The default of -1 tells a stored refusal (0) from a key that was never written.
    EXPECT_EQ(prefs().GetInt("Gdpr", -1), 0);
    launch();
    EXPECT_TRUE(consentPanel->activeSelf()) << "\"no\" is asked again at the next start";
    gdpr->Personalizedads();
    EXPECT_EQ(prefs().GetInt("Gdpr"), 1);
    launch();
    EXPECT_FALSE(consentPanel->activeSelf());
}

TEST_F(Hooks, TheRatePanelWaitsForTheSecondStartAndGoesOnceRated) {
    launch();
    EXPECT_FALSE(ratePanel->activeSelf()) << "hidden on the very first start";
    // The stored number carries the state between starts: 1 after the first start, 2 once rateus()
    // has run.
    EXPECT_EQ(prefs().GetInt("varible"), 1);
    launch();
    EXPECT_TRUE(ratePanel->activeSelf());
    rate->rateus();
    EXPECT_EQ(prefs().GetInt("varible"), 2);
    EXPECT_EQ(engine.system<StorePages>().opened(), std::vector<std::string>{"https://store.example/duskhouse"});
    EXPECT_TRUE(log.contains("Open URL: https://store.example/duskhouse"));
    launch();
    EXPECT_TRUE(ratePanel->activeSelf()) << "left as the scene has it";
    // An empty address (the default) opens nothing.
    GameObject& link = make("Link");
    FacebookManager* fb = link.addComponent<FacebookManager>();
    link.setActive(true);
    fb->openlink();
    // The one page counted here is the one rateus() opened above.
    EXPECT_EQ(engine.system<StorePages>().opened().size(), 1u);
}

TEST_F(Hooks, AdButtonsGoThroughTheBridge) {
    auto b = std::make_unique<DesktopJavaBridge>();
    // setJavaBridge takes ownership, so a plain pointer is kept for reading the recorded calls. It
    // must not be used after the bridge is replaced at the end of the test.
    DesktopJavaBridge* bridge = b.get();
    setJavaBridge(std::move(b));
    GameObject& o = make("Ads");
    myAdsManager* ads = o.addComponent<myAdsManager>();
    o.setActive(true);
    ads->ShowYs();
    ads->Privacy();
    ads->Connnectus();
    ads->MoreGame();
    std::vector<std::string> methods;
    for (auto& c : bridge->calls()) methods.push_back(c.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"ChaPing", "YinSiXieYi", "KeFu", "MoreGame"}));
    EXPECT_TRUE(log.contains("插屏广告"));
    EXPECT_TRUE(log.contains("隐私协议"));
    setJavaBridge(nullptr);
}

TEST_F(Hooks, RewardListenersLogTheClaimOnlyWhileEnabled) {
    GameObject& o = make("Rewards");
    auto* timed = o.addComponent<IntegrationTimedRewards>();
    auto* daily = o.addComponent<IntegrationDailyRewards>();
    o.setActive(true);
    auto& package = engine.system<RewardsPackage>();
    package.timed = {{"Coins", 100}, {"Batteries", 2}};
    package.daily = {{"Coins", 50}};
    // The argument is an index into package.timed: 1 picks Batteries with an amount of 2. Index 5
    // below lies past the two entries and throws.
    timed->ClaimTimedReward(1);
    EXPECT_EQ(log.count("Batteries: 2"), 1u);
    daily->ClaimDailyReward(0);
    EXPECT_EQ(log.count("Coins: 50"), 1u);
    // Both lists have Coins at index 0, so only the amount, 50 or 100, shows which list a claim
    // was read from.
    EXPECT_EQ(log.count("Coins: 100"), 0u) << "a daily claim is not a timed one";
    EXPECT_THROW(timed->ClaimTimedReward(5), std::out_of_range);
    o.setActive(false);
    package.claimTimed(0);
    EXPECT_EQ(log.count("Coins: 100"), 0u) << "disabled listeners hear nothing";
}

}  // namespace
