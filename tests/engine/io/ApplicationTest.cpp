/*
 * Checks which folders the application uses, how a first start fills the data folder, and a few
 * plain facts and flags. The folders depend on environment variables and on the arguments to Init,
 * both of which are process-wide state, so the tests set what they rely on before asking for a
 * path. Temporary folders stand in for the player's home and the installed game.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/io/Application.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace qv {
namespace {

using qv::testing::TempDir;

TEST(ApplicationTest, FoldersFollowXdgWithoutAnOverride) {
  TempDir dir;
  ::setenv("HOME", (dir / "home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  // With neither XDG variable set, the paths fall back to the standard places under HOME.
  EXPECT_EQ(Application::persistentDataPath(), dir / "home/.local/share/quill-verse");
  EXPECT_EQ(Application::configPath(), dir / "home/.config/quill-verse");
  EXPECT_EQ(PlayerPrefs::path(), dir / "home/.config/quill-verse/prefs.json");

  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // The change shows without a restart or Init, so the variable is read again after the earlier
  // call.
  EXPECT_EQ(Application::persistentDataPath(), dir / "data/quill-verse");
  EXPECT_EQ(Application::streamingAssetsPath(), dir / "data/quill-verse/StreamingAssets");
  // The XDG rules require absolute paths, so the relative XDG_CONFIG_HOME is ignored and the
  // default under HOME applies.
  EXPECT_EQ(Application::configPath(), dir / "home/.config/quill-verse");
}

TEST(ApplicationTest, DataDirOverrideSeedsStreamingAssetsAndLeavesTheInstallAlone) {
  TempDir install, user;
  ASSERT_TRUE(Directory::CreateDirectory(install / "StreamingAssets/sets/one"));
  ASSERT_TRUE(File::WriteAllText(install / "StreamingAssets/sets/one/chart.json", "{}"));
  ASSERT_TRUE(File::WriteAllText(install / "StreamingAssets/hit.wav", "RIFF"));
  ::setenv("QV_ASSETS_DIR", install.path().c_str(), 1);
  ::setenv("HOME", (user / "must-not-be-used").c_str(), 1);

  std::string data = user / "run";
  // Init picks out --data-dir and accepts the other arguments. It also copies the installed
  // StreamingAssets, with subfolders, into the new data folder.
  ASSERT_TRUE(Application::Init({"quillverse", "--headless", "--data-dir", data, "--frames", "3"}));
  EXPECT_EQ(Application::dataPath(), install.path());
  EXPECT_EQ(Application::persistentDataPath(), data);
  EXPECT_EQ(Application::streamingAssetsPath(), data + "/StreamingAssets");
  EXPECT_EQ(File::ReadAllText(data + "/StreamingAssets/sets/one/chart.json"), "{}");
  EXPECT_EQ(File::ReadAllText(data + "/StreamingAssets/hit.wav"), "RIFF");
  EXPECT_EQ(PlayerPrefs::path(), data + "/prefs.json");
  Debug::Log("first start logged");
  auto log = File::ReadAllText(data + "/log.txt");
  ASSERT_TRUE(log.has_value()) << "the log goes to the data folder";
  EXPECT_NE(log->find("first start logged"), std::string::npos);

  // The player's copy is theirs: a second start does not overwrite it.
  ASSERT_TRUE(File::WriteAllText(data + "/StreamingAssets/sets/one/chart.json", "edited"));
  // The other spelling, with an equals sign, and without a program name in front.
  ASSERT_TRUE(Application::Init({"--data-dir=" + data}));
  EXPECT_EQ(File::ReadAllText(data + "/StreamingAssets/sets/one/chart.json"), "edited");

  // HOME pointed here, so the folder would exist if anything had fallen back to the default
  // locations.
  EXPECT_FALSE(Directory::Exists(user / "must-not-be-used"));
  // The recursive listing must still be the two files written above: neither copying nor logging
  // may add anything to the install.
  EXPECT_EQ(Directory::GetFiles(install.path(), "*", true),
            (std::vector<std::string>{install / "StreamingAssets/hit.wav",
                                      install / "StreamingAssets/sets/one/chart.json"}));
}

TEST(ApplicationTest, RelativeDataDirIsPinnedToWhereTheGameStarted) {
  TempDir dir, install;
  ::setenv("QV_ASSETS_DIR", install.path().c_str(), 1);
  // The relative path below is resolved against this folder.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(Application::Init({"--data-dir", "./runs/one"}));
  // The expected path goes through canonical because the working directory is reported with
  // symbolic links resolved, which the temporary path may contain. The leading ./ is gone too.
  EXPECT_EQ(Application::persistentDataPath(),
            std::filesystem::canonical(dir.path()).string() + "/runs/one");
  // Created even though this install has no StreamingAssets to copy.
  EXPECT_TRUE(Directory::Exists(dir / "runs/one/StreamingAssets"));
}

TEST(ApplicationTest, DataDirWithoutAFolderIsAnError) {
  // A missing value and an empty one both fail, instead of falling back to the default folder.
  EXPECT_FALSE(Application::Init({"--data-dir"}).ok);
  EXPECT_FALSE(Application::Init({"--data-dir="}).ok);
}

TEST(ApplicationTest, FactsAndQuit) {
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(Application::platform(), "Linux");
  EXPECT_FALSE(Application::isMobilePlatform());
  Application::SetTargetFrameRate(120);
  EXPECT_EQ(Application::targetFrameRate(), 120);
  EXPECT_FALSE(Application::IsQuitRequested());
  // Quit raises a flag and returns, leaving it to the caller's loop to stop.
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace qv
