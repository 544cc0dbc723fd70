// The desktop's stand-in for an interstitial: which calls raise it, how long it stays and
// that it covers the whole frame.
#include "app/window/ad_card.h"

#include <gtest/gtest.h>

namespace {

using dusk::window::AdCard;

TEST(AdCard, InterstitialCallsRaiseIt) {
    struct Case {
        const char* method;
        bool interstitial;
    } cases[] = {{"ChaPing", true},   {"BtnChaPing", true}, {"DelayChaPing", true}, {"TimerChaPing", true},
                 {"GameVideo1", false}, {"TimerAD", false},  {"KeFu", false},         {"chaping", false}};
    // The match is on the exact, case-sensitive name: "ChaPing" raises the card while "chaping"
    // does not, and neither does another ad call such as "TimerAD".
    for (auto& c : cases) EXPECT_EQ(AdCard::isInterstitial(c.method), c.interstitial) << c.method;
}

TEST(AdCard, CoversTheScreenForAShortWhile) {
    AdCard card;
    dusk::gfx::Frame before;
    card.draw(before, {1280, 720}, 0.0);
    EXPECT_TRUE(before.overlay.empty());
    card.show(10.0);
    // Checked at the very moment of showing and halfway through, so the card has no fade: both
    // times its quad is fully opaque.
    for (double at : {10.0, 10.0 + AdCard::kSeconds / 2}) {
        dusk::gfx::Frame f;
        card.draw(f, {1280, 720}, at);
        ASSERT_FALSE(f.overlay.empty()) << at;
        EXPECT_EQ(f.overlay.front().quad.rect, glm::vec4(0, 0, 1280, 720));
        EXPECT_EQ(f.overlay.front().quad.color.a, 1.0f);
    }
    dusk::gfx::Frame after;
    // The end is exclusive: shown at 10.0, the card is already gone at exactly 10.0 + kSeconds.
    card.draw(after, {1280, 720}, 10.0 + AdCard::kSeconds);
    EXPECT_TRUE(after.overlay.empty());
}

}  // namespace
