#pragma once
// What an object the player can take up and look at says about itself: how far in front of
// the camera it floats, the sound of taking it up, its name, and for a note the text read on
// the paper panel and how it is turned to face the eye. Data only; the examine manager on the
// look object does the work.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

#include <glm/glm.hpp>

#include <string>

class ExamineItem : public dusk::Component {
    DUSK_COMPONENT(ExamineItem)
public:
    float examineDistance = 0.0f;  // metres in front of the camera
    dusk::AssetRef<dusk::AudioClip> examineSound;
    bool isUsable = false;  // the interaction ray offers "Use" besides "Examine"
    std::string examineObjectName;
    std::string PaperReadTexts;
    glm::vec3 paperRotation{0.0f};  // degrees, added to facing the camera
};
