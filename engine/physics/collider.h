#pragma once
// Collider: the shape of an object for physics. Without a Rigidbody on the object (or a
// parent) it is static; a trigger collider reports overlaps instead of blocking.
// Shapes follow the object's world position, rotation and scale; `center` is an offset in
// the object's local space.
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace dusk {

class Rigidbody;
struct ColliderHandle;

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Plane };

// A shape in engine terms, in the object's local space (before scale).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};   // box; a sized plane uses x and z
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    bool infinite = true;   // plane
    const std::vector<glm::vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;       // mesh
};

class Collider : public Component {
    DUSK_COMPONENT(Collider)
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    ~Collider() override;

    virtual ShapeDesc shape() const = 0;
    // Why this shape cannot be used ("a box's size must be above zero"), or empty.
    std::string problem() const;
    // The body this collider moves with: a Rigidbody on the object or its nearest parent.
    Rigidbody* attachedRigidbody() const;
    // Triangles (three corners each, world space) approximating the shape, for the path
    // finder's surface bake. Spheres and capsules come out as boxes; an infinite plane as a
    // square of `planeHalfExtent` around the object.
    void appendTriangles(std::vector<glm::vec3>& out, float planeHalfExtent = 50.0f) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    ColliderHandle* handle() const { return handle_; }

protected:
    template <class C>
    static void reflectCollider(Reflector<C>& r) {
        r.template base<Collider>();
        r.field("isTrigger", &Collider::isTrigger);
        r.field("center", &Collider::center);
    }

private:
    friend class PhysicsWorld;
    ColliderHandle* handle_ = nullptr;
};

}  // namespace dusk
