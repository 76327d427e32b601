#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = QV_ASSETS_DIR;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Relative path -> bytes of every file below root.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).generic_string()] = ReadBytes(e.path());
  return files;
}

class TempDir {
public:
  explicit TempDir(const std::string& tag)
      : path_(fs::temp_directory_path() / ("qv_tools_" + tag + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

struct Generator {
  const char* name;
  const char* program;
  const char*
      options;  // the songs are checked by their events here; ./qv assets --check renders them
};

class ToolsGenerator : public ::testing::TestWithParam<Generator> {};

// Two runs into fresh folders give the same bytes, and those bytes are what
// the repository ships: a change to a generator without regenerating (or a
// clock or unseeded random number sneaking in) fails here.
TEST_P(ToolsGenerator, IsDeterministicAndMatchesTheCommittedFiles) {
  TempDir first(std::string(GetParam().name) + "_a"), second(std::string(GetParam().name) + "_b");
  // The two runs go side by side: the picture generator takes half a minute.
  auto run = [&](const fs::path& out) {
    return std::async(std::launch::async,
                      [cmd = Quote(GetParam().program) + " " + GetParam().options + " " +
                             Quote(out) + " >/dev/null"] { return Shell(cmd); });
  };
  auto a = run(first.path()), b = run(second.path());
  ASSERT_EQ(a.get(), 0);
  ASSERT_EQ(b.get(), 0);
  const auto treeA = Tree(first.path()), treeB = Tree(second.path());
  ASSERT_FALSE(treeA.empty());
  EXPECT_EQ(treeA.size(), treeB.size());
  for (const auto& [path, bytes] : treeA) {
    auto other = treeB.find(path);
    ASSERT_NE(other, treeB.end()) << path << " missing from the second run";
    EXPECT_TRUE(other->second == bytes) << path << " differs between two runs";
    const fs::path committed = kAssets / path;
    ASSERT_TRUE(fs::exists(committed)) << path << " is generated but not committed under assets/";
    EXPECT_TRUE(ReadBytes(committed) == bytes)
        << path << " differs from the committed file; rerun the generator";
    EXPECT_FALSE(path.ends_with(".tmp")) << "temporary file left behind: " << path;
  }
}

INSTANTIATE_TEST_SUITE_P(All, ToolsGenerator,
                         ::testing::Values(Generator{"sprites", QV_MAKE_SPRITES, ""},
                                           Generator{"sounds", QV_MAKE_SOUNDS, "--events-only"},
                                           Generator{"charts", QV_MAKE_CHARTS, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing under assets/ is stale: every committed file comes from a generator
// (apart from the hand-written notes and shader programs), so removing a
// level removes its files.
TEST(ToolsGenerator, EveryCommittedAssetIsProduced) {
  TempDir out("all");
  for (const char* program : {QV_MAKE_SPRITES, QV_MAKE_CHARTS})
    ASSERT_EQ(Shell(Quote(program) + " " + Quote(out.path()) + " >/dev/null"), 0) << program;
  auto produced = Tree(out.path());
  // The rendered songs are listed rather than rendered (that takes the sound font and a while).
  const fs::path listed = out.path() / "sounds.txt";
  ASSERT_EQ(Shell(Quote(QV_MAKE_SOUNDS) + " --list " + Quote(out.path()) + " >" + Quote(listed)),
            0);
  std::istringstream lines(ReadBytes(listed));
  produced.erase("sounds.txt");
  for (std::string line; std::getline(lines, line);) produced[line] = "";
  for (const auto& [path, bytes] : Tree(kAssets)) {
    if (fs::path(path).filename() == "README.md" || fs::path(path).extension() == ".frag") continue;
    EXPECT_TRUE(produced.count(path)) << path << " is committed but no generator writes it";
  }
}

// Bad command lines are refused with the usage status, never run with a
// guessed folder; a folder that cannot be created is an error, not success.
TEST(ToolsGenerator, RefusesBadArguments) {
  TempDir out("args");
  const fs::path blocker = out.path() / "file";
  std::ofstream(blocker) << "x";
  struct Case {
    std::string command;
    int status;
  };
  const std::string charts = Quote(QV_MAKE_CHARTS);
  const Case cases[] = {
      {Quote(QV_MAKE_SPRITES), 2},
      {Quote(QV_MAKE_SOUNDS) + " --bogus " + Quote(out.path()), 2},
      {charts, 2},
      {charts + " --bench 0 " + Quote(out.path()), 2},
      {charts + " --bench 12x " + Quote(out.path()), 2},
      {charts + " --bench 10 --tracks -1 " + Quote(out.path()), 2},
      {charts + " --catalogue " + Quote(out.path() / "nowhere") + " " + Quote(out.path()), 1},
      {charts + " " + Quote(blocker / "inside"), 1},
  };
  for (const Case& c : cases) {
    const int raw = Shell(c.command + " >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(raw)) << c.command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.command;
  }
}

// Catalogue names become folders of the output; one that climbs out of it
// or is absolute is refused before anything is written.
TEST(ToolsGenerator, RefusesCatalogueNamesThatLeaveTheOutputFolder) {
  struct Case {
    const char* member;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"songName", "Paper Lantern", true},
      {"songName", "../escape", false},
      {"songName", "..", false},
      {"songName", "a/b", false},
      {"chapterID", "..", false},
      {"chapterID", "/tmp", false},
      {"MusicClip", "Music/../../escape", false},
      {"MusicClip", "/abs/escape", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value);
    TempDir dir(std::string("cat_") + c.member);
    fs::create_directories(dir.path() / "cat/chapters");
    std::ofstream(dir.path() / "cat/index.json")
        << R"({"chapters": ["chapters/c.json"], "characters": []})";
    std::ostringstream level;
    level
        << R"({"identifier": "C", "levels": [{"pathFather": "C", "songID": "x", "levelDiffs": ["Reality"], )"
        << R"("songName": "S", "MusicClip": "Music/Chapter1/PaperLantern", ")" << c.member
        << R"(": ")" << c.value << R"("}]})";
    std::ofstream(dir.path() / "cat/chapters/c.json") << level.str();
    const fs::path out = dir.path() / "out" / "inner";
    const int raw = Shell(Quote(QV_MAKE_CHARTS) + " --catalogue " + Quote(dir.path() / "cat") +
                          " " + Quote(out) + " >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.accepted ? 0 : 1);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "escape"));
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
    if (!c.accepted) {
      EXPECT_FALSE(fs::exists(out / "Resources")) << "nothing is written for a refused catalogue";
    }
  }
}

}  // namespace
