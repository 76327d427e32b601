/*
 * Checks loading of assets by a path without extension, where the requested type decides which
 * loader and which file extensions apply. The fixture writes a small tree into a fresh temporary
 * folder and makes it the resource root before each test. Sharing is checked by comparing
 * pointers: a second load must return the same object while it is cached. The tests also cover
 * refused paths, failing loaders, unloading and templates, which come from a registry and not from
 * files.
 */
#include <gtest/gtest.h>

#include "engine/core/TemplateRegistry.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

using qv::testing::TempDir;

class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Directory::CreateDirectory(dir / "Chart/set/x"));
    ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/x/Ruin.json", R"({"notes":[]})"));
    ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/x/Ruin.txt", "the .json wins"));
    ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/Intro.txt", "intro"));
    ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/cover.png", "not text"));
    ASSERT_TRUE(File::WriteAllText(dir / "outside.txt", "secret"));
    // Gives "root/../outside" an existing folder to pass through, so that its refusal is not just
    // due to a missing folder.
    ASSERT_TRUE(Directory::CreateDirectory(dir / "root"));
    Resources::SetRoot(dir.path());
  }
  TempDir dir;
};

TEST_F(ResourcesTest, TextLoadsByPathWithoutExtension) {
  auto ruin = Resources::Load<TextAsset>("Chart/set/x/Ruin");
  ASSERT_NE(ruin, nullptr);
  EXPECT_EQ(ruin->text(), R"({"notes":[]})");
  EXPECT_EQ(ruin->name(), "Ruin");
  auto intro = Resources::Load<TextAsset>("Chart/set/Intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->text(), "intro");
  // Loaded once, shared afterwards.
  EXPECT_EQ(Resources::Load<TextAsset>("Chart/set/x/Ruin"), ruin);
  // The path is tidied before the lookup: the leading slash, the doubled slash and the "." all
  // drop out, leaving the same cache entry as the plain spelling.
  EXPECT_EQ(Resources::Load<TextAsset>("/Chart//set/./x/Ruin"), ruin);
}

TEST_F(ResourcesTest, MissingOrRefusedResourcesYieldNothing) {
  // A file with no text loader, a folder, an empty path and a missing name all give nullptr. So
  // does "root/../outside", although it would end at outside.txt within the root: a ".." is
  // refused even when the result stays inside.
  const char* paths[] = {"Chart/set/x/Nope", "Chart/set/cover",     "Chart", "", "../outside",
                         "root/../outside",  "Chart/set/x/Ruin.png"};
  for (const char* p : paths) EXPECT_EQ(Resources::Load<TextAsset>(p), nullptr) << p;
  struct Unregistered {};
  EXPECT_EQ(Resources::Load<Unregistered>("Chart/set/x/Ruin"), nullptr);
  // A missing file that appears later is found then: misses are not cached.
  ASSERT_TRUE(File::WriteAllText(dir / "Late.txt", "late"));
  ASSERT_NE(Resources::Load<TextAsset>("Late"), nullptr);
}

TEST_F(ResourcesTest, LoadersPerTypeAndLoadAll) {
  struct Picture {
    std::string file;
  };
  int loads = 0;
  Resources::RegisterLoader<Picture>({".png"}, [&](const std::string& full) {
    ++loads;
    return std::make_shared<Picture>(Picture{full});
  });
  auto cover = Resources::Load<Picture>("Chart/set/cover");
  ASSERT_NE(cover, nullptr);
  // The loader receives the full path with the extension that was found, not the path the caller
  // gave.
  EXPECT_EQ(cover->file, dir / "Chart/set/cover.png");
  EXPECT_EQ(Resources::Load<Picture>("Chart/set/cover"), cover);
  EXPECT_EQ(loads, 1);

  // The same path under another type is another asset.
  EXPECT_EQ(Resources::Load<TextAsset>("Chart/set/cover"), nullptr);

  auto texts = Resources::LoadAll<TextAsset>("Chart/set");
  // Subfolders are included and each name counts once: Intro.txt and x/Ruin.json remain, while
  // Ruin.txt is hidden by the .json of the same name and cover.png has no text loader.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->name(), "Intro");
  EXPECT_EQ(texts[1]->text(), R"({"notes":[]})");
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("No/such/folder").empty());

  // A loader that gives up yields nullptr and is asked again next time.
  struct Flaky {};
  int attempts = 0;
  Resources::RegisterLoader<Flaky>({".txt"}, [&](const std::string&) -> std::shared_ptr<Flaky> {
    // The first attempt throws and the second returns nullptr. Both must reach the caller as
    // nullptr, and the count of 2 shows that a failure is not cached.
    if (++attempts == 1) throw std::runtime_error("decoder exploded");
    return nullptr;
  });
  EXPECT_EQ(Resources::Load<Flaky>("Chart/set/Intro"), nullptr);
  EXPECT_EQ(Resources::Load<Flaky>("Chart/set/Intro"), nullptr);
  EXPECT_EQ(attempts, 2);
}

TEST_F(ResourcesTest, UnloadForgetsOnlyWhatNobodyHolds) {
  auto held = Resources::Load<TextAsset>("Chart/set/Intro");
  // The result is dropped at once, so only the cache still refers to this asset, while Intro is
  // kept alive by held.
  Resources::Load<TextAsset>("Chart/set/x/Ruin");
  ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/Intro.txt", "changed"));
  ASSERT_TRUE(File::WriteAllText(dir / "Chart/set/x/Ruin.json", "changed"));
  Resources::UnloadUnusedAssets();
  // Both files changed on disk. Intro still gives the old object because somebody holds it; Ruin
  // was forgotten, so it is read again and shows the new text.
  EXPECT_EQ(Resources::Load<TextAsset>("Chart/set/Intro"), held);
  EXPECT_EQ(Resources::Load<TextAsset>("Chart/set/x/Ruin")->text(), "changed");
}

TEST_F(ResourcesTest, TemplatesComeFromTheRegistry) {
  // The builder returns nullptr because only the lookup matters here. The template found is still
  // true in a condition, so that does not depend on what the builder makes.
  TemplateRegistry::Register("Note/Tap", [](Transform*) -> GameObject* { return nullptr; });
  auto tap = Resources::LoadTemplate("Note/Tap");
  ASSERT_TRUE(tap.has_value());
  EXPECT_EQ(tap->path, "Note/Tap");
  EXPECT_TRUE(static_cast<bool>(*tap));
  EXPECT_FALSE(Resources::LoadTemplate("Note/Missing").has_value());
}

}  // namespace
}  // namespace qv
