#pragma once
// The level's walkable-surface settings, read when the surface is baked. Without one, the
// defaults below are used.
#include "engine/core/reflect.h"

namespace dusk {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;    // highest step an agent walks up
    float maxSlope = 45.0f;   // degrees
    float cellSize = 0.0f;    // bake resolution; 0 picks one from the agent radius
};

class NavMeshSettings : public Component {
    DUSK_COMPONENT(NavMeshSettings)
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.0f;

    NavMeshBuildSettings settings() const { return {agentRadius, agentHeight, maxClimb, maxSlope, cellSize}; }

    // Bakes the walkable surface again from the colliders as they stand now: a level calls it
    // when a door or gate that was baked as a wall opens or closes. Agents keep their goals.
    void Rebake();
};

}  // namespace dusk
