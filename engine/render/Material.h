#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace qv {

// A shader plus the named values it is drawn with. Values are kept by the
// uniform name the shader declares ("u_Intensity"); a name the shader does not
// declare is kept but has no effect, as with any material whose shader changed.
class Material {
public:
  explicit Material(std::shared_ptr<Shader> shader);
  // The shared material sprites use when they are given none.
  static const std::shared_ptr<Material>& DefaultSprite();

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  void SetFloat(const std::string& name, float value);
  void SetVector(const std::string& name, const Vector4& value);
  void SetColor(const std::string& name, const Color& value);
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  float GetFloat(const std::string& name) const;
  Vector4 GetVector(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  // Binds the program and every value; `mainTexture` goes to u_MainTex on unit 0.
  // False when the shader cannot be built, and the caller then draws nothing.
  bool Apply(const Texture* mainTexture) const;

private:
  enum class Kind { Float, Vector, Texture };
  struct Property {
    std::string name;
    Kind kind;
    Vector4 vector;
    std::shared_ptr<Texture> texture;
  };
  Property* Find(const std::string& name);
  const Property* Find(const std::string& name) const;
  Property& Slot(const std::string& name, Kind kind);

  std::shared_ptr<Shader> shader_;
  std::vector<Property> properties_;
};

}  // namespace qv
