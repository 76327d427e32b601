#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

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

}  // namespace
}  // namespace qv
