#pragma once
// NavMeshAgent: walks its object over the baked surface toward a destination, turning toward
// its motion and keeping clear of other agents. The agent owns the object's position while
// it is enabled; setting the transform moves (warps) the agent.
#include "engine/core/reflect.h"

#include <glm/glm.hpp>

namespace dusk {

struct AgentHandle;

class NavMeshAgent : public Component {
    DUSK_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    ~NavMeshAgent() override;

    // False when the point is nowhere near the surface (or not a number). Before the surface
    // is baked the request waits (pathPending).
    bool setDestination(const glm::vec3& target);
    // The destination on the surface.
    glm::vec3 destination() const;
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to the destination; infinity while it is being worked out.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;
    void resetPath();
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMesh;
    AgentHandle* handle_ = nullptr;
    bool stopped_ = false;
};

}  // namespace dusk
