/*
 * Turns local position, rotation and scale into world values and back. Setters that take world
 * values convert them through the parent and end in the local setters, which raise changes_ and
 * drop the cached matrices of the subtree. The matrix is rebuilt on the next read, while world
 * rotation and scale are multiplied up the parent chain on each call.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>

namespace dusk {

namespace {
// fmod keeps the sign of its input, so -450 gives -90 and then 270. Values within 0.0001 of 360
// become 0, so rounding noise just below zero doesn't read as a full turn.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat eulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of qy * qx * qz; solve for x first (it sits alone in m[2][1]).
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    // Rounding can push the value slightly past 1, where asin gives NaN.
    sinX = glm::clamp(sinX, -1.0f, 1.0f);
    // asin answers only -90 to 90, so a steeper pitch comes back as other numbers for the same
    // rotation: (100, 0, 0) reads as (80, 180, 180).
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At x = 90 only y - z matters, so (90, 50, 20) reads back as (90, 30, 0).
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++changes_;
    invalidate();
}
void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    ++changes_;
    invalidate();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++changes_;
    invalidate();
}
glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(eulerToQuat(d)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (!worldValid_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Reading the parent's matrix validates it too, so a valid cache implies valid ancestors.
        // The early return in invalidate() relies on this.
        if (Transform* p = parent()) world_ = p->localToWorldMatrix() * local;
        else world_ = local;
        worldValid_ = true;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

// Multiplies per axis and ignores rotation: under a parent scaled (2, 1, 1), an unscaled child
// turned 90 degrees about z still answers (2, 1, 1).
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

void Transform::setPosition(const glm::vec3& world) {
    if (Transform* p = parent()) setLocalPosition(p->inverseTransformPoint(world));
    else setLocalPosition(world);
}

void Transform::setRotation(const glm::quat& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    if (Transform* p = parent()) setLocalRotation(glm::inverse(p->rotation()) * world);
    else setLocalRotation(world);
}

void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// A local delta is rotated but not scaled: a step of 1 covers 1 world unit even at scale 2.
void Transform::translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace) setPosition(position() + delta);
    else setPosition(position() + transformDirection(delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q = eulerToQuat(eulerDegrees);
    if (worldSpace) setRotation(q * rotation());
    else setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Target and position almost coincide, so there is no direction to normalize; the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH looks along +Z, the engine's forward.
    setRotation(glm::quatLookAtLH(dir, up));
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return owner_->children().size(); }

Transform* Transform::child(size_t index) const {
    auto& c = owner_->children();
    return index < c.size() ? &c[index]->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_->findChild(path);
    return o ? &o->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    owner_->setParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

void Transform::invalidate() {
    if (!worldValid_) {
        // Children may still hold a valid cache computed from an older parent matrix only if
        // this one was valid; an invalid parent means they were invalidated with it.
        return;
    }
    worldValid_ = false;
    // Descendants are counted only here, and only if their matrix was valid. Whoever compares
    // changes() must read the pose again after each change, or later parent moves go uncounted.
    ++changes_;
    for (GameObject* c : owner_->children()) c->transform().invalidate();
}

}  // namespace dusk
