/*
 * Builds GLSL programs and sets their uniforms by name. The constructor compiles both stages,
 * links them and throws GlError with the driver's log when a step fails, after deleting what it
 * had made. The setters act on whichever program is current, so use() must come before them.
 */
#include "app/window/gl_program.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace dusk::gfx {
namespace {

unsigned compile(const char* name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One byte more than the log needs, so the text ends in a zero even when the driver
        // reports no log.
        std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw GlError(std::string("shader '") + name + "' does not compile: " + log.data());
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vs, const char* fs) {
    GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    try {
        f = compile(name, GL_FRAGMENT_SHADER, fs);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the vertex shader is
        // deleted here.
        glDeleteShader(v);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // A shader attached to a program is only marked for deletion and lives until the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        throw GlError(std::string("shader '") + name + "' does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::location(const std::string& u) {
    auto it = locations_.find(u);
    // A name the linker dropped is cached as -1, and GL ignores uniforms set at -1. Callers can
    // therefore set the same names on every variant of a shader.
    if (it == locations_.end()) it = locations_.emplace(u, glGetUniformLocation(id_, u.c_str())).first;
    return it->second;
}

void GlProgram::set(const std::string& u, int v) { glUniform1i(location(u), v); }
void GlProgram::set(const std::string& u, float v) { glUniform1f(location(u), v); }
void GlProgram::set(const std::string& u, const glm::vec2& v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, const glm::vec3& v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, const glm::vec4& v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, const glm::mat3& v) {
    // glm stores matrices by column as GL does, so nothing is transposed.
    glUniformMatrix3fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::set(const std::string& u, const glm::mat4& v) {
    glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

void GlProgram::setArray(const std::string& u, const glm::vec4* v, int count) {
    // An empty array has no first element to point at, so nothing is sent.
    if (count > 0) glUniform4fv(location(u), count, glm::value_ptr(v[0]));
}
void GlProgram::setArray(const std::string& u, const glm::mat4* v, int count) {
    if (count > 0) glUniformMatrix4fv(location(u), count, GL_FALSE, glm::value_ptr(v[0]));
}

}  // namespace dusk::gfx
