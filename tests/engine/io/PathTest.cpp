/*
 * Checks path joining, splitting, conversion to and from file URIs, wildcard matching and the rule
 * that keeps a relative path inside its folder. Most tests walk a table of inputs with their
 * expected results and print the input of a row that fails. The tables for joining, splitting and
 * wildcards are plain string work, while the containment test builds real folders and symbolic
 * links, because its answer depends on where the links lead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/io/Directory.h"
#include "engine/io/Path.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

struct CombineCase {
  std::string a, b, want;
};

TEST(PathTest, CombineJoinsAndLetsARootedPartWin) {
  const CombineCase cases[] = {
      {"a", "b", "a/b"},
      {"a/", "b", "a/b"},
      {"/data", "charts/x.json", "/data/charts/x.json"},
      {"a", "/abs", "/abs"},
      {"/x/y", "/z", "/z"},
      {"", "b", "b"},
      {"a", "", "a"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Path::Combine(c.a, c.b), c.want) << c.a << " + " << c.b;
  // Parts join from left to right, and a rooted part discards what came before it while later
  // parts still append: "a" is dropped at "/b", then "c" and "d.txt" follow, giving "/b/c/d.txt".
  EXPECT_EQ(Path::Combine("a", "b", "c"), "a/b/c");
  EXPECT_EQ(Path::Combine("a", "/b", "c", "d.txt"), "/b/c/d.txt");
  EXPECT_EQ(Path::Combine("a", "b", "/c"), "/c");
}

struct NameCase {
  std::string path, dir, file, stem, ext;
};

TEST(PathTest, NamePartsOfAPath) {
  // The last slash divides folder from file, and repeated slashes before it are dropped. A file
  // directly under the root keeps "/" as its folder, so it can't be mistaken for a relative name.
  // The extension starts at the last dot, so "song.v2.ogg" has the stem "song.v2". A lone trailing
  // dot belongs to neither stem nor extension.
  const NameCase cases[] = {
      {"a/b/c.txt", "a/b", "c.txt", "c", ".txt"},
      {"c.txt", "", "c.txt", "c", ".txt"},
      {"/c.txt", "/", "c.txt", "c", ".txt"},
      {"/", "", "", "", ""},
      {"a/b/", "a/b", "", "", ""},
      {"a//b", "a", "b", "b", ""},
      {"x/song.v2.ogg", "x", "song.v2.ogg", "song.v2", ".ogg"},
      {"a.b/c", "a.b", "c", "c", ""},
      {"a/.hidden", "a", ".hidden", "", ".hidden"},
      {"a/trail.", "a", "trail.", "trail", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Path::GetDirectoryName(c.path), c.dir) << c.path;
    EXPECT_EQ(Path::GetFileName(c.path), c.file) << c.path;
    EXPECT_EQ(Path::GetFileNameWithoutExtension(c.path), c.stem) << c.path;
    EXPECT_EQ(Path::GetExtension(c.path), c.ext) << c.path;
  }
}

TEST(PathTest, FileUriEncodesAndDecodesBack) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/p/song.ogg", "file:///home/p/song.ogg"},
      {"/home/p/my song#1.ogg", "file:///home/p/my%20song%231.ogg"},
      {"/a/100%/x?.wav", "file:///a/100%25/x%3F.wav"},
      {"/歌/a.ogg", "file:///%E6%AD%8C/a.ogg"},
  };
  // Each pair is checked in both directions. The percent sign must itself be encoded: left bare,
  // the "%/x" in "/a/100%/x?.wav" would read as a broken escape on the way back.
  for (const auto& [path, uri] : cases) {
    EXPECT_EQ(Path::ToFileUri(path), uri);
    EXPECT_EQ(Path::FromFileUri(uri), path);
  }
  // Relative paths are made absolute from the working folder.
  std::string rel = Path::ToFileUri("x y.ogg");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // working folder differs between machines, hence only the two ends of the URI are checked.
  EXPECT_EQ(rel.rfind("file:///", 0), 0u) << rel;
  EXPECT_NE(rel.find("/x%20y.ogg"), std::string::npos) << rel;
}

TEST(PathTest, FromFileUriRejectsWhatIsNotALocalFile) {
  // Besides other schemes and hosts, this refuses an escape cut short (%2), one that isn't
  // hexadecimal (%zz) and an encoded NUL (%00), which would end the path early in any C call.
  for (const char* bad : {"http://x/a.ogg", "file://otherhost/a.ogg", "file:///a%2", "file:///a%zz",
                          "file:///a%00b", "/plain/path", "file:"}) {
    EXPECT_FALSE(Path::FromFileUri(bad).has_value()) << bad;
  }
  EXPECT_EQ(Path::FromFileUri("file://localhost/a/b"), "/a/b");
}

TEST(PathTest, GlobPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Only * and ? are special here. Brackets match themselves, unlike in a shell, so "chart[v2]*"
  // finds "chart[v2].json". For "abcabd" against "*abd" the star must give up its first try: "ab"
  // matches at the start, "c" does not, and the star then has to take "abc".
  const Case cases[] = {
      {"Ruin.json", "*.json", true},
      {"Ruin.json.bak", "*.json", false},
      {"a.json", "?.json", true},
      {"ab.json", "?.json", false},
      {"chart[v2].json", "chart[v2]*", true},
      {"x", "*", true},
      {"", "*", true},
      {"abcabd", "*abd", true},
      {"abc", "a*c*", true},
      {"abc", "a*d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Directory::MatchesPattern(c.name, c.pattern), c.match)
        << c.name << " ~ " << c.pattern;
}

// Paths written in files may name only what their folder holds: "..",
// rooted paths and symbolic links that lead out are refused, whatever exists.
TEST(PathTest, InsideKeepsAPathInItsFolder) {
  qv::testing::TempDir dir;
  const std::string set = dir / "set";
  std::filesystem::create_directories(set + "/sub");
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_directories(dir / "set2");
  { std::ofstream(dir / "outside/secret.txt") << "x"; }
  { std::ofstream(set + "/song.ogg") << "x"; }
  // Three kinds of link: a file outside, a folder outside, and a file that stays within the set.
  // Only the last may be followed to a result.
  std::filesystem::create_symlink(dir / "outside/secret.txt", set + "/out.ogg");
  std::filesystem::create_symlink(dir / "outside", set + "/outdir");
  std::filesystem::create_symlink(set + "/song.ogg", set + "/sub/again.ogg");
  struct Case {
    const char* relative;
    const char* inside;  // null: refused
  };
  // Links are resolved before ".." is applied. "outdir/../set/song.ogg" goes to outside, up to the
  // temporary folder and back into set; dropping "outdir/.." as text would give set/set/song.ogg
  // instead. A path that doesn't exist yet is still accepted when it stays inside.
  const Case cases[] = {
      {"song.ogg", "/set/song.ogg"},
      {"sub/../song.ogg", "/set/song.ogg"},
      {"missing/later.ogg", "/set/missing/later.ogg"},
      {"sub/again.ogg", "/set/song.ogg"},  // a link that stays inside
      {"", "/set"},
      {"../outside/secret.txt", nullptr},
      {"sub/../../outside/secret.txt", nullptr},
      {"../set2/x.ogg", nullptr},  // a folder whose name starts the same
      {"/etc/passwd", nullptr},
      {"out.ogg", nullptr},
      {"outdir/secret.txt", nullptr},
      {"outdir/../set/song.ogg", "/set/song.ogg"},  // the link's parent holds the set
  };
  // Results come back with links resolved, so the expected prefix must be resolved as well;
  // otherwise the test would fail wherever the temporary folder is itself reached through a link.
  const std::string root = std::filesystem::weakly_canonical(dir.path()).string();
  for (const Case& c : cases) {
    const std::optional<std::string> got = Path::Inside(set, c.relative);
    if (c.inside) {
      EXPECT_EQ(got, root + c.inside) << c.relative;
    } else {
      EXPECT_EQ(got, std::nullopt) << c.relative;
    }
  }
}

}  // namespace
}  // namespace qv
