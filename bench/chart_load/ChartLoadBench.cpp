// How much the chart readers and writer cost on top of the JSON libraries
// they rest on, for a large chart (20,000 notes, about 9 MB of text).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <simdjson.h>

#include "game/chart/ChartWriter.h"
#include "game/chart/QvTqv.h"

using namespace Map;

namespace {

// Masters and followers both count towards this.
constexpr int NoteCount = 20000;
constexpr int Runs = 15;

// A plausible editor-made chart: half the groups carry a follower, one note in
// eight a time animation and another one in eight an event value.
QvTqv MakeChart() {
  // The fixed seed gives the same chart on every run, so timings can be compared.
  std::mt19937 rng(20000);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  QvTqv map = QvTqv::MakeNew("", "song.ogg");
  map.MainQv.MapAuthor = "bench";
  map.MainQv.NeregolDreamLevel = 15.3f;
  const int tracks = 8;
  map.TrackQv.resize(tracks);
  for (int t = 0; t < tracks; ++t) {
    map.TrackQv[t].TrackKeyNum = t;
    map.TrackQv[t].TrackValue = -80.0f + 20.0f * static_cast<float>(t);
  }
  // Times rise with i: the step is 0.0125 s and the random part at most 0.01 s, so note 1 falls
  // within 0.0125 to 0.0225 and note 2 starts at 0.025 or later. A follower gets its master's i,
  // hence the same type but its own random time and value.
  auto makeNote = [&](int i, int track) {
    Note_QV n;
    n.ParentTrackKeyNum = track;
    n.JudgeTime = static_cast<float>(i) * 0.0125f + unit(rng) * 0.01f;
    n.TrackValue = unit(rng) * 10.0f - 5.0f;
    n.Type = static_cast<NoteType>(i % 6);
    n.ClipNum = i % 4;
    n.IsHoldBody = (n.Type == NoteType::Hold || n.Type == NoteType::Drag) && i % 3 != 0;
    // The track is i % 8 as well, so the event values all land on track 0 and the time animations
    // below on track 1.
    if (i % 8 == 0) n.EventValue[InteractiveEvent::GlobalValueChange] = unit(rng) * 100.0f;
    if (i % 8 == 1) {
      FlexibleFloat s(n.JudgeTime - 1.0f, n.JudgeTime, n.JudgeTime - 0.5f, n.JudgeTime,
                      static_cast<EasingType>(i % 31));
      if (i % 16 == 1) s.SetKeyName("approach");
      n.TimeFloat.Add(std::move(s));
    }
    return n;
  };
  int made = 0;
  for (int i = 0; made < NoteCount; ++i) {
    const int track = i % tracks;
    IntegralNote_QV g;
    g.MasterNote = makeNote(i, track);
    ++made;
    // Two rounds make three notes, so 20,000 notes take 13,333 groups. The count is tested again
    // here because the master may have been the last note wanted.
    if (made < NoteCount && i % 2 == 0) {
      g.AddUnrealNotes(makeNote(i, track));
      ++made;
    }
    map.TrackQv[track].NoteList.push_back(std::move(g));
  }
  map.JudgedDeviation->assign(200, 41);
  return map;
}

// Calls fn 16 times, once untimed, so fn must be repeatable. With 15 timed runs the median is
// times[7], which a few slow runs barely move.
double MedianMs(const std::function<void()>& fn) {
  fn();  // warm caches and the parser's buffers
  std::vector<double> times;
  for (int r = 0; r < Runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Touches every value, so neither baseline can skip work the readers do.
size_t WalkDom(simdjson::dom::element e) {
  // The type is known before each value_unsafe, so the getter matches. The sums only have to
  // depend on the data; they need not equal those of WalkOnDemand.
  switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
      size_t n = 1;
      simdjson::dom::array array = e.get_array().value_unsafe();
      for (auto child : array) n += WalkDom(child);
      return n;
    }
    case simdjson::dom::element_type::OBJECT: {
      size_t n = 1;
      simdjson::dom::object object = e.get_object().value_unsafe();
      for (auto field : object) n += field.key.size() + WalkDom(field.value);
      return n;
    }
    case simdjson::dom::element_type::STRING: return e.get_string().value_unsafe().size();
    case simdjson::dom::element_type::DOUBLE:
      return static_cast<size_t>(e.get_double().value_unsafe() != 0);
    default: return 1;
  }
}

// On-demand parsing decodes a value only when it is asked for, so each branch has to fetch it, and
// a key is read before its value because the text is walked forwards. {"a":[1,0]} gives 1 for the
// object, 1 for the key, 1 for the array and 1 for the non-zero number: 4.
size_t WalkOnDemand(simdjson::ondemand::value v) {
  using simdjson::ondemand::json_type;
  switch (v.type().value_unsafe()) {
    case json_type::array: {
      size_t n = 1;
      simdjson::ondemand::array array = v.get_array().value_unsafe();
      for (auto child : array) n += WalkOnDemand(child.value_unsafe());
      return n;
    }
    case json_type::object: {
      size_t n = 1;
      simdjson::ondemand::object object = v.get_object().value_unsafe();
      for (auto field : object) {
        n += field.unescaped_key().value_unsafe().size();
        n += WalkOnDemand(field.value());
      }
      return n;
    }
    case json_type::string: return v.get_string().value_unsafe().size();
    case json_type::number: return static_cast<size_t>(v.get_double().value_unsafe() != 0);
    case json_type::boolean: return v.get_bool().value_unsafe();
    default: return v.is_null().value_unsafe();
  }
}

// The limit itself still passes: 16 ms over a base of 8 ms is 2.00 and ok against 2.0.
bool Report(const char* what, double ms, double baseMs, double limit) {
  const double ratio = ms / baseMs;
  const bool ok = ratio <= limit;
  std::printf("%-28s %8.2f ms   ratio %5.2f (target <= %.1f) %s\n", what, ms, ratio, limit,
              ok ? "ok" : "MISSED");
  return ok;
}

}  // namespace

int main() {
  const QvTqv chart = MakeChart();
  const std::string text = chart.Save();
  std::printf("chart: %d notes, %.2f MB of text\n", NoteCount,
              static_cast<double>(text.size()) / 1e6);

  // Gathers something from every timed call and is printed at the end, so the work cannot be
  // optimised away.
  size_t sink = 0;
  // Both baselines copy the text into simdjson's padded buffer, as the readers must.
  simdjson::dom::parser domParser;
  // The parser lives outside the timed function, so its buffers are reused and the baseline does
  // not pay for them on each run.
  const double domMs = MedianMs([&] {
    simdjson::padded_string padded(text);
    sink += WalkDom(domParser.parse(padded).value());
  });
  simdjson::ondemand::parser odParser;
  const double odMs = MedianMs([&] {
    simdjson::padded_string padded(text);
    // The document reads from padded as it is walked, so both must live until the walk is over.
    auto doc = odParser.iterate(padded).value();
    sink += WalkOnDemand(doc.get_value().value());
  });
  // The faster baseline sets the stricter target: with 10 ms and 8 ms, a reader may take 16 ms at
  // a limit of 2.0.
  const double baseMs = std::min(domMs, odMs);
  std::printf("simdjson DOM parse + walk     %8.2f ms\n", domMs);
  std::printf("simdjson on-demand walk       %8.2f ms\n", odMs);
  std::printf("baseline (the faster)         %8.2f ms\n", baseMs);

  // Results are joined with &=, which does not short-circuit, so a missed target still lets the
  // later measurements run and print.
  bool ok = true;
  const double playMs = MedianMs([&] {
    auto r = QvTqv::ParseForPlay(text);
    // A failed parse would stop early and look fast, so it ends the program instead of being
    // timed.
    if (!r) std::abort();
    sink += r.map->TrackQv.size();
  });
  ok &= Report("ParseForPlay", playMs, baseMs, 2.0);
  const double fullMs = MedianMs([&] {
    auto r = QvTqv::ParseJson(text);
    if (!r) std::abort();
    sink += r.map->TrackQv.size();
  });
  ok &= Report("Parse (full reader)", fullMs, baseMs, 2.0);
  {
    // The same from a file, decoding included; the disk cache makes it mostly the read itself.
    const auto path = std::filesystem::temp_directory_path() / "qv_bench_chart_load.json";
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before the first Parse.
    std::ofstream(path, std::ios::binary) << text;
    const double fileMs = MedianMs([&] {
      auto r = QvTqv::Parse(path);
      if (!r) std::abort();
      sink += r.map->TrackQv.size();
    });
    std::filesystem::remove(path);
    std::printf("Parse(path), for reference   %8.2f ms\n", fileMs);
  }

  // Built outside the timing, so the baseline is the cost of writing a ready tree, while Save
  // starts from the chart.
  const ChartJson tree = ChartWriter::ToJson(chart);
  const double dumpMs = MedianMs([&] { sink += tree.dump(2).size(); });
  std::printf("nlohmann dump(2) of the tree  %8.2f ms\n", dumpMs);
  const double saveMs = MedianMs([&] { sink += chart.Save().size(); });
  ok &= Report("Save", saveMs, dumpMs, 1.5);
  // The two are comparable only if they write the same text, so any difference in bytes fails the
  // run.
  if (chart.Save() != tree.dump(2)) {
    std::printf("Save and dump(2) differ\n");
    ok = false;
  }

  std::printf("(checksum %zu)\n", sink);
  return ok ? 0 : 1;
}
