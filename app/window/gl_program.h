#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
// Needs a current GL context; only the window's renderer uses it.
#include <glm/glm.hpp>

#include <map>
#include <unordered_map>
#include <stdexcept>
#include <string>

namespace dusk::gfx {

class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlProgram {
public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    int location(const std::string& uniform);
    void set(const std::string& u, int v);
    void set(const std::string& u, float v);
    void set(const std::string& u, const glm::vec2& v);
    void set(const std::string& u, const glm::vec3& v);
    void set(const std::string& u, const glm::vec4& v);
    void set(const std::string& u, const glm::mat3& v);
    void set(const std::string& u, const glm::mat4& v);
    // `count` elements of an array uniform, from its first.
    void setArray(const std::string& u, const glm::vec4* v, int count);
    void setArray(const std::string& u, const glm::mat4* v, int count);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace dusk::gfx
