#pragma once
// Text drawn in the world on its object's mesh (a keypad's display, a painted sign). The
// colour comes from the object's MeshRenderer material, so a script tints it there.
#include "engine/core/core.h"

#include <string>

class TextMesh : public dusk::Component {
    DUSK_COMPONENT(TextMesh)
public:
    std::string text;
    float characterSize = 1.0f;
};
