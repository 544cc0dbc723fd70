/*
 * Covers the window with a dark backdrop, a centred panel and a title while the card's time runs,
 * and decides which Java method names count as interstitials.
 */
#include "app/window/ad_card.h"

#include "engine/platform/language.h"

#include <algorithm>
#include <array>

namespace dusk::window {

bool AdCard::isInterstitial(std::string_view javaMethod) {
    // Whole names are compared, case included, so "chaping" does not match.
    static constexpr std::array<std::string_view, 4> kMethods = {"ChaPing", "BtnChaPing", "DelayChaPing", "TimerChaPing"};
    return std::find(kMethods.begin(), kMethods.end(), javaMethod) != kMethods.end();
}

void AdCard::draw(gfx::Frame& frame, glm::ivec2 screen, double now, Language* language) const {
    if (!showing(now)) return;
    const glm::vec2 size(screen);
    gfx::OverlayQuad back;
    back.rect = {0.0f, 0.0f, size.x, size.y};
    back.color = {0.08f, 0.08f, 0.1f, 1.0f};
    frame.addQuad(back);
    gfx::OverlayQuad panel;
    panel.rect = {size.x * 0.2f, size.y * 0.3f, size.x * 0.6f, size.y * 0.4f};
    panel.color = {0.85f, 0.82f, 0.7f, 1.0f};
    frame.addQuad(panel);
    gfx::OverlayText title;
    title.text = playerText("广告 Advertisement");
    if (language) title.text = language->shown(title.text);
    title.position = {size.x * 0.5f, size.y * 0.5f};
    // Six percent of the height, 43.2 at 720, with a floor of 18 that takes over below a height of
    // 300.
    title.size = std::max(18.0f, size.y * 0.06f);
    title.color = {0.1f, 0.1f, 0.1f, 1.0f};
    title.align = gfx::TextAlign::Center;
    frame.addText(title);
}

}  // namespace dusk::window
