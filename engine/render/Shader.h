#pragma once

#include <memory>
#include <string>

namespace qv {

// A linked GLSL program. Sprite shaders receive `u_ViewProjection` and
// `u_MainTex`, and the vertex attributes position (0), uv (1) and colour (2);
// full-screen shaders receive `u_MainTex` and the attributes position (0), uv (1).
class Shader {
public:
  // Compiles and links; returns nullptr and logs the driver's message when the
  // source is wrong, so a bad material shows up as an error, not as a black screen.
  // Without a GL context (headless runs build the same scenes) the sources are
  // kept and compiled the first time the shader is used with one.
  static std::shared_ptr<Shader> Create(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource);
  // The built-in programs.
  static std::shared_ptr<Shader> Sprite();
  // Draws u_MainTex unchanged over the full screen; image passes write their own
  // fragment part on top of `FullScreenVertexSource()`.
  static std::shared_ptr<Shader> FullScreenCopy();
  static const char* SpriteVertexSource();
  static const char* FullScreenVertexSource();

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  // The GL program, compiling it first if it was made without a context; 0 if it cannot be built.
  unsigned program() const;
  int UniformLocation(const char* uniformName) const;
  // False (and nothing bound) when the program cannot be built.
  bool Use() const;

  // Last compile or link message, for callers that want to show it.
  static const std::string& lastError();

private:
  Shader(std::string name, std::string vs, std::string fs)
      : name_(std::move(name)), vertex_(std::move(vs)), fragment_(std::move(fs)) {}
  static unsigned Build(const std::string& name, const std::string& vs, const std::string& fs);
  std::string name_;
  std::string vertex_, fragment_;  // kept: a new context needs the program again
  mutable unsigned program_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool failed_ = false;
};

}  // namespace qv
