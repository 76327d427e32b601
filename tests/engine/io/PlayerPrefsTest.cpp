/*
 * Checks a preference store that is shared by the whole process and backed by one JSON file. Each
 * test points the store at a file in its own temporary folder with SetPath before using it, since
 * the store outlives the test. Child processes stand in for earlier runs and for runs killed in
 * the middle of a write, and the parent then reads what they left on disk. Other tests look at the
 * file directly, to see what the getters would hide.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <nlohmann/json.hpp>

#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

using qv::testing::TempDir;

// Runs fn in a child process, so "after a restart" really is another process.
int InChild(const std::function<void()>& fn) {
  // The child must leave through _exit: returning would let it carry on with the rest of the test
  // as a second copy, and its TempDir destructor would delete the folder the parent still needs.
  pid_t pid = ::fork();
  if (pid == 0) {
    fn();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, so a crash can't pass for exit code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlayerPrefsTest, ValuesSurviveARestart) {
  TempDir dir;
  std::string file = dir / "config/quill-verse/prefs.json";  // folders made on first write
  // A failed assertion in the child would not reach the parent's results, so each failed step
  // becomes exit code 1, which the parent compares with 0.
  ASSERT_EQ(InChild([&] {
              PlayerPrefs::SetPath(file);
              if (!PlayerPrefs::SetString("name", "Player \"one\" \xE6\xAD\x8C")) ::_exit(1);
              if (!PlayerPrefs::SetInt("offset", -42)) ::_exit(1);
              if (!PlayerPrefs::SetInt("max", INT32_MAX)) ::_exit(1);
              if (!PlayerPrefs::SetInt("gone", 1) || !PlayerPrefs::DeleteKey("gone")) ::_exit(1);
            }),
            0);
  // This process never set these values, so they can only have come from the file.
  PlayerPrefs::SetPath(file);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Player \"one\" \xE6\xAD\x8C");
  EXPECT_EQ(PlayerPrefs::GetInt("offset"), -42);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_TRUE(PlayerPrefs::HasKey("offset"));
}

TEST(PlayerPrefsTest, DefaultsForMissingOrMistypedKeys) {
  TempDir dir;
  ASSERT_TRUE(File::WriteAllText(
      dir / "prefs.json", R"({"s":"text","i":7,"f":1.5,"big":99999999999,"b":true,"keep":[1,2]})"));
  PlayerPrefs::SetPath(dir / "prefs.json");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
  // A fraction counts as the wrong type: 1.5 gives the default 5 and is not cut to 1.
  EXPECT_EQ(PlayerPrefs::GetInt("f", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("big", 5), 5) << "out of int range must not wrap";
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);

  // Values this build does not read are written back untouched.
  ASSERT_TRUE(PlayerPrefs::SetInt("i", 8));
  // Parsed straight from the file, because the store has no getter for the list and answers with a
  // default for the fraction.
  auto saved = nlohmann::json::parse(*File::ReadAllText(dir / "prefs.json"));
  EXPECT_EQ(saved["keep"], nlohmann::json::parse("[1,2]"));
  EXPECT_EQ(saved["f"], 1.5);
  EXPECT_EQ(saved["i"], 8);
}

TEST(PlayerPrefsTest, BrokenFileIsKeptAsideAndDefaultsUsed) {
  // An object cut short, valid JSON that is not an object, an empty file and binary data. All four
  // must be treated as broken, so parsing without an error is not enough.
  const char* broken[] = {"{\"volume\": 8", "[1,2,3]", "", "\x89PNG garbage"};
  for (const char* text : broken) {
    // A new folder for each text, so the count of kept files below starts from zero.
    TempDir dir;
    std::string file = dir / "prefs.json";
    ASSERT_TRUE(File::WriteAllText(file, text));
    PlayerPrefs::SetPath(file);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 10), 10) << text;

    auto aside = Directory::GetFiles(dir.path(), "prefs.json.bad-*");
    ASSERT_EQ(aside.size(), 1u) << text;
    EXPECT_EQ(File::ReadAllText(aside[0]), text) << "the broken file must be kept byte for byte";

    // Writing afterwards makes a good file and leaves the kept one alone.
    ASSERT_TRUE(PlayerPrefs::SetInt("volume", 3));
    // Reload makes the value come from the file; without it the copy in memory could answer.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);
    EXPECT_EQ(File::ReadAllText(aside[0]), text);
  }
}

TEST(PlayerPrefsTest, UnwritableFileIsAnErrorAndTheValueStaysForThisRun) {
  TempDir dir;
  // A folder in the way makes the write fail for root too, which removing permissions would not.
  ASSERT_TRUE(Directory::CreateDirectory(dir / "prefs.json"));  // a folder where the file should be
  PlayerPrefs::SetPath(dir / "prefs.json");
  auto r = PlayerPrefs::SetInt("speed", 9);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  // The failed save does not undo the change in memory, so a caller has to look at the result to
  // learn that the value will not last.
  EXPECT_EQ(PlayerPrefs::GetInt("speed"), 9);
  EXPECT_TRUE(Directory::Exists(dir / "prefs.json")) << "nothing of the player's is removed";
}

TEST(PlayerPrefsTest, KillDuringWritesLeavesAReadableFile) {
  TempDir dir;
  std::string file = dir / "prefs.json";
  PlayerPrefs::SetPath(file);
  // A large value makes each write long, so kills land inside writes.
  const std::string filler(1024 * 1024, 'q');
  ASSERT_TRUE(PlayerPrefs::SetString("filler", filler));
  ASSERT_TRUE(PlayerPrefs::SetInt("counter", 0));

  int last = 0;
  // Several kills at different moments; one lucky timing proves little.
  for (int round = 0; round < 12; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      // The fork copies the parent's store, where counter is still 0 in each round. Reloading
      // starts the child from what the earlier rounds left in the file.
      PlayerPrefs::Reload();
      for (int i = last + 1;; ++i) {
        PlayerPrefs::SetInt("counter", i);
        // The byte is sent only after SetInt has returned, so each byte the parent reads stands
        // for one finished write.
        char done = 1;
        (void)!::write(pipeFds[1], &done, 1);
      }
    }
    ::close(pipeFds[1]);
    // Let the child finish one write, then kill it at a different moment
    // of a later one each round.
    char done = 0;
    // Blocks until the child has finished its first write. From here on the file must hold at
    // least last + 1, whenever the kill comes.
    ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
    ::usleep(static_cast<useconds_t>(round * 2500));
    ::kill(pid, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child's loop has no end, so anything but death by signal means that it failed by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto text = File::ReadAllText(file);
    ASSERT_TRUE(text.has_value()) << "round " << round;
    // With exceptions turned off, bad JSON comes back as a discarded value, which lets the failure
    // name the round.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "half-written preferences after a kill in round " << round;
    ASSERT_EQ(j.value("filler", std::string()), filler);
    // If last is 5, the child's first write is 6, so 6 or more must be found; 5 would mean that an
    // acknowledged write was lost. The -1 for a missing key fails the same check.
    int counter = j.value("counter", -1);
    ASSERT_GT(counter, last) << "a finished write was lost";
    last = counter;
  }

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("counter", -2), last);
  // No load along the way took the file for a broken one and set it aside.
  EXPECT_TRUE(Directory::GetFiles(dir.path(), "prefs.json.bad-*").empty());
}

}  // namespace
}  // namespace qv
