/*
 * Pins down how an UnderlyingObject runs the executors it holds in two lists: Executor each frame
 * after the UpdateObject hook, and FixedExecutor each fixed step after fixedUpdate. An entry pairs
 * a method of an object with a shared Carrier, whose state decides whether the entry is called,
 * skipped or removed. Probe logs its hooks and executors as strings; the tests run frames through
 * a headless loop, then compare that log and what is left in the lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "game/playback/UnderlyingObject.h"

using Base::Carrier;
using Base::CarrierExecutor;
using Base::State;
using Base::UnderlyingObject;

namespace {

// Executors that leave a trace of every call, so a test sees what ran, with
// which carrier, in which pass.
class Probe : public UnderlyingObject {
public:
  std::vector<std::string> log;
  std::shared_ptr<Carrier> destroyOn;  // EqualTwice sets this carrier's state to Destroy
  // Calls are counted from 0, so -1 matches none and Thrower does not throw unless a test asks for
  // it.
  int throwOnCall = -1;
  int calls = 0;

  void UpdateObject() override { log.push_back("hook"); }
  bool logFixedHook = false;  // fixed steps come every 0.02 s, beside the frames
  void fixedUpdate() override {
    if (logFixedHook) log.push_back("fixedHook");
  }

  void Once(Carrier& c) {
    log.push_back("once");
    c.state = State::Destroy;
  }
  // Rank counts the calls made with this carrier, and the logged text tells which of the two
  // passes made them.
  void Tick(Carrier& c) {
    log.push_back(qv::Time::inFixedTimeStep() ? "tick@fixed" : "tick");
    ++c.Rank;
  }
  // Grows the list while the pass is walking it, and in the same call asks for its own removal.
  void Spawner(Carrier& c) {
    log.push_back("spawner");
    Add(this, &Probe::Spawned);
    c.state = State::Destroy;
  }
  void Spawned(Carrier&) { log.push_back("spawned"); }
  // Two entries can share this method, so the log names the carrier, the only thing that tells
  // them apart.
  void EqualTwice(Carrier& c) {
    log.push_back(c.BaseName);
    if (destroyOn.get() == &c) c.state = State::Destroy;
  }
  void Thrower(Carrier&) {
    log.push_back("thrower");
    // The count goes up even when it throws, so only one call fails and the later ones go through.
    if (calls++ == throwOnCall) throw std::runtime_error("broken executor");
  }
  void After(Carrier&) { log.push_back("after"); }
};

class ExecutorTest : public ::testing::Test {
protected:
  void SetUp() override { probe = qv::GameObject::Create("probe")->AddComponent<Probe>(); }
  void TearDown() override { qv::Engine::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }
  // Empties the log as it hands it over, so the next check sees only what ran since.
  std::vector<std::string> Take() { return std::exchange(probe->log, {}); }

  qv::HeadlessRunLoop loop{1.0 / 60.0};
  Probe* probe = nullptr;
};

// The state is looked at right after the call, so an executor that marks its carrier Destroy is
// gone within the same pass.
TEST_F(ExecutorTest, DestroyOnFirstCallRunsExactlyOnceAndLeavesBeforeTheNextFrame) {
  probe->Add(probe, &Probe::Once);
  probe->Add(probe, &Probe::After);
  Frames(1);
  // The entry behind the removed one still gets its turn in the same pass.
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "once", "after"}));
  EXPECT_EQ(probe->Executor.size(), 1u);
  Frames(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "after", "hook", "after"}));
}

TEST_F(ExecutorTest, EndedEntryIsSkippedKeepsItsPlaceAndRunsAgainOnceActive) {
  auto carrier = std::make_shared<Carrier>();
  probe->Add(probe, &Probe::Tick, carrier);
  probe->Add(probe, &Probe::After);
  Frames(2);
  EXPECT_EQ(carrier->Rank, 2);

  // Another object pauses it, as a note's Deactivate event does.
  carrier->state = State::Ended;
  // Drops the two active frames from the log so that the next check covers the paused ones alone.
  Take();
  Frames(3);
  EXPECT_EQ(carrier->Rank, 2);
  ASSERT_EQ(probe->Executor.size(), 2u);
  // A skipped entry is not taken out and put back, so it still runs ahead of After when it
  // resumes.
  EXPECT_EQ(probe->Executor[0].carrier, carrier);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "after", "hook", "after", "hook", "after"}));

  carrier->state = State::Active;
  Frames(1);
  EXPECT_EQ(carrier->Rank, 3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "tick", "after"}));

  // Preparation waits the same way.
  carrier->state = State::Preparation;
  Frames(1);
  EXPECT_EQ(carrier->Rank, 3);
}

// The pass goes on to the list's present end, not to a length taken at its start. A chain of
// executors that add one another therefore runs within one frame.
TEST_F(ExecutorTest, EntryAddedDuringAPassRunsInThatSamePassAfterTheOthers) {
  probe->Add(probe, &Probe::Spawner);
  probe->Add(probe, &Probe::After);
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "spawner", "after", "spawned"}));
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "after", "spawned"}));
}

// Removal looks for the first entry with an equal executor, not for the entry that was just
// called. When second asks to be destroyed, the search stops at first and takes that out instead.
TEST_F(ExecutorTest, DestroyOnTheLaterOfTwoEqualExecutorsRemovesTheEarlierEntryFirst) {
  auto first = std::make_shared<Carrier>();
  first->BaseName = "first";
  auto second = std::make_shared<Carrier>();
  second->BaseName = "second";
  probe->destroyOn = second;
  // Made separately: equal because they call the same method of the same object.
  probe->Add(CarrierExecutor(probe, &Probe::EqualTwice), first);
  probe->Add(CarrierExecutor(probe, &Probe::EqualTwice), second);

  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "first", "second"}));
  // The earlier entry went; the later one stayed, still marked Destroy.
  ASSERT_EQ(probe->Executor.size(), 1u);
  EXPECT_EQ(probe->Executor[0].carrier, second);

  Frames(1);
  // An entry already marked Destroy when its turn comes is removed without being called, so second
  // leaves no trace in the log.
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook"}));
  EXPECT_TRUE(probe->Executor.empty());
}

TEST_F(ExecutorTest, AddFMovesAnExecutorFromEveryFrameToEveryFixedStep) {
  auto carrier = std::make_shared<Carrier>();
  probe->Add(probe, &Probe::Tick, carrier);
  probe->Add(probe, &Probe::After);
  Frames(1);
  EXPECT_EQ(carrier->Rank, 1);

  probe->logFixedHook = true;
  // This executor is made anew, yet it equals the one in the frame list, which is how AddF finds
  // the entry to take out there. Passing the same carrier keeps its Rank counting on.
  probe->AddF(CarrierExecutor(probe, &Probe::Tick), carrier);
  ASSERT_EQ(probe->Executor.size(), 1u);
  ASSERT_EQ(probe->FixedExecutor.size(), 1u);
  Take();
  const int rankBefore = carrier->Rank;
  Frames(60);  // one second: 50 fixed steps of 0.02 s
  int fixedTicks = 0, frameTicks = 0, fixedHooks = 0;
  for (const std::string& s : Take()) {
    fixedTicks += s == "tick@fixed";
    frameTicks += s == "tick";
    fixedHooks += s == "fixedHook";
  }
  EXPECT_EQ(frameTicks, 0);
  // Compared with the hook, which runs once a fixed step, because rounding in the clock can make
  // the second hold one step more or less than 50.
  EXPECT_EQ(fixedTicks, fixedHooks);
  EXPECT_NEAR(fixedTicks, 50, 1);
  EXPECT_EQ(carrier->Rank - rankBefore, fixedTicks);
}

// AddF clears an equal executor from the frame list but not from the fixed one, so a second call
// adds a second entry.
TEST_F(ExecutorTest, AddFTwiceRunsTwicePerFixedStepAndRemoveFTakesOneOut) {
  probe->logFixedHook = true;
  probe->AddF(probe, &Probe::Tick);
  probe->AddF(probe, &Probe::Tick);
  Frames(2);  // 1/30 s: one fixed step
  // The first frame reaches 0.0167 s, short of a step of 0.02. The second reaches 0.0333 s, and
  // its fixed step runs before its frame hook.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"hook", "fixedHook", "tick@fixed", "tick@fixed", "hook"}));
  probe->RemoveF(CarrierExecutor(probe, &Probe::Tick));
  ASSERT_EQ(probe->FixedExecutor.size(), 1u);
  probe->RemoveF(std::size_t{0});
  EXPECT_TRUE(probe->FixedExecutor.empty());
}

namespace {
// No fixed-step hook of its own: with its fixed list empty it has nothing to do there.
class Quiet : public UnderlyingObject {
public:
  int onceCalls = 0;
  void Once(Carrier& c) {
    ++onceCalls;
    c.state = State::Destroy;
  }
  bool restingFromFixedSteps() const { return restingFrom(FramePass::Fixed); }
};
}  // namespace

// An object with an empty fixed list and no hook of its own is left out of the fixed steps.
TEST_F(ExecutorTest, AnObjectWithNoFixedWorkRestsFromFixedStepsUntilAddFGivesItSome) {
  Quiet* quiet = qv::GameObject::Create("quiet")->AddComponent<Quiet>();
  quiet->AddF(quiet, &Quiet::Once);
  // One step runs Once and empties the list; a further one has to find it empty before the object
  // rests.
  Frames(3);  // 1/20 s: at least two fixed steps
  EXPECT_EQ(quiet->onceCalls, 1);
  EXPECT_TRUE(quiet->FixedExecutor.empty());
  EXPECT_TRUE(quiet->restingFromFixedSteps());
  quiet->AddF(quiet, &Quiet::Once);
  // AddF ends the rest at once, with no frame in between.
  EXPECT_FALSE(quiet->restingFromFixedSteps());
  Frames(3);
  EXPECT_EQ(quiet->onceCalls, 2) << "work added while resting runs at the next fixed step";

  // A hook of its own keeps an object in the fixed steps with its list empty.
  probe->logFixedHook = true;
  Frames(3);
  int fixedHooks = 0;
  for (const std::string& s : Take()) fixedHooks += s == "fixedHook";
  // The probe spent the earlier frames with an empty fixed list too and still gets its steps.
  EXPECT_GE(fixedHooks, 2);
}

// The remove forms, each on the list [Tick/a, After/b, Tick/c, After/b].
TEST_F(ExecutorTest, RemoveFormsTakeOutTheRightEntry) {
  auto a = std::make_shared<Carrier>();
  auto b = std::make_shared<Carrier>();
  auto c = std::make_shared<Carrier>();
  const CarrierExecutor tick(probe, &Probe::Tick);
  const CarrierExecutor after(probe, &Probe::After);
  struct Case {
    const char* what;
    std::function<void(Probe&)> remove;
    std::vector<Carrier*> left;
  };
  // After/b stands at positions 1 and 3, so Remove() leaving a, c, b shows that it takes the last
  // pair and removes the first entry matching it. Executor and carrier must both match when both
  // are given, so After with a removes nothing.
  const std::vector<Case> cases = {
      {"by executor: the first equal one",
       [&](Probe& p) { p.Remove(tick); },
       {b.get(), c.get(), b.get()}},
      {"by executor and carrier",
       [&](Probe& p) { p.Remove(tick, c); },
       {a.get(), b.get(), b.get()}},
      {"by executor and a carrier it is not with",
       [&](Probe& p) { p.Remove(after, a); },
       {a.get(), b.get(), c.get(), b.get()}},
      {"by position", [&](Probe& p) { p.Remove(std::size_t{2}); }, {a.get(), b.get(), b.get()}},
      {"the last pair, which was also added earlier",
       [&](Probe& p) { p.Remove(); },
       {a.get(), c.get(), b.get()}},
      {"an executor not in the list",
       [&](Probe& p) { p.Remove(CarrierExecutor(&p, &Probe::Once)); },
       {a.get(), b.get(), c.get(), b.get()}},
      {"a position past the end is refused",
       [&](Probe& p) { p.Remove(std::size_t{9}); },
       {a.get(), b.get(), c.get(), b.get()}},
  };
  for (const Case& k : cases) {
    // Each case changes the list, so it is built again before the next.
    probe->Executor.clear();
    probe->Add(tick, a);
    probe->Add(after, b);
    probe->Add(tick, c);
    probe->Add(after, b);
    k.remove(*probe);
    std::vector<Carrier*> left;
    for (const auto& e : probe->Executor) left.push_back(e.carrier.get());
    EXPECT_EQ(left, k.left) << k.what;
  }

  probe->Executor.clear();
  probe->Add(tick, a);
  probe->Add(tick, c);
  // The match is on the pair: by executor alone, the earlier Tick with a would have gone.
  probe->Remove();
  ASSERT_EQ(probe->Executor.size(), 1u);
  EXPECT_EQ(probe->Executor[0].carrier, a) << "a distinct last pair is itself removed";
  probe->Executor.clear();
  probe->Remove();  // refused with a log line, not a crash
  EXPECT_TRUE(probe->Executor.empty());
}

TEST_F(ExecutorTest, AddWithoutACarrierGivesAFreshOneWithItsInitialValues) {
  probe->Add(probe, &Probe::After);
  probe->Add(probe, &Probe::After);
  ASSERT_EQ(probe->Executor.size(), 2u);
  const Carrier& c = *probe->Executor[0].carrier;
  // Two entries without a carrier must not share one, or pausing one would pause the other.
  EXPECT_NE(probe->Executor[0].carrier, probe->Executor[1].carrier);
  EXPECT_EQ(c.BaseName, "");
  EXPECT_EQ(c.Rank, 0);
  EXPECT_EQ(c.state, State::Active);
  EXPECT_EQ(c.Value, 0.0f);
}

TEST_F(ExecutorTest, SetStateReachesTheFirstEqualEntryOfEachList) {
  auto frame1 = std::make_shared<Carrier>();
  auto frame2 = std::make_shared<Carrier>();
  auto fixed1 = std::make_shared<Carrier>();
  const CarrierExecutor tick(probe, &Probe::Tick);
  probe->Add(tick, frame1);
  probe->Add(tick, frame2);
  // Put straight into the list, because AddF would take an equal Tick out of the frame list this
  // test needs.
  probe->FixedExecutor.push_back({tick, fixed1});
  EXPECT_TRUE(probe->SetState(tick, State::Ended));
  EXPECT_EQ(frame1->state, State::Ended);
  EXPECT_EQ(frame2->state, State::Active);
  EXPECT_EQ(fixed1->state, State::Ended);
  // The answer is true even for an executor in neither list, so it does not tell whether an entry
  // was found.
  EXPECT_TRUE(probe->SetState(CarrierExecutor(probe, &Probe::Once), State::Destroy));
}

// An exception cuts short one object's pass for that frame: After misses its turn, but no entry is
// lost and the next frame begins at the first entry again.
TEST_F(ExecutorTest, ThrowingExecutorEndsOnlyThatPassAndTheNextStartsFromTheFront) {
  probe->throwOnCall = 0;
  probe->Add(probe, &Probe::Thrower);
  probe->Add(probe, &Probe::After);
  Probe* other = qv::GameObject::Create("other")->AddComponent<Probe>();
  other->Add(other, &Probe::After);

  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "thrower"}));
  EXPECT_EQ(other->log, (std::vector<std::string>{"hook", "after"})) << "other objects still run";
  EXPECT_EQ(probe->Executor.size(), 2u);
  Frames(1);
  // Thrower's second call has index 1, not 0, so it returns normally and After is reached.
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "thrower", "after"}));
}

TEST_F(ExecutorTest, ExecutorsStopWithTheirDisabledComponentAndKeepTheirEntries) {
  probe->Add(probe, &Probe::After);
  probe->SetEnabled(false);
  Take();
  Frames(2);
  // The frame hook stops as well, not just the executors.
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(probe->Executor.size(), 1u);
  probe->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook", "after"}));
}

}  // namespace
