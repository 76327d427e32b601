#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>

#include "engine/core/OrderedHoleList.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"

namespace qv {
namespace {
// The enabled renderers in creation order, so ties in sorting break the same
// way every run. Switching off the renderers of a scene of tens of thousands
// one by one leaves holes, closed up the next time the list is read.
OrderedHoleList<SpriteRenderer>& Enabled() {
  static OrderedHoleList<SpriteRenderer> list;
  return list;
}
unsigned long long nextOrder = 0;
}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::allEnabled() {
  Enabled().CloseUp();
  return Enabled().items();
}

void SpriteRenderer::Awake() { order_ = nextOrder++; }

void SpriteRenderer::OnEnable() {
  Renderer::EnsureInstalled();
  Enabled().Insert(this, order_);
}

void SpriteRenderer::OnDisable() { Enabled().Remove(this, order_); }

const Material* SpriteRenderer::drawMaterial() const {
  return material_ ? material_.get() : Material::DefaultSprite().get();
}

bool SpriteRenderer::BuildQuad(SpriteVertex* out) const {
  if (!sprite_ || color_.a <= 0) return false;
  const Sprite& s = *sprite_;
  const Vector2 size = s.size();
  const float x0 = -s.pivot().x * size.x, y0 = -s.pivot().y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  float u0 = s.uMin(), u1 = s.uMax(), v0 = s.vMin(), v1 = s.vMax();
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(v0, v1);

  const Transform& t = transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  const Vector3 sc = t.lossyScale();
  const glm::mat3 r = glm::mat3_cast(glm::quat(q.w, q.x, q.y, q.z));
  const glm::vec3 ax = r[0] * sc.x, ay = r[1] * sc.y, origin(p.x, p.y, p.z);
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 w = origin + ax * xs[i] + ay * ys[i];
    out[i] = {w.x, w.y, w.z, us[i], vs[i], color_.r, color_.g, color_.b, color_.a};
  }
  return true;
}

bool SpriteRenderer::Raycast(const Ray& ray, float* distance, Vector3* point) const {
  SpriteVertex quad[4];
  if (!BuildQuad(quad)) return false;
  const Vector3 o(quad[0].x, quad[0].y, quad[0].z);
  const Vector3 ex = Vector3(quad[1].x, quad[1].y, quad[1].z) - o;
  const Vector3 ey = Vector3(quad[3].x, quad[3].y, quad[3].z) - o;
  const Vector3 normal = Vector3::Cross(ex, ey);
  if (normal.sqrMagnitude() < 1e-20f) return false;  // scaled flat to a line
  float enter = 0;
  if (!Plane(normal, o).Raycast(ray, &enter)) return false;
  const Vector3 hit = ray.GetPoint(enter);
  // The hit in the quad's own edge coordinates: both in 0..1 means inside.
  const Vector3 d = hit - o;
  const float xx = Vector3::Dot(ex, ex), xy = Vector3::Dot(ex, ey), yy = Vector3::Dot(ey, ey);
  const float dx = Vector3::Dot(d, ex), dy = Vector3::Dot(d, ey);
  const float det = xx * yy - xy * xy;
  const float u = (dx * yy - dy * xy) / det, v = (dy * xx - dx * xy) / det;
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  *distance = enter;
  *point = hit;
  return true;
}

}  // namespace qv
