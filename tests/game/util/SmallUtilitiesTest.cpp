/*
 * Checks a set of small helpers: guarded execution, iteration, flag splitting, deep cloning and
 * folder creation. The guarded call and the folder functions report failure through their return
 * value, while a clone delivers its result or its error through a future. The folder tests work in
 * a temporary directory and record log lines through a listener that is installed for the lifetime
 * of a local object.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "game/data/NeregolLevel.h"
#include "game/playback/Util.h"
#include "game/util/DeepCloneClass.h"
#include "game/util/FileC.h"
#include "game/util/Utils.h"
#include "tests/support/TempDir.h"

using QV::Utils::Utils;

namespace {

TEST(TryAndCatch, TellsWhetherTheWorkRanAndHandsOverItsError) {
  std::string caught;
  EXPECT_FALSE(Utils::TryAndCatch([] { throw std::out_of_range("no such level"); },
                                  [&](const std::exception& e) { caught = e.what(); }));
  EXPECT_EQ(caught, "no such level");
  // An int is not a std::exception, so the handler is given a substitute object in its place.
  EXPECT_FALSE(Utils::TryAndCatch([] { throw 7; }, [&](const std::exception&) { caught = "odd"; }));
  EXPECT_EQ(caught, "odd") << "a thrown non-exception still reaches the handler";
  EXPECT_FALSE(Utils::TryAndCatch([] { throw std::runtime_error("x"); })) << "no handler";
  bool ran = false;
  EXPECT_TRUE(Utils::TryAndCatch([&] { ran = true; }, [](const std::exception&) { FAIL(); }));
  EXPECT_TRUE(ran);
  // Empty work counts as having succeeded, and the handler stays untouched.
  EXPECT_TRUE(Utils::TryAndCatch({}, [](const std::exception&) { FAIL(); }));
}

TEST(ForEach, VisitsEveryElementInOrderWithOrWithoutItsIndex) {
  std::vector<std::string> songs = {"a", "b", "c"};
  std::string seen;
  Utils::ForEach<std::string>(songs, [&](std::string& s) { seen += s; });
  // The second parameter selects the indexed form, which starts counting at 0 and adds a0b1c2
  // after the abc of the first pass.
  Utils::ForEach<std::string>(songs, [&](std::string& s, int i) { seen += s + std::to_string(i); });
  EXPECT_EQ(seen, "abca0b1c2");
  // Calling an empty std::function would throw, so the helper has to skip it. Spelling out its
  // type picks the form without an index.
  Utils::ForEach<std::string>(songs, std::function<void(std::string&)>());  // nothing happens
}

TEST(GetUniqueFlags, GivesTheSetTiersLowestFirstAndNothingForNone) {
  using QV::Data::NeregolLevel;
  EXPECT_EQ(Util::GetUniqueFlags(NeregolLevel::Reality | NeregolLevel::Ruin),
            (std::vector<NeregolLevel>{NeregolLevel::Reality, NeregolLevel::Ruin}));
  EXPECT_TRUE(Util::GetUniqueFlags(static_cast<NeregolLevel>(0)).empty());
}

// Passes itself as the template argument so that the base can return a copy of the derived type.
// The copy constructor is written by hand because a unique_ptr member rules out the default one;
// it clones the next node, which clones its own next, until a null ends the chain.
struct Chart : QV::Utils::Tools::DeepCloneClass<Chart> {
  std::string name;
  std::vector<float> times;
  std::map<std::string, std::vector<int>> tracks;
  std::unique_ptr<Chart> next;
  Chart() = default;
  Chart(const Chart& o)
      : name(o.name),
        times(o.times),
        tracks(o.tracks),
        next(o.next ? std::make_unique<Chart>(*o.next) : nullptr) {
    // Gives the tests a copy that fails on demand.
    if (o.name == "unreadable") throw std::runtime_error("cannot copy");
  }
};

TEST(DeepClone, CopiesTheWholeGraphAndSharesNothing) {
  Chart chart;
  chart.name = "Inkfall";
  chart.times = {1, 2};
  chart.tracks["0"] = {4, 5};
  chart.next = std::make_unique<Chart>();
  chart.next->name = "Ruin";
  // Taking the result waits for the copy to finish, so the changes made to the original below
  // cannot race with it.
  std::unique_ptr<Chart> copy = chart.DeepClone().get();
  ASSERT_TRUE(copy && copy->next);
  chart.times.push_back(3);
  chart.tracks["0"].clear();
  chart.next->name = "changed";
  EXPECT_EQ(copy->name, "Inkfall");
  EXPECT_EQ(copy->times, (std::vector<float>{1, 2}));
  EXPECT_EQ(copy->tracks["0"], (std::vector<int>{4, 5}));
  EXPECT_EQ(copy->next->name, "Ruin");
  EXPECT_NE(copy->next.get(), chart.next.get());
}

TEST(DeepClone, AnErrorReachesWhoeverWaitsForTheCopy) {
  Chart chart;
  chart.name = "unreadable";
  // Declared outside the assertion because the macro runs its statement in an inner block. The
  // call itself must not throw; the error is kept in the future until get() rethrows it.
  std::future<std::unique_ptr<Chart>> result;
  ASSERT_NO_THROW(result = chart.DeepClone());
  EXPECT_THROW(result.get(), std::runtime_error);
}

// Collects log messages as long as it lives. The listener is a plain function pointer without
// captures, so the object travels as the untyped argument, and the destructor removes the listener
// before that pointer goes stale.
struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    qv::Debug::SetQuiet(true);
    qv::Debug::SetListener([](qv::LogType, std::string_view m,
                              void* self) { static_cast<LogLines*>(self)->lines.emplace_back(m); },
                           this);
  }
  ~LogLines() { qv::Debug::SetListener(nullptr); }
};

TEST(FileC, TheFileFormMakesTheFoldersOfAFileAndSaysWhatItFound) {
  qv::testing::TempDir dir;
  LogLines log;
  const std::string file = dir / "Main/deep/Movement.json";
  ASSERT_TRUE(FileModule::FileC::TryCreateDirectroryOfFile(file));
  EXPECT_TRUE(qv::Directory::Exists(dir / "Main/deep"));
  EXPECT_FALSE(qv::Directory::Exists(file)) << "the file's own name is no folder";
  // The second call finds the folder in place and still succeeds; the difference shows only in the
  // log, where each call writes two lines.
  ASSERT_TRUE(FileModule::FileC::TryCreateDirectroryOfFile(file));
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "CreateDirectrory " + file + "[folder_path],",
                           "No Exists " + (dir / "Main/deep") + "[dir_name],",
                           "CreateDirectrory " + file + "[folder_path],",
                           "Exists " + (dir / "Main/deep") + "[dir_name],",
                       }));
  EXPECT_TRUE(FileModule::FileC::TryCreateDirectroryOfFile(""));
}

TEST(FileC, TheBaseFormMakesThePathItselfAndFailsLoudly) {
  qv::testing::TempDir dir;
  LogLines log;
  // Unlike the form above, this one treats the last part of the path as a folder too, so Saves
  // itself is created.
  ASSERT_TRUE(Base::FileC::TryCreateDirectroryOfFile(dir / "Main/Saves"));
  EXPECT_TRUE(qv::Directory::Exists(dir / "Main/Saves"));
  // An ordinary file now occupies the name, so no folder can be made beneath it.
  ASSERT_TRUE(qv::File::WriteAllText(dir / "plain", "x"));
  EXPECT_FALSE(Base::FileC::TryCreateDirectroryOfFile(dir / "plain/inside"))
      << "a folder that cannot be made is an error the caller sees";
}

}  // namespace
