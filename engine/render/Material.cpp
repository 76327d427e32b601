/*
 * Stores named values for a shader and uploads them for drawing. The setters go through Slot,
 * which finds or creates the entry for a name; the getters go through Find and return zeros or
 * null for unknown names. Apply makes the program current and sends each stored value the shader
 * declares to its uniform, by kind.
 */
#include "engine/render/Material.h"

#include <epoxy/gl.h>

namespace qv {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

const std::shared_ptr<Material>& Material::DefaultSprite() {
  static std::shared_ptr<Material> material;
  // Rebuilt when Shader::Sprite() hands out a different shader, so the shared material does not
  // keep a stale one. Values set on it affect everything drawn with it.
  if (!material || material->shader() != Shader::Sprite())
    material = std::make_shared<Material>(Shader::Sprite());
  return material;
}

Material::Property* Material::Find(const std::string& name) {
  for (auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

const Material::Property* Material::Find(const std::string& name) const {
  for (auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

// Setting a name again reuses its entry and may change its kind. Use the reference at once: adding
// another name can move the entries.
Material::Property& Material::Slot(const std::string& name, Kind kind) {
  Property* p = Find(name);
  if (!p) {
    properties_.push_back(Property{name, kind, Vector4(0, 0, 0, 0), nullptr});
    p = &properties_.back();
  }
  p->kind = kind;
  return *p;
}

void Material::SetFloat(const std::string& name, float value) {
  Slot(name, Kind::Float).vector = Vector4(value, 0, 0, 0);
}
void Material::SetVector(const std::string& name, const Vector4& value) {
  Slot(name, Kind::Vector).vector = value;
}
void Material::SetColor(const std::string& name, const Color& value) {
  Slot(name, Kind::Vector).vector = Vector4(value.r, value.g, value.b, value.a);
}
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  Slot(name, Kind::Texture).texture = std::move(texture);
}

float Material::GetFloat(const std::string& name) const {
  const Property* p = Find(name);
  return p ? p->vector.x : 0.0f;
}
Vector4 Material::GetVector(const std::string& name) const {
  const Property* p = Find(name);
  return p ? p->vector : Vector4(0, 0, 0, 0);
}
Color Material::GetColor(const std::string& name) const {
  const Property* p = Find(name);
  return p ? Color(p->vector.x, p->vector.y, p->vector.z, p->vector.w) : Color(0, 0, 0, 0);
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  const Property* p = Find(name);
  return p ? p->texture : nullptr;
}
bool Material::HasProperty(const std::string& name) const { return Find(name) != nullptr; }

bool Material::Apply(const Texture* mainTexture) const {
  // The program must be in use first, because glUniform calls write to the current program.
  if (!shader_ || !shader_->Use()) return false;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mainTexture ? mainTexture->id() : 0);
  glUniform1i(shader_->UniformLocation("u_MainTex"), 0);
  int unit = 1;
  for (const auto& p : properties_) {
    const int location = shader_->UniformLocation(p.name.c_str());
    // Skipped before a unit is taken, so two declared textures get units 1 and 2 whatever
    // undeclared ones lie between them.
    if (location < 0) continue;
    switch (p.kind) {
      case Kind::Float: glUniform1f(location, p.vector.x); break;
      case Kind::Vector:
        glUniform4f(location, p.vector.x, p.vector.y, p.vector.z, p.vector.w);
        break;
      case Kind::Texture:
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, p.texture ? p.texture->id() : 0);
        glUniform1i(location, unit);
        ++unit;
        break;
    }
  }
  // Leaves unit 0 active, so a later glBindTexture does not replace the texture on the last unit
  // used.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

}  // namespace qv
