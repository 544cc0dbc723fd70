#pragma once
// Caption lines on the HUD for the sounds that matter: while captions are on, every sound
// that carries a caption and reaches the player loudly enough gets a line saying what it is
// and where it comes from (left, right, ahead or behind; near or far), kept up to date while
// it sounds and faded out once it has stopped. Several sounds of one caption (the monster's
// steps) share a line, placed by the loudest of them.
#include "engine/core/core.h"
#include "engine/platform/language.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

class SoundCaptions : public dusk::Component {
    DUSK_COMPONENT(SoundCaptions)
public:
    struct CaptionLine {
        DUSK_STRUCT(CaptionLine)
        std::string caption;    // the sound's own caption
        std::string direction;  // one of the direction words below
        std::string distance;   // nearText or farText
        float alpha = 1.0f;     // 1 while it sounds, then down to 0
        bool sounding = true;
    };

    bool captionsOn = false;
    std::vector<dusk::Ref<dusk::Text>> lines;  // the HUD's caption rows from the bottom up; the oldest line lowest
    float nearDistance = 4.0f;   // metres
    float hearingGain = 0.04f;   // how loud a sound must reach the player to be captioned
    float fadeTime = 1.0f;       // real seconds from the end of a sound to its line's end
    std::string leftText = dusk::playerText("left"), rightText = dusk::playerText("right"),
                aheadText = dusk::playerText("ahead"), behindText = dusk::playerText("behind");
    std::string nearText = dusk::playerText("near"), farText = dusk::playerText("far");
    std::string lineFormat = dusk::playerText("{0} ({1}, {2})");  // caption, direction, distance
    std::vector<CaptionLine> shown;

    void lateUpdate() override;
    void SetCaptionsOn(bool on) { captionsOn = on; }

    // Where a sound at `at` is, heard with ears at `ear` turned by `earRotation`.
    enum class Side { Ahead, Right, Behind, Left };
    static Side sideOf(const glm::vec3& at, const glm::vec3& ear, const glm::quat& earRotation);

private:
    void listen(float dt);
    void show();
    std::string lineText(const CaptionLine& line) const;
    const std::string& sideText(Side s) const;
};
