#pragma once
// What physics reports to the game: cast hits, contacts, capsule hits, collision flags.
// Pointers in these records are valid for the frame they are reported in; keep Refs to
// hold on to objects longer.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace dusk {

class Collider;
class Rigidbody;
class GameObject;
class CharacterController;

// Whether casts and overlaps see trigger volumes.
enum class QueryTriggers { Ignore, Collide };

enum class ForceMode {
    Force,           // mass × distance / time², spread over the next step
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
    Acceleration,    // distance / time², spread over the next step, whatever the mass
};

// Where a capsule move touched something. Bits, combined with | and tested with has().
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool has(CollisionFlags set, CollisionFlags flag) { return (set & flag) != CollisionFlags::None; }

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points toward the receiver
    float separation = 0.0f;
};

// Sent to each side of a new contact; `collider`, `gameObject` and `rigidbody` are the
// other side.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The receiver's velocity minus the other side's, at the moment of impact.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

// Sent to the capsule's object for each collider a move touched.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

}  // namespace dusk
