#pragma once
// Position, rotation and scale of an object, local to its parent. World values are derived
// and cached; the cache of an object and its subtree is dropped whenever a local value or the
// parent changes. Euler angles are in degrees and applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>

namespace dusk {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy, as the object sees it.
    Transform* parent() const;
    size_t childCount() const;
    Transform* child(size_t index) const;
    Transform* find(std::string_view relativePath) const;
    Transform& root();
    void setParent(Transform* parent, bool worldPositionStays = true);

    // Drops the cached world matrix of this transform and its subtree.
    void invalidate();
    // Goes up whenever the world pose may have changed since it was last read (through
    // position() or the matrix): systems that mirror transforms re-read only what moved.
    std::uint64_t changes() const { return changes_; }

private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldValid_ = false;
    std::uint64_t changes_ = 1;
};

// Euler angles (degrees, Z then X then Y) to a rotation and back.
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

}  // namespace dusk
