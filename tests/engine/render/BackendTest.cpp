/*
 * Checks the renderer by drawing into an offscreen OpenGL context and reading the pixels back,
 * together with picture loading, shader building and text layout. The small helpers set up a
 * projection in pixels with y = 0 at the bottom, so expected positions can be read straight from
 * the quad's corners. A test that draws creates its context first and checks that it works before
 * touching OpenGL; the tests of deferred work create it late on purpose. Draw calls, decoded files
 * and rasterised glyphs are counted for the whole process, so tests reset a counter or compare it
 * with an earlier reading.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/Font.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace qv {
namespace {

using test::Near;
using test::Pixels;
using test::Rgba;

// Maps pixel coordinates of a w x h target straight to clip space.
void PixelOrtho(int w, int h, float* m) {
  for (int i = 0; i < 16; ++i) m[i] = 0;
  // The matrix is stored column by column, as OpenGL expects, so elements 12 and 13 hold the
  // shift. x becomes 2x/w - 1: with w = 64, 0 goes to -1, 32 to 0 and 64 to 1. y works the same
  // way and grows upwards.
  m[0] = 2.0f / w;
  m[5] = 2.0f / h;
  m[10] = 1;
  m[12] = -1;
  m[13] = -1;
  m[15] = 1;
}

void Quad(SpriteVertex* q, float x0, float y0, float x1, float y1, float r, float g, float b,
          float a) {
  // The corners run counterclockwise from the lower left: position, texture coordinates, then
  // colour. The second texture coordinate grows with y, so a picture's top edge belongs at y1.
  q[0] = {x0, y0, 0, 0, 0, r, g, b, a};
  q[1] = {x1, y0, 0, 1, 0, r, g, b, a};
  q[2] = {x1, y1, 0, 1, 1, r, g, b, a};
  q[3] = {x0, y1, 0, 0, 1, r, g, b, a};
}

void Clear(float r, float g, float b) {
  // Clears whichever target is bound at the moment, always to full alpha.
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Draws the picture over the whole of a 16x16 target, point-sampled.
void DrawOver16(Texture* texture) {
  // Point sampling keeps the edges between texels sharp, so a pixel near an edge still has one
  // exact colour. The setting stays on the texture after the call.
  texture->SetFilterMode(FilterMode::Point);
  float m[16];
  PixelOrtho(16, 16, m);
  SpriteBatch batch;
  SpriteVertex q[4];
  Quad(q, 0, 0, 16, 16, 1, 1, 1, 1);
  batch.Begin(m);
  batch.Draw(texture, Material::DefaultSprite().get(), q);
  batch.End();
}

void EnableBlend() {
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing at 0.5 over 1 gives
  // 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.5 * 0.5 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

TEST(RenderBackend, QuadLandsOnItsPixelsAndBlendsByAlpha) {
  OffscreenContext ctx(64, 64);
  QV_REQUIRE_CONTEXT(ctx);
  Clear(0, 0, 1);
  EnableBlend();
  float m[16];
  PixelOrtho(64, 64, m);
  SpriteBatch batch;
  SpriteVertex q[4];
  batch.Begin(m);
  Quad(q, 10, 10, 30, 20, 1, 0, 0, 1);
  batch.Draw(Texture::White().get(), Material::DefaultSprite().get(), q);
  Quad(q, 40, 40, 50, 50, 1, 1, 1, 0.5f);
  batch.Draw(Texture::White().get(), Material::DefaultSprite().get(), q);
  batch.End();
  Pixels px(64, 64);
  // The quad from 10 to 30 covers pixels 10 to 29, because a pixel is filled when its centre lies
  // inside and the centre of pixel 30 is at 30.5.
  EXPECT_TRUE(Near(px.At(10, 10), {255, 0, 0, -1}));
  EXPECT_TRUE(Near(px.At(29, 19), {255, 0, 0, -1}));
  EXPECT_TRUE(Near(px.At(30, 19), {0, 0, 255, -1})) << "right edge is exclusive";
  EXPECT_TRUE(Near(px.At(9, 15), {0, 0, 255, -1}));
  // Half white over blue: red and green become 0.5 * 255, rounded to 128, while blue gets half
  // from each side and stays 255.
  EXPECT_TRUE(Near(px.At(45, 45), {128, 128, 255, -1}));
}

TEST(RenderBackend, OneDrawCallPerTextureRun) {
  OffscreenContext ctx(32, 32);
  QV_REQUIRE_CONTEXT(ctx);
  const std::uint8_t red[4] = {255, 0, 0, 255};
  auto other = Texture::FromPixels(1, 1, red);
  auto white = Texture::White();
  float m[16];
  PixelOrtho(32, 32, m);
  SpriteBatch batch;
  SpriteVertex q[4];
  Quad(q, 0, 0, 4, 4, 1, 1, 1, 1);
  // The material is the same throughout, so only a change of texture can end a run. White, other,
  // white needs three calls: the batch keeps the order of drawing, which decides what lies on top,
  // and does not gather equal textures. An empty batch makes no call.
  struct Case {
    std::vector<const Texture*> sequence;
    std::uint64_t calls;
  } cases[] = {
      {{white.get(), white.get(), white.get()}, 1},
      {{white.get(), other.get(), white.get()}, 3},
      {{white.get(), white.get(), other.get(), other.get()}, 2},
      {{}, 0},
  };
  for (const auto& c : cases) {
    GraphicsDevice::ResetDrawCalls();
    batch.Begin(m);
    for (auto* t : c.sequence) batch.Draw(t, Material::DefaultSprite().get(), q);
    batch.End();
    EXPECT_EQ(GraphicsDevice::drawCalls(), c.calls) << c.sequence.size() << " quads";
  }
}

TEST(RenderBackend, PngRoundTripKeepsOrientation) {
  OffscreenContext ctx(16, 16);
  QV_REQUIRE_CONTEXT(ctx);
  // Top row red, bottom row green: a flipped upload would swap them.
  std::vector<std::uint8_t> picture = {255, 0,   0, 255, 255, 0,   0, 255,
                                       0,   255, 0, 255, 0,   255, 0, 255};
  // The name is fixed and lies outside any per-test folder, so the file is removed at the end.
  const auto path = (std::filesystem::temp_directory_path() / "qv_render_roundtrip.png").string();
  ASSERT_TRUE(Screenshot::WritePng(path, 2, 2, picture));
  auto texture = Texture::LoadFromFile(path);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  Clear(0, 0, 0);
  DrawOver16(texture.get());
  Pixels px(16, 16);
  // Two rows stretched over 16 pixels give 8 each. The first row of the file is its top, so red
  // must fill rows 8 to 15 and green rows 0 to 7, counted from the bottom.
  EXPECT_TRUE(Near(px.At(8, 14), {255, 0, 0, -1}));
  EXPECT_TRUE(Near(px.At(8, 1), {0, 255, 0, -1}));
  std::remove(path.c_str());
}

// A picture costs nothing until it is drawn: runs without a window (every
// headless play) load backgrounds they never show.
TEST(RenderBackend, PictureFilesDecodeOnFirstDraw) {
  // Three wide and two high, so a mix-up of width and height would show.
  std::vector<std::uint8_t> picture = {255, 0,   0, 255, 255, 0,   0, 255, 255, 0,   0, 255,
                                       0,   255, 0, 255, 0,   255, 0, 255, 0,   255, 0, 255};
  const auto path = (std::filesystem::temp_directory_path() / "qv_render_lazy.png").string();
  ASSERT_TRUE(Screenshot::WritePng(path, 3, 2, picture));
  // The counter covers the whole process and other tests add to it, so only the difference from
  // here counts.
  const long before = Texture::filesDecoded();
  auto texture = Texture::LoadFromFile(path);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_FALSE(texture->decoded());
  EXPECT_EQ(texture->id(), 0u);  // no context: still nothing decoded
  EXPECT_EQ(Texture::filesDecoded(), before);
  {
    // The block ends this context before the next one is made, while the texture object outlives
    // it.
    OffscreenContext ctx(16, 16);
    QV_REQUIRE_CONTEXT(ctx);
    Clear(0, 0, 0);
    for (int i = 0; i < 2; ++i) DrawOver16(texture.get());
    EXPECT_TRUE(texture->decoded());
    EXPECT_EQ(Texture::filesDecoded(), before + 1);  // once, however often it is drawn
    Pixels px(16, 16);
    EXPECT_TRUE(Near(px.At(8, 14), {255, 0, 0, -1}));
    EXPECT_TRUE(Near(px.At(8, 1), {0, 255, 0, -1}));
  }
  // A file cut short after its header loads (its size is known) but draws
  // nothing, and says so once.
  std::filesystem::resize_file(path, 40);
  // Loading needs only the size, and a PNG holds that in its first 33 bytes: 8 of signature and 25
  // of header chunk. The 40 bytes left are enough for that but not for the pixels.
  auto cut = Texture::LoadFromFile(path);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 3);
  {
    OffscreenContext ctx(8, 8);
    QV_REQUIRE_CONTEXT(ctx);
    // The id stays 0 when asked again, and decoded() is true even so: it tells that decoding was
    // tried, not that it worked.
    EXPECT_EQ(cut->id(), 0u);
    EXPECT_EQ(cut->id(), 0u);
    EXPECT_TRUE(cut->decoded());
  }
  std::remove(path.c_str());
}

TEST(RenderBackend, MissingOrBrokenPictureYieldsNull) {
  OffscreenContext ctx(8, 8);
  QV_REQUIRE_CONTEXT(ctx);
  EXPECT_EQ(Texture::LoadFromFile("/nonexistent/picture.png"), nullptr);
  const auto path = (std::filesystem::temp_directory_path() / "qv_render_broken.png").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  // Unlike the file cut short above, this one has no readable header, so there is no size to
  // report and the load itself fails.
  EXPECT_EQ(Texture::LoadFromFile(path), nullptr);
  std::remove(path.c_str());
}

TEST(RenderBackend, BadShaderSourceIsRefused) {
  OffscreenContext ctx(8, 8);
  QV_REQUIRE_CONTEXT(ctx);
  // With a context present the source is compiled at once, so the undeclared name makes Create
  // return nullptr. Without one the error only shows later, as the next test checks.
  EXPECT_EQ(Shader::Create("broken", Shader::SpriteVertexSource(),
                           "#version 330 core\nvoid main() { nope; }"),
            nullptr);
  EXPECT_FALSE(Shader::lastError().empty());
  // A refused shader must leave the built-in one usable.
  EXPECT_NE(Shader::Sprite(), nullptr);
}

TEST(RenderBackend, ShaderMadeWithoutAContextBuildsOnFirstUse) {
  // Headless runs build scenes (and their materials) before any window exists.
  auto deferred = Shader::Create("Deferred", Shader::FullScreenVertexSource(), R"(#version 330 core
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = vec4(0.0, 1.0, 0.0, 1.0); }
)");
  ASSERT_TRUE(deferred);
  EXPECT_EQ(deferred->program(), 0u);
  // Nothing can be compiled yet, so even bad source gives an object. A caller can't take a
  // non-null result as proof that the shader works.
  auto broken =
      Shader::Create("Broken later", Shader::FullScreenVertexSource(), "#version 330 core\nnope");
  ASSERT_TRUE(broken);
  // Must come after both Create calls: with a context already there they would build at once and
  // the deferred path would go untested.
  OffscreenContext ctx(8, 8);
  QV_REQUIRE_CONTEXT(ctx);
  Material material(deferred);
  Clear(0, 0, 0);
  // The first draw builds the shader. The texture is white and the shader ignores it, so green can
  // only come from the deferred program.
  SpriteBatch::DrawFullScreen(Texture::White().get(), &material);
  EXPECT_TRUE(Near(Pixels(8, 8).At(4, 4), {0, 255, 0, -1}));
  // The late failure is reported by Use, and the program stays 0.
  EXPECT_FALSE(broken->Use());
  EXPECT_EQ(broken->program(), 0u);
}

TEST(RenderBackend, FullScreenPassRunsTheMaterialOverARenderTexture) {
  OffscreenContext ctx(32, 32);
  QV_REQUIRE_CONTEXT(ctx);
  auto shader = Shader::Create("Test/Tint", Shader::FullScreenVertexSource(), R"(#version 330 core
in vec2 v_UV;
uniform sampler2D u_MainTex;
uniform vec4 u_Tint;
uniform float u_Gain;
out vec4 o_Color;
void main() { o_Color = vec4(texture(u_MainTex, v_UV).rgb * u_Tint.rgb * u_Gain, 1.0); }
)");
  ASSERT_TRUE(shader);
  Material material(shader);
  material.SetColor("u_Tint", Color(1, 0.5f, 0, 1));
  material.SetFloat("u_Gain", 0.5f);
  EXPECT_FLOAT_EQ(material.GetFloat("u_Gain"), 0.5f);
  auto target = RenderTexture::Create(32, 32);
  ASSERT_TRUE(target);
  target->Bind();
  Clear(1, 1, 1);
  // Leave the render texture before drawing from it: in OpenGL, sampling a texture while rendering
  // into it gives undefined results.
  GraphicsDevice::BindTarget(0, 32, 32);
  Clear(0, 0, 0);
  SpriteBatch::DrawFullScreen(target->texture().get(), &material);
  Pixels px(32, 32);
  // White times tint times gain: red 1 * 1 * 0.5 gives 128, green 1 * 0.5 * 0.5 gives 64 and blue
  // 0. A tint or gain that never reached the shader would change these numbers.
  EXPECT_TRUE(Near(px.At(16, 16), {128, 64, 0, -1}));
}

TEST(RenderBackend, TextRasterisesOnceForLatinAndChinese) {
  OffscreenContext ctx(8, 8);
  QV_REQUIRE_CONTEXT(ctx);
  auto font = Font::Default();
  ASSERT_TRUE(font) << "no system font";
  for (char32_t c : {U'Q', U'谱', U'师', U'曲', U'绘', U'：'})
    EXPECT_TRUE(font->HasGlyph(c)) << int(c);
  for (const std::string text : {"Quill Verse", "谱师：曲绘："}) {
    // Reset before each request, so the first count belongs to the drawing of this text alone and
    // the second must be zero. The second request has to return the very same cached object.
    GraphicsDevice::ResetGlyphRasterisations();
    auto first = TextCache::Get(*font, text, 24, 0, TextLineAlign::Left);
    ASSERT_TRUE(first->texture) << text;
    EXPECT_GT(first->width, 24) << text;
    EXPECT_GT(GraphicsDevice::glyphRasterisations(), 0u);
    GraphicsDevice::ResetGlyphRasterisations();
    auto second = TextCache::Get(*font, text, 24, 0, TextLineAlign::Left);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(GraphicsDevice::glyphRasterisations(), 0u);
  }
}

// Puts back what a break replaced (a space) and drops the newlines it added
// between characters that need none.
std::string Unbroken(const std::string& broken, const std::string& space) {
  std::string out;
  // Going byte by byte is fine for Chinese text, since no byte of a longer UTF-8 character equals
  // a newline. A newline already in the original would be replaced as well, so this suits only
  // texts that had none.
  for (char c : broken) {
    if (c == '\n')
      out += space;
    else
      out += c;
  }
  return out;
}

TEST(RenderBackend, LinesBreakAtIdeographicSpacesAndBetweenChineseCharacters) {
  OffscreenContext ctx(8, 8);
  QV_REQUIRE_CONTEXT(ctx);
  auto font = Font::Default();
  ASSERT_TRUE(font) << "no system font";
  const int width = 260;
  struct Case {
    // What a break swallows in this text: an ideographic space, a plain space, or nothing between
    // Chinese characters.
    std::string text, space;
  } cases[] = {
      {"A\u3000reed\u3000pen\u3000from\u3000the\u3000shore\u3000who\u3000hums\u3000along",
       "\u3000"},
      {"A reed pen from the shore who hums along", " "},
      {"谱师曲绘谱师曲绘谱师曲绘谱师曲绘", ""},
  };
  for (const Case& c : cases) {
    const std::string broken = TextCache::BreakLines(*font, c.text, 24, width);
    SCOPED_TRACE(broken);
    // Makes sure that the text really wrapped; otherwise the checks below would hold for an
    // unbroken line too.
    EXPECT_NE(broken.find('\n'), std::string::npos);
    // Every break sits where a space was (or between two characters), never inside a word.
    EXPECT_EQ(Unbroken(broken, c.space), c.text);
    // A wrapped label is drawn with exactly those lines.
    auto wrapped = TextCache::Get(*font, c.text, 24, width, TextLineAlign::Left);
    // Width 0 asks for no wrapping, so only the newlines already in the string split it. Equal
    // sizes show that Get wraps the way BreakLines does.
    auto byHand = TextCache::Get(*font, broken, 24, 0, TextLineAlign::Left);
    EXPECT_EQ(wrapped->width, byHand->width);
    EXPECT_EQ(wrapped->height, byHand->height);
    size_t from = 0;
    // Measures each line by itself. At the last line find returns npos, which min cuts down to the
    // text's length. For "ab\ncd" the ends are 2 and 5, then from becomes 6 and the loop stops.
    // Comparing with <= also lets an empty last line through.
    while (from <= broken.size()) {
      const size_t end = std::min(broken.find('\n', from), broken.size());
      auto line =
          TextCache::Get(*font, broken.substr(from, end - from), 24, 0, TextLineAlign::Left);
      EXPECT_LE(line->width, width);
      from = end + 1;
    }
  }
  // A newline in the input is kept, and none is added when the lines already fit.
  EXPECT_EQ(TextCache::BreakLines(*font, "one\ntwo", 24, 1000), "one\ntwo");
  // A word wider than the line is cut, and every piece fits.
  const std::string cut = TextCache::BreakLines(*font, std::string(40, 'W'), 24, 100);
  // The cut must lose or repeat no letter, and no space was there to swallow, so removing the
  // newlines gives back all 40. Three newlines or more mean at least four pieces.
  EXPECT_EQ(Unbroken(cut, ""), std::string(40, 'W'));
  EXPECT_GE(std::count(cut.begin(), cut.end(), '\n'), 3);
}

}  // namespace
}  // namespace qv
