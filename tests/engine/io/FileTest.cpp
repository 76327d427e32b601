#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

using qv::testing::TempDir;

TEST(FileTest, WriteThenReadKeepsEveryByte) {
  TempDir dir;
  std::string text("line one\nnul\0inside\n\xE6\xAD\x8C", 24);
  ASSERT_TRUE(File::WriteAllText(dir / "a.txt", text));
  EXPECT_EQ(File::ReadAllText(dir / "a.txt"), text);
  ASSERT_TRUE(File::WriteAllText(dir / "a.txt", "short"));
  EXPECT_EQ(File::ReadAllText(dir / "a.txt"), "short");
  ASSERT_TRUE(File::WriteAllText(dir / "empty.txt", ""));
  EXPECT_EQ(File::ReadAllText(dir / "empty.txt"), "");
}

TEST(FileTest, WriteLeavesNoTemporaryFilesBehind) {
  TempDir dir;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(File::WriteAllText(dir / "prefs.json", std::to_string(i)));
  EXPECT_EQ(Directory::GetFiles(dir.path()), std::vector<std::string>{dir / "prefs.json"});
}

// A writer killed between creating its temporary and renaming it leaves the
// temporary behind; the next write of the same target clears it away, but
// never a live writer's, nor another file's.
TEST(FileTest, NextWriteRemovesTheTemporariesOfDeadWriters) {
  TempDir dir;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // now a pid nobody holds
  const std::string dead = std::to_string(child);
  const std::string live = std::to_string(::getppid());
  const std::vector<std::string> stale = {"chart.json.tmp-" + dead + "-0",
                                          "chart.json.tmp-" + dead + "-17"};
  const std::vector<std::string> kept = {"chart.json.tmp-" + live + "-3",  // a live writer's
                                         "other.json.tmp-" + dead + "-0",  // another target's
                                         "chart.json.tmp-x-0", "chart.json.bad-1"};
  for (const auto& name : stale) ASSERT_TRUE(File::WriteAllText(dir / name, "half"));
  for (const auto& name : kept) ASSERT_TRUE(File::WriteAllText(dir / name, "keep"));
  ASSERT_TRUE(File::WriteAllText(dir / "chart.json", "whole"));
  for (const auto& name : stale) EXPECT_FALSE(File::Exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(File::Exists(dir / name)) << name;
  EXPECT_EQ(File::ReadAllText(dir / "chart.json"), "whole");
}

TEST(FileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  TempDir dir;
  auto missing = File::WriteAllText(dir / "no/such/folder/a.txt", "x");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("no/such/folder"), std::string::npos) << missing.error;

  ASSERT_TRUE(File::WriteAllText(dir / "keep.txt", "old"));
  if (::geteuid() != 0) {  // root writes anywhere, so this half only means something for a user
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    EXPECT_FALSE(File::WriteAllText(dir / "keep.txt", "new").ok);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(File::ReadAllText(dir / "keep.txt"), "old");
  }
  // A folder in the way of the file is a failure too, whoever runs the test.
  ASSERT_TRUE(Directory::CreateDirectory(dir / "taken"));
  EXPECT_FALSE(File::WriteAllText(dir / "taken", "x").ok);
  EXPECT_TRUE(Directory::Exists(dir / "taken"));
}

TEST(FileTest, WriteThatFailsHalfwayKeepsThePreviousContents) {
  TempDir dir;
  std::string file = dir / "records.json";
  const std::string old = "{\"best\": 1000000}";
  ASSERT_TRUE(File::WriteAllText(file, old));

  // A file-size limit makes the disk "fill up" partway through the new text.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    IoResult r = File::WriteAllText(file, std::string(64 * 1024, 'x'));
    ::_exit(r.ok ? 1 : (r.error.empty() ? 2 : 0));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: failure reported as success, 2: no reason given";
  EXPECT_EQ(File::ReadAllText(file), old);
  EXPECT_EQ(Directory::GetFiles(dir.path()), std::vector<std::string>{file})
      << "temporary file left behind";
}

TEST(FileTest, ReadAndExistsOnWhatIsNotAFile) {
  TempDir dir;
  EXPECT_FALSE(File::ReadAllText(dir / "missing.txt").has_value());
  EXPECT_FALSE(File::ReadAllText(dir.path()).has_value());
  EXPECT_FALSE(File::Exists(dir / "missing.txt"));
  EXPECT_FALSE(File::Exists(dir.path()));
  EXPECT_FALSE(File::Exists(""));
  EXPECT_TRUE(Directory::Exists(dir.path()));
}

TEST(FileTest, CreateDirectoryMakesParentsAndGetFilesFilters) {
  TempDir dir;
  std::string deep = dir / "a/b/c";
  ASSERT_TRUE(Directory::CreateDirectory(deep));
  EXPECT_TRUE(Directory::Exists(deep));
  EXPECT_TRUE(Directory::CreateDirectory(deep)) << "existing folder is success";

  for (const char* name : {"b.json", "a.json", "c.txt", "d.json.bak"})
    ASSERT_TRUE(File::WriteAllText(dir / name, name));
  ASSERT_TRUE(File::WriteAllText(deep + "/e.json", "e"));
  ASSERT_TRUE(Directory::CreateDirectory(dir / "folder.json"));  // folders never count as files

  EXPECT_EQ(Directory::GetFiles(dir.path(), "*.json"),
            (std::vector<std::string>{dir / "a.json", dir / "b.json"}));
  EXPECT_EQ(Directory::GetFiles(dir.path(), "*.json", true),
            (std::vector<std::string>{dir / "a.json", deep + "/e.json", dir / "b.json"}));
  EXPECT_EQ(Directory::GetFiles(dir.path(), "?.txt"), std::vector<std::string>{dir / "c.txt"});
  EXPECT_TRUE(Directory::GetFiles(dir / "missing").empty());
  EXPECT_EQ(Directory::GetDirectories(dir.path()),
            (std::vector<std::string>{dir / "a", dir / "folder.json"}));
}

// The log keeps the last few runs and no more: a run that logs in a loop
// stops at its share, and the next start drops all but the newest part.
TEST(FileTest, LogFileStaysWithinItsCap) {
  TempDir dir;
  const std::string log = dir / "log.txt";
  const std::string line(99, 'x');  // 100 bytes with its newline
  Debug::SetQuiet(true);
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(Debug::SetLogFile(log));
    Debug::Log("run " + std::to_string(run) + " starts");
    for (int i = 0; i < 30000; ++i) Debug::Log(line);  // 3 MB asked for
    Debug::CloseLogFile();
    const auto size = std::filesystem::file_size(log);
    EXPECT_LE(size, static_cast<uintmax_t>(Debug::kLogKeptBytes + Debug::kLogRunBytes + 200));
  }
  Debug::SetQuiet(false);
  const std::string text = File::ReadAllText(log).value_or("");
  EXPECT_NE(text.find("run 2 starts"), std::string::npos);
  EXPECT_EQ(text.find("run 0 starts"), std::string::npos);
  EXPECT_NE(text.find("its later lines are left out"), std::string::npos);
  EXPECT_EQ(text.rfind('\n'), text.size() - 1);               // whole lines only
  const std::string first = text.substr(0, text.find('\n'));  // trimmed at a line's start
  EXPECT_TRUE(first == line || first.rfind("run ", 0) == 0 || first.rfind("[log]", 0) == 0)
      << first.substr(0, 120);
}

}  // namespace
}  // namespace qv
