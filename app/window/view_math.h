#pragma once
// The engine's objects look along their local +Z with +Y up; OpenGL's eye looks along -Z.
// A camera's view matrix is therefore its inverse world matrix mirrored in Z.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dusk::gfx {

inline glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

inline glm::mat4 modelMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace dusk::gfx
