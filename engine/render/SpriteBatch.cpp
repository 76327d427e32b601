/*
 * Gathers consecutive quads that share a texture and a material into one vertex list and sends
 * them as a single indexed draw. Begin stores the matrix and empties the list; Draw appends,
 * calling Flush when the texture or material changes or the run is full. Submission order is kept,
 * so callers sort first, and sprites that alternate between textures cost a draw call each.
 * DrawFullScreen stands apart, with its own static buffers.
 */
#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {
// Quads per draw call before the batch is split. 16-bit indices would cap at
// 16384 quads; we use 32-bit ones and a generous run length.
constexpr size_t kMaxQuads = 16384;
}  // namespace

SpriteBatch::SpriteBatch() { vertices_.reserve(4096); }

SpriteBatch::~SpriteBatch() {
  if (!vao_ || !GraphicsDevice::HasContext()) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

void SpriteBatch::EnsureBuffers() {
  // Buffers from an earlier context are given up before the test below, so that new ones are made.
  if (vao_ && generation_ != GraphicsDevice::contextGeneration()) Abandon();
  if (vao_) return;
  generation_ = GraphicsDevice::contextGeneration();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // Each attribute pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_
  // must be bound before these calls.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
  std::vector<unsigned> indices(kMaxQuads * 6);
  // Each quad becomes two triangles sharing the diagonal from corner 0 to corner 2. Quad 1 starts
  // at vertex 4 and gives 4, 5, 6 and 4, 6, 7. The pattern never changes, so it is uploaded once
  // for the largest run.
  for (unsigned q = 0; q < kMaxQuads; ++q) {
    const unsigned b = q * 4;
    unsigned* i = &indices[q * 6];
    i[0] = b;
    i[1] = b + 1;
    i[2] = b + 2;
    i[3] = b;
    i[4] = b + 2;
    i[5] = b + 3;
  }
  // The index buffer binding is stored in the vertex array, so it must be made while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(unsigned), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void SpriteBatch::Begin(const float* viewProjection) {
  std::memcpy(viewProjection_, viewProjection, sizeof viewProjection_);
  vertices_.clear();
  texture_ = nullptr;
  material_ = nullptr;
}

void SpriteBatch::Draw(const Texture* texture, const Material* material, const SpriteVertex* quad) {
  if (!texture || !material) return;
  // Textures and materials are compared by address and kept as plain pointers, so they must stay
  // alive until their quads are flushed.
  if ((texture != texture_ || material != material_) && !vertices_.empty()) Flush();
  // The index buffer covers kMaxQuads quads; a longer run would read past its end.
  if (vertices_.size() / 4 >= kMaxQuads) Flush();
  texture_ = texture;
  material_ = material;
  vertices_.insert(vertices_.end(), quad, quad + 4);
}

void SpriteBatch::Flush() {
  if (vertices_.empty() || !material_ || !material_->shader()) {
    vertices_.clear();
    return;
  }
  if (!material_->Apply(texture_)) {
    // Quads that can't be drawn are dropped, so they don't end up in the next run under another
    // material.
    vertices_.clear();
    return;
  }
  EnsureBuffers();
  // glUniform writes to the program in use, so this has to follow Apply.
  glUniformMatrix4fv(material_->shader()->UniformLocation("u_ViewProjection"), 1, GL_FALSE,
                     viewProjection_);
  glBindVertexArray(vao_);
  // Binding a vertex array doesn't restore GL_ARRAY_BUFFER, so the upload needs its own bind.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the old store so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(SpriteVertex), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, vertices_.size() * sizeof(SpriteVertex), vertices_.data());
  // Four vertices make six indices: 10 quads are 40 vertices and 60 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT,
                 nullptr);
  GraphicsDevice::CountDrawCall();
  glBindVertexArray(0);
  vertices_.clear();
}

void SpriteBatch::DrawFullScreen(const Texture* source, const Material* material) {
  static unsigned vao = 0, vbo = 0, generation = 0;
  if (!material || !material->shader()) return;
  // The statics outlive a context, so names from an older generation are zeroed and the quad is
  // built again.
  if (generation != GraphicsDevice::contextGeneration()) vao = vbo = 0;
  if (!vao) {
    generation = GraphicsDevice::contextGeneration();
    // Each vertex is x, y, u, v. Clip corner (-1, -1) takes uv (0, 0) and (1, 1) takes (1, 1), so
    // the source fills the viewport upright.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1,  1, 1, 1,
                          -1, -1, 0, 0, 1, 1,  1, 1, -1, 1, 0, 1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
  }
  if (!material->Apply(source)) return;
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  GraphicsDevice::CountDrawCall();
  glBindVertexArray(0);
}

}  // namespace qv
