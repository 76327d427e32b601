/*
 * Turns GLSL source into programs, at creation when a context exists and otherwise at first use.
 * Each Shader keeps its sources and the context generation of its program, so program() can
 * rebuild after the context is replaced. Create, Use and the renderer's checks all go through
 * program(), which caches both success and failure. The built-in shaders are shared statics, made
 * anew for each generation.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"

namespace qv {
namespace {

// Holds the latest compile or link message. A later success doesn't clear it, so it says nothing
// about whether the last build worked.
std::string& LastError() {
  static std::string error;
  return error;
}

unsigned Compile(GLenum type, const std::string& source, const std::string& name) {
  unsigned shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // GL cuts the message to fit the array and ends it with a null, so a long log is shortened.
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LastError() = log;
    Debug::LogError("Shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    ") failed to compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The attribute locations must match those set up in SpriteBatch::EnsureBuffers: position 0, uv 1,
// colour 2.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() { o_Color = texture(u_MainTex, v_UV) * v_Color; }
)";

// Positions are already in clip space, so no matrix is needed.
const char* kFullScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
out vec2 v_UV;
void main() {
  v_UV = a_UV;
  gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() { o_Color = texture(u_MainTex, v_UV); }
)";

}  // namespace

const char* Shader::SpriteVertexSource() { return kSpriteVertex; }
const char* Shader::FullScreenVertexSource() { return kFullScreenVertex; }
const std::string& Shader::lastError() { return LastError(); }

unsigned Shader::Build(const std::string& name, const std::string& vertexSource,
                       const std::string& fragmentSource) {
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  if (!vs) return 0;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!fs) {
    // The vertex shader has already compiled and isn't attached to anything, so it must be deleted
    // here.
    glDeleteShader(vs);
    return 0;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; GL frees them along with the program, so no
  // handles need to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LastError() = log;
    Debug::LogError("Shader '" + name + "' failed to link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::shared_ptr<Shader> Shader::Create(const std::string& name, const std::string& vertexSource,
                                       const std::string& fragmentSource) {
  auto shader = std::shared_ptr<Shader>(new Shader(name, vertexSource, fragmentSource));
  // Calling program() forces the build now, so bad source is reported here. Without a context the
  // shader is returned unbuilt.
  if (GraphicsDevice::HasContext() && shader->program() == 0) return nullptr;
  return shader;
}

unsigned Shader::program() const {
  // A program from an earlier context is forgotten, not deleted, since its number may name
  // something else by now.
  if (program_ && generation_ != GraphicsDevice::contextGeneration()) program_ = 0;
  // A remembered failure returns 0 at once, so a broken shader isn't compiled and logged again
  // every frame.
  if (program_ || failed_ || !GraphicsDevice::HasContext()) return program_;
  program_ = Build(name_, vertex_, fragment_);
  generation_ = GraphicsDevice::contextGeneration();
  failed_ = program_ == 0;
  return program_;
}

std::shared_ptr<Shader> Shader::Sprite() {
  static std::shared_ptr<Shader> shader;
  static unsigned generation = 0;
  // If Create returned null, the next call tries again, because the pointer is still empty.
  if (!shader || generation != GraphicsDevice::contextGeneration()) {
    shader = Create("Sprites/Default", kSpriteVertex, kSpriteFragment);
    generation = GraphicsDevice::contextGeneration();
  }
  return shader;
}

std::shared_ptr<Shader> Shader::FullScreenCopy() {
  static std::shared_ptr<Shader> shader;
  static unsigned generation = 0;
  if (!shader || generation != GraphicsDevice::contextGeneration()) {
    shader = Create("Hidden/Copy", kFullScreenVertex, kCopyFragment);
    generation = GraphicsDevice::contextGeneration();
  }
  return shader;
}

Shader::~Shader() {
  if (program_ && GraphicsDevice::HasContext() &&
      generation_ == GraphicsDevice::contextGeneration())
    glDeleteProgram(program_);
}

int Shader::UniformLocation(const char* uniformName) const {
  // This doesn't trigger a build, so the program must have been built first, for instance by Use.
  // GL ignores writes to location -1, so a missing uniform does no harm.
  return program_ ? glGetUniformLocation(program_, uniformName) : -1;
}

bool Shader::Use() const {
  if (!program()) return false;
  glUseProgram(program_);
  return true;
}

}  // namespace qv
