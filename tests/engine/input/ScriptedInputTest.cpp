/*
 * Covers ScriptedInput as a source of timed events: reading them from JSON, playing them into
 * Input and refusing bad timelines. FromJson returns an empty optional on failure and describes
 * the problem in the error string. A parsed script is then applied between BeginFrame and
 * EndFrame, where it feeds what has come due since the last Apply, and the results are read back
 * through Input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace qv {
namespace {

TEST(ScriptedInputTest, JsonTimelineFeedsEachEventOnceWhenItsTimeComes) {
  std::string error;
  // The ended event stands first but plays last, so the list need not be in time order. Key names
  // match in either case: both space and Space are used.
  auto script = ScriptedInput::FromJson(R"([
        {"t": 0.5, "finger": 1, "phase": "ended", "x": 15, "y": 25},
        {"t": 0.0, "finger": 1, "phase": "began", "x": 10, "y": 20},
        {"t": 0.0, "key": "space", "down": true},
        {"t": 0.2, "key": "Space", "down": false},
        {"t": 0.2, "x": 300, "y": 40},
        {"t": 0.3, "button": 1, "down": true},
        {"t": 0.3, "scroll": -1.5},
        {"t": 0.3, "text": "ok"}
    ])",
                                        &error);
  // Stops here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(script) << error;
  auto frame = [&](double t) {
    Input::BeginFrame();
    script->Apply(t);
    Input::EndFrame();
  };
  frame(0.0);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  frame(0.1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  frame(0.2);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  // An entry with x and y but no finger or button is a mouse move.
  EXPECT_EQ(Input::mousePosition().x, 300.0f);
  // The events at 0.3 fall between two frames and are fed by the first frame at or after their
  // time.
  frame(0.35);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1.5f);
  EXPECT_EQ(Input::inputString(), "ok");
  EXPECT_EQ(Input::touchCount(), 1) << "the right button is not a finger";
  frame(0.4);
  EXPECT_EQ(Input::inputString(), "") << "an event is fed once, not every frame after";
  EXPECT_FALSE(script->finished());
  frame(0.6);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position.x, 15.0f);
  EXPECT_TRUE(script->finished());
}

TEST(ScriptedInputTest, EventAddedBeforeTheCursorIsStillFed) {
  ScriptedInput script;
  script.Key(1.0, KeyCode::A, true);
  Input::BeginFrame();
  script.Apply(0.5);
  // Its time of 0.2 already lies behind the 0.5 that was played, so the next Apply has to catch up
  // on it. A, at 1.0, stays pending.
  script.Key(0.2, KeyCode::B, true);
  script.Apply(0.5);
  Input::EndFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::B));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST(ScriptedInputTest, TouchesByAngleArePlacedByTheHostAndMayStartBeforeZero) {
  ScriptedInput::ReadOptions read;
  // Times before zero are refused by default; this lowers the limit to -3 seconds.
  read.earliestTime = -3;
  std::string error;
  auto script = ScriptedInput::FromJson(R"([
        {"t": -2.5, "finger": 40, "phase": "began", "angle": 30},
        {"t": -2.0, "finger": 40, "phase": "cancelled", "angle": 31, "r": 2}
    ])",
                                        read, &error);
  ASSERT_TRUE(script) << error;
  std::vector<std::pair<float, std::optional<float>>> asked;
  script->SetAngleResolver([&](float degrees, std::optional<float> r, float& x, float& y) {
    asked.emplace_back(degrees, r);
    x = degrees * 10;
    y = r.value_or(-1);
  });
  Input::BeginFrame();
  script->Apply(-2.5);
  Input::EndFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 40) << "a finger id is a name, not a slot";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, -1));
  Input::BeginFrame();
  script->Apply(-2.0);
  Input::EndFrame();
  // The script spelled it cancelled, with two l's; both spellings are accepted.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(310, 2));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[0].second) << "no distance given leaves it to the host";

  // -3.5 lies below the limit of -3, so the same options still refuse it.
  EXPECT_FALSE(ScriptedInput::FromJson(R"([{"t":-3.5,"finger":0,"phase":"began","angle":0}])", read,
                                       &error));
  EXPECT_NE(error.find("event 0"), std::string::npos) << error;
}

TEST(ScriptedInputTest, BadTimelinesSayWhatIsWrong) {
  // Pairs a timeline with a piece of the message it must cause. The index in a message is the
  // place in the JSON array, counted from 0, not the place in play order: the ended event at 0.5
  // is reported as event 1 although it would play before the began at 1.
  const std::pair<const char*, const char*> cases[] = {
      {"[", "not valid JSON"},
      {R"({"t":0})", "array"},
      {R"([1])", "event 0: not an object"},
      {R"([{"key":"A","down":true}])", "event 0: needs a time"},
      {R"([{"t":-1,"key":"A","down":true}])", "not negative"},
      {R"([{"t":0,"key":"A","down":true},{"t":0,"key":"Hyper","down":true}])",
       "event 1: unknown key \"Hyper\""},
      {R"([{"t":0,"key":"A"}])", "\"down\""},
      {R"([{"t":0,"finger":0,"phase":"wiggle","x":1,"y":1}])", "unknown phase"},
      {R"([{"t":0,"finger":0,"phase":"began"}])", "needs \"x\" and \"y\""},
      {R"([{"t":0,"finger":-1,"phase":"began","x":1,"y":1}])", "\"finger\""},
      {R"([{"t":0,"button":7,"down":true}])", "\"button\""},
      {R"([{"t":0,"x":1}])", "both \"x\" and \"y\""},
      {R"([{"t":0,"x":"1","y":2}])", "must be numbers"},
      {R"([{"t":0}])", "is none of"},
      {R"([{"t":0,"finger":0,"phase":"began","angle":1,"x":1,"y":1}])", "not both"},
      {R"([{"t":0,"finger":0,"phase":"began","angle":"up"}])", "\"angle\""},
      {R"([{"t":0,"finger":0,"phase":"began","angle":1,"r":-2}])", "\"r\""},
      {R"([{"t":0,"finger":0,"phase":"tapped","x":1,"y":1}])", "phase must be began, moved"},
      {R"([{"t":0,"x":1e39,"y":2}])", "must be numbers"},     // no float holds it
      {R"([{"t":0,"x":33.2E493,"y":2}])", "not valid JSON"},  // nor any double
      // A finger must touch down before it moves or lifts, in play order.
      {R"([{"t":0,"finger":3,"phase":"moved","x":1,"y":1}])",
       "event 0: finger 3 moved without a \"began\""},
      {R"([{"t":1,"finger":0,"phase":"began","x":1,"y":1},{"t":0.5,"finger":0,"phase":"ended","x":1,"y":1}])",
       "event 1: finger 0 ended without a \"began\""},
      {R"([{"t":0,"finger":0,"phase":"began","x":1,"y":1},{"t":1,"finger":0,"phase":"ended","x":1,"y":1},)"
       R"({"t":2,"finger":0,"phase":"stationary","x":1,"y":1}])",
       "event 2: finger 0 stationary without a \"began\""},
      {R"([{"t":0,"finger":0,"phase":"began","x":1,"y":1},{"t":1,"finger":1,"phase":"canceled","x":1,"y":1}])",
       "event 1: finger 1 canceled without a \"began\""},
  };
  // Looks for a part of the message, so the wording around it can change without breaking the
  // cases.
  for (const auto& [json, expected] : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromJson(json, &error).has_value()) << json;
    EXPECT_NE(error.find(expected), std::string::npos) << json << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(ScriptedInput::LoadFile("/no/such/script.json", &error));
  // A file that cannot be read is reported with its path.
  EXPECT_NE(error.find("/no/such/script.json"), std::string::npos);
}

}  // namespace
}  // namespace qv
