/*
 * Turns the voices now playing into caption rows, once per late update. listen takes the ears from
 * the audio listener or else the main camera, matches audible voices to entries of shown by their
 * caption, and fades the entries that no voice renewed. show then copies shown into the text rows
 * by index, so the oldest entry gets the first row. listen has to come first, since it also cuts
 * shown down to the number of rows.
 */
#include "src/game/sound_captions.h"

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Straight above or below the ears there is no side to speak of: such sounds are ahead.
constexpr float kNoSideWithin = 0.25f;

// The search goes on after the inserted text, so a replacement that contains the placeholder
// itself cannot loop for ever.
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

// Brings the sound into the ears' own frame and judges its angle there, ignoring height. With
// unturned ears at the origin, a sound at (3, 0, 1) is at about 72 degrees and so Right, (-3, 0,
// 1) gives Left, and (0.1, 5, 0.1) lies only 0.14 off the vertical and counts as Ahead. Exactly 45
// degrees is still Ahead, and exactly 135 is already Behind.
SoundCaptions::Side SoundCaptions::sideOf(const glm::vec3& at, const glm::vec3& ear, const glm::quat& earRotation) {
    const glm::vec3 local = glm::inverse(earRotation) * (at - ear);
    if (std::hypot(local.x, local.z) < kNoSideWithin) return Side::Ahead;
    const float degrees = glm::degrees(std::atan2(local.x, local.z));  // 0 ahead, +90 right
    if (std::abs(degrees) <= 45.0f) return Side::Ahead;
    if (std::abs(degrees) >= 135.0f) return Side::Behind;
    return degrees > 0.0f ? Side::Right : Side::Left;
}

const std::string& SoundCaptions::sideText(Side s) const {
    switch (s) {
    case Side::Right: return rightText;
    case Side::Behind: return behindText;
    case Side::Left: return leftText;
    case Side::Ahead: break;
    }
    return aheadText;
}

void SoundCaptions::lateUpdate() {
    if (captionsOn) listen(engine().time().unscaledDeltaTime());
    else shown.clear();
    // Runs with captions off too, so that the emptied list blanks the rows.
    show();
}

void SoundCaptions::listen(float dt) {
    dusk::AudioSystem* audio = engine().findSystem<dusk::AudioSystem>();
    glm::vec3 ear(0.0f);
    glm::quat turn(1, 0, 0, 0);
    if (dusk::AudioListener* l = audio ? audio->listener() : nullptr) {
        ear = l->transform().position();
        turn = l->transform().rotation();
    } else if (dusk::Camera* camera = dusk::Camera::main(engine())) {
        ear = camera->transform().position();
        turn = camera->transform().rotation();
    }
    for (CaptionLine& line : shown) line.sounding = false;
    // Runs parallel to shown, index for index, so both must grow together below.
    std::vector<float> loudest(shown.size(), 0.0f);
    if (audio)
        for (const dusk::Voice& v : audio->voices()) {
            if (v.caption.empty() || v.paused) continue;
            const float reaching = audio->reachingGain(v, ear);
            if (reaching < hearingGain) continue;
            auto it = std::find_if(shown.begin(), shown.end(), [&](const CaptionLine& l) { return l.caption == v.caption; });
            if (it == shown.end()) {
                CaptionLine line;
                line.caption = v.caption;
                shown.push_back(std::move(line));
                loudest.push_back(0.0f);
                it = shown.end() - 1;
            }
            const size_t i = static_cast<size_t>(it - shown.begin());
            // The first voice of an older line gets past because sounding was cleared above; after
            // that only a louder one may move the line. For steps met at 0.2, 0.5 and 0.3, the
            // line is placed by the 0.5.
            if (it->sounding && reaching <= loudest[i]) continue;
            loudest[i] = reaching;
            const glm::vec3 from = v.heardFrom.value_or(v.params.position);
            it->sounding = true;
            // A caption heard again while fading returns to full strength in its old place.
            it->alpha = 1.0f;
            it->direction = sideText(sideOf(from, ear, turn));
            it->distance = glm::length(from - ear) <= nearDistance ? nearText : farText;
        }
    // With a fadeTime of 2 and frames of 0.1 seconds, a quiet line loses 0.05 a frame; a fadeTime
    // of zero or less removes it at once.
    for (CaptionLine& line : shown)
        if (!line.sounding) line.alpha -= fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    std::erase_if(shown, [](const CaptionLine& l) { return l.alpha <= 0.0f; });
    // More lines than rows: the oldest quiet ones go first, then the oldest.
    while (shown.size() > lines.size()) {
        auto quiet = std::find_if(shown.begin(), shown.end(), [](const CaptionLine& l) { return !l.sounding; });
        shown.erase(quiet != shown.end() ? quiet : shown.begin());
    }
}

std::string SoundCaptions::lineText(const CaptionLine& line) const {
    std::string s = lineFormat;
    replaceAll(s, "{0}", line.caption);
    replaceAll(s, "{1}", line.direction);
    replaceAll(s, "{2}", line.distance);
    return s;
}

void SoundCaptions::show() {
    for (size_t i = 0; i < lines.size(); ++i) {
        dusk::Text* row = lines[i].get();
        if (!row) continue;
        if (i < shown.size()) {
            row->text = lineText(shown[i]);
            row->color = row->color.withAlpha(std::clamp(shown[i].alpha, 0.0f, 1.0f));
        } else {
            row->text.clear();
        }
    }
}

void SoundCaptions::CaptionLine::reflect(dusk::Reflector<CaptionLine>& r) {
    r.field("caption", &CaptionLine::caption);
    r.field("direction", &CaptionLine::direction);
    r.field("distance", &CaptionLine::distance);
    r.field("alpha", &CaptionLine::alpha);
    r.field("sounding", &CaptionLine::sounding);
}

void SoundCaptions::reflect(dusk::Reflector<SoundCaptions>& r) {
    r.field("captionsOn", &SoundCaptions::captionsOn);
    r.field("lines", &SoundCaptions::lines);
    r.field("nearDistance", &SoundCaptions::nearDistance);
    r.field("hearingGain", &SoundCaptions::hearingGain);
    r.field("fadeTime", &SoundCaptions::fadeTime);
    r.field("leftText", &SoundCaptions::leftText);
    r.field("rightText", &SoundCaptions::rightText);
    r.field("aheadText", &SoundCaptions::aheadText);
    r.field("behindText", &SoundCaptions::behindText);
    r.field("nearText", &SoundCaptions::nearText);
    r.field("farText", &SoundCaptions::farText);
    r.field("lineFormat", &SoundCaptions::lineFormat);
    r.field("shown", &SoundCaptions::shown);
    r.method("SetCaptionsOn", &SoundCaptions::SetCaptionsOn);
}
