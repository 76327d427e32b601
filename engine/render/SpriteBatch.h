#pragma once

#include <cstddef>
#include <vector>

namespace qv {

class Material;
class Texture;

// One vertex of a batched quad: world (or canvas) position, uv, colour.
struct SpriteVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// Collects quads and draws them with one call per run of the same texture and
// material. Storage is kept between frames, so a steady frame allocates nothing.
class SpriteBatch {
public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // `viewProjection` is a column-major 4x4 matrix.
  void Begin(const float* viewProjection);
  // Four corners in the order bottom-left, bottom-right, top-right, top-left.
  void Draw(const Texture* texture, const Material* material, const SpriteVertex* quad);
  void Flush();
  void End() { Flush(); }

  // Draws a full-target quad sampling `source` through `material`, for image passes.
  static void DrawFullScreen(const Texture* source, const Material* material);
  // Forgets GL names that belonged to a context that is gone.
  void Abandon() { vao_ = vbo_ = ibo_ = 0; }

private:
  void EnsureBuffers();
  std::vector<SpriteVertex> vertices_;
  const Texture* texture_ = nullptr;
  const Material* material_ = nullptr;
  float viewProjection_[16] = {};
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned generation_ = 0;
};

}  // namespace qv
