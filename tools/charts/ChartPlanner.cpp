#include "tools/charts/ChartPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "tools/charts/Difficulty.h"
#include "tools/common/Random.h"

namespace qvtools {

using Map::NoteType;
using Note = SongEvents::Note;

namespace {

// One chart note before it is given a track.
struct Plan {
  double time = 0;
  NoteType type = NoteType::Tap;
  float pos = 0;
  bool body = false;
  int chain = -1;  // notes of one Hold or Drag chain share an id
};

struct TierRule {
  double gap;          // seconds between notes that need a fresh touch
  double holdBeats;    // melody notes at least this long become holds
  double bodyEvery;    // beats between hold bodies (0: one body at the end)
  int runStep;         // every n-th note of a run becomes a drag body
  double accentFlick;  // share of accented melody notes played as flicks
  double chordShare;   // share of strong beats that get a second note at once
  double slickShare;   // share of quick melody notes played as slicks
  Map::ThemeType theme;
};

constexpr std::array<TierRule, 5> kRules = {{
    {0.62, 2.0, 0, 2, 0.00, 0.00, 0.00, Map::ThemeType::Light},
    {0.36, 1.5, 0, 1, 0.15, 0.06, 0.10, Map::ThemeType::Light},
    {0.24, 1.5, 2, 1, 0.30, 0.14, 0.20, Map::ThemeType::Dark},
    {0.145, 1.0, 1, 1, 0.45, 0.24, 0.25, Map::ThemeType::Dark},
    {0.105, 1.0, 1, 1, 0.60, 0.42, 0.30, Map::ThemeType::SparkLight},
}};

// Position values reach the arc's ends at ±100; a little inside keeps notes
// whole on screen.
constexpr float kEdge = 88.0f;
// Two notes at once this far apart need two fingers (the touch window is 28°).
constexpr float kApart = 100.0f;

bool TapLike(NoteType t, bool body) {
  return t == NoteType::Tap || t == NoteType::Flick || (t == NoteType::Hold && !body);
}

float Clamp(float v) { return std::clamp(v, -kEdge, kEdge); }

// A second position at least kApart from p, on the roomier side.
float Partner(float p) { return Clamp(p >= 0 ? p - kApart : p + kApart); }

class Planner {
public:
  Planner(const SongEvents& song, uint64_t seed) : song_(song), rnd_(seed) {
    const int leadPart = song.PartWithRole("lead");
    std::map<double, const Note*> byTime;  // the top note is the melody
    for (const Note& n : song.notes) {
      onsets_.push_back(n.time);
      const std::string& role = song.parts[static_cast<size_t>(n.part)].role;
      if (n.part == leadPart) {
        auto [it, fresh] = byTime.emplace(n.time, &n);
        if (!fresh && n.key > it->second->key) it->second = &n;
      }
      if (role == "kick") kicks_.push_back(n.time);
      if (role == "snare") snares_.push_back(n.time);
      if (role == "cymbal") crashes_.push_back(n.time);
      if (role == "bass") bass_.push_back(n.time);
      if (role == "hat") hats_.push_back(n.time);
      if (role == "chords") comps_.push_back(n.time);
    }
    for (const auto& [t, n] : byTime) lead_.push_back(n);
    for (auto* v : {&onsets_, &kicks_, &snares_, &crashes_, &bass_, &hats_, &comps_}) {
      std::sort(v->begin(), v->end());
      v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    std::vector<int> keys;
    for (const Note* n : lead_) keys.push_back(n->key);
    std::sort(keys.begin(), keys.end());
    if (!keys.empty()) {
      lowKey_ = keys[keys.size() / 10];
      highKey_ = std::max(lowKey_ + 5, keys[keys.size() * 9 / 10]);
    }
  }

  float PosOf(int key, float spread = 1.0f) const {
    const float f = (static_cast<float>(key) - lowKey_) / static_cast<float>(highKey_ - lowKey_);
    return Clamp((f * 2 - 1) * 80.0f * spread);
  }

  // The latest sounding onset inside a held note, for the chain's last body.
  double OnsetBefore(double from, double to) const {
    auto it = std::upper_bound(onsets_.begin(), onsets_.end(), to + 1e-9);
    while (it != onsets_.begin()) {
      --it;
      if (*it <= from + 1e-9) break;
      return *it;
    }
    return -1;
  }

  bool IsOnset(double t) const { return std::binary_search(onsets_.begin(), onsets_.end(), t); }

  const SongEvents& song_;
  Random rnd_;
  std::vector<const Note*> lead_;
  std::vector<double> onsets_, kicks_, snares_, crashes_, bass_, hats_, comps_;
  int lowKey_ = 60, highKey_ = 72;
  std::vector<Plan> plans_;
  int chains_ = 0;

  // Quick notes in a row, each a short step from the last: a run to drag along.
  std::vector<std::vector<size_t>> Runs(double from, double to) const {
    std::vector<std::vector<size_t>> runs;
    std::vector<size_t> cur;
    auto flush = [&] {
      if (cur.size() >= 4) runs.push_back(cur);
      cur.clear();
    };
    for (size_t i = 0; i < lead_.size(); ++i) {
      const Note* n = lead_[i];
      if (n->time < from || n->time >= to) continue;
      const bool quick = n->beats <= 0.55;
      if (!quick) {
        flush();
        continue;
      }
      if (!cur.empty()) {
        const Note* prev = lead_[cur.back()];
        if (n->beat - prev->beat > 0.5 + 1e-6 || std::abs(n->key - prev->key) > 4) flush();
      }
      cur.push_back(i);
    }
    flush();
    return runs;
  }

  void HoldChain(const Note& n, float pos, double bodyEvery) {
    const double end = song_.TimeAt(n.beat + n.beats * 0.98);
    const double last = OnsetBefore(n.time + 0.3, end);
    if (last < 0) {
      plans_.push_back({n.time, NoteType::Tap, pos, false, -1});
      return;
    }
    const int id = chains_++;
    plans_.push_back({n.time, NoteType::Hold, pos, false, id});
    if (bodyEvery > 0)
      for (double b = n.beat + bodyEvery; b < n.beat + n.beats - 0.5; b += bodyEvery) {
        const double t = song_.TimeAt(b);
        if (t < last - 0.1 && IsOnset(t)) plans_.push_back({t, NoteType::Hold, pos, true, id});
      }
    plans_.push_back({last, NoteType::Hold, pos, true, id});
  }

  void DragChain(const std::vector<size_t>& run, int step) {
    const int id = chains_++;
    for (size_t k = 0; k < run.size(); ++k) {
      if (k > 0 && k + 1 < run.size() && k % static_cast<size_t>(step) != 0) continue;
      const Note* n = lead_[run[k]];
      plans_.push_back({n->time, NoteType::Drag, PosOf(n->key), k > 0, id});
    }
  }

  // The span and the latest position of every chain, to keep other notes off it.
  struct Span {
    double from, to;
    std::vector<std::pair<double, float>> points;
  };
  std::map<int, Span> Spans() const {
    std::map<int, Span> spans;
    for (const Plan& p : plans_) {
      if (p.chain < 0) continue;
      auto [it, fresh] = spans.emplace(p.chain, Span{p.time, p.time, {}});
      it->second.from = std::min(it->second.from, p.time);
      it->second.to = std::max(it->second.to, p.time);
      it->second.points.emplace_back(p.time, p.pos);
    }
    return spans;
  }
};

void Place(Map::QvTqv& chart, int track, const Plan& p) {
  Map::Note_QV n;
  n.Type = p.type;
  n.JudgeTime = static_cast<float>(p.time);
  n.ParentTrackKeyNum = track;
  n.TrackValue = p.pos;
  n.ClipNum = ChartPlanner::ClipFor(p.type);
  n.IsHoldBody = p.body;
  Map::IntegralNote_QV group;
  group.MasterNote = std::move(n);
  chart.TrackQv[static_cast<size_t>(track)].NoteList.push_back(std::move(group));
}

// Gives every note a track: a chain keeps one track from head to last body,
// and a track never holds two notes at one time.
Map::QvTqv Assemble(std::vector<Plan> plans, const SongEvents& song, const ChartPlanner::Header& h,
                    Map::ThemeType theme) {
  std::stable_sort(plans.begin(), plans.end(),
                   [](const Plan& a, const Plan& b) { return a.time < b.time; });
  struct Unit {
    double start, end;
    std::vector<size_t> members;
  };
  std::vector<Unit> units;
  std::map<int, size_t> chainUnit;
  for (size_t i = 0; i < plans.size(); ++i) {
    const Plan& p = plans[i];
    if (p.chain >= 0) {
      auto it = chainUnit.find(p.chain);
      if (it != chainUnit.end()) {
        units[it->second].members.push_back(i);
        units[it->second].end = std::max(units[it->second].end, p.time);
        continue;
      }
      chainUnit[p.chain] = units.size();
    }
    units.push_back({p.time, p.time, {i}});
  }
  std::vector<double> freeAfter;  // per track: time of its last note
  std::vector<int> trackOf(plans.size(), 0);
  for (const Unit& u : units) {
    size_t track = freeAfter.size();
    for (size_t t = 0; t < freeAfter.size(); ++t)
      if (freeAfter[t] < u.start - 1e-4) {
        track = t;
        break;
      }
    if (track == freeAfter.size()) freeAfter.push_back(0);
    freeAfter[track] = u.end;
    for (size_t m : u.members) trackOf[m] = static_cast<int>(track);
  }

  std::vector<Map::TrackController_QV> tracks(freeAfter.size());
  for (size_t i = 0; i < tracks.size(); ++i) tracks[i].TrackKeyNum = static_cast<int32_t>(i);
  Map::QvTqv chart(Map::MainCommander_QV{}, std::move(tracks), std::vector<int32_t>{},
                   std::nullopt);
  for (size_t i = 0; i < plans.size(); ++i) Place(chart, trackOf[i], plans[i]);

  Map::MainCommander_QV& head = chart.MainQv;
  if (!h.chartArtist.empty()) head.MapAuthor = h.chartArtist;
  if (!h.songArtist.empty()) head.MusicAuthor = head.Artist = h.songArtist;
  head.Speed = 1;
  head.Size = {0.25f, 0.25f};
  head.RelativeAudioPath = h.audioFile;
  head.NoteClipNum = 5;
  head.BackgroundTheme = head.JudgementTheme = theme;
  for (const SongEvents::Tempo& t : song.tempo)
    chart.TimingPoints.push_back(Map::TimingPoint_QV{static_cast<float>(t.time),
                                                     static_cast<float>(t.bpm),
                                                     static_cast<float>(song.beatsPerBar)});
  head.NeregolDreamLevel = Difficulty::Of(chart);
  return chart;
}

}  // namespace

int ChartPlanner::ClipFor(NoteType type) {
  switch (type) {
    case NoteType::Flick: return 1;   // clap
    case NoteType::Select: return 2;  // snare
    case NoteType::Hold: return 3;    // bell
    case NoteType::Drag: return 4;    // wood
    default: return 0;                // tick
  }
}

Map::QvTqv ChartPlanner::Build(const SongEvents& song, int tier, const Header& header) {
  tier = std::clamp(tier, 0, 4);
  const TierRule& rule = kRules[static_cast<size_t>(tier)];
  Planner pl(song, Random::Hash(song.songID) * 31 + static_cast<uint64_t>(tier) + 7);
  const double songEnd = song.sections.empty() ? song.length : song.sections.back().end + 0.01;

  // Runs first: they are what drags are for.
  std::set<size_t> inRun;
  for (const auto& run : pl.Runs(0, songEnd)) {
    pl.DragChain(run, rule.runStep);
    for (size_t i : run) inRun.insert(i);
  }
  auto spans = pl.Spans();
  auto busyChain = [&](double t, double margin) {
    for (const auto& [id, s] : spans)
      if (t >= s.from - margin && t <= s.to + margin) return true;
    return false;
  };

  // The melody, thinned to the tier's spacing.
  double lastTouch = -10, lastAny = -10;
  for (size_t i = 0; i < pl.lead_.size(); ++i) {
    if (inRun.count(i)) continue;
    const Note& n = *pl.lead_[i];
    if (n.time > songEnd) break;
    // Easy tiers keep the other hand free while a chain runs.
    if (tier <= 1 && busyChain(n.time, rule.gap)) continue;
    const float pos = pl.PosOf(n.key);
    const bool quick = n.beats <= 0.5;
    if (quick && n.time - lastAny >= rule.gap * 0.6 &&
        pl.rnd_.Chance(static_cast<float>(rule.slickShare))) {
      pl.plans_.push_back({n.time, NoteType::Slick, pos, false, -1});
      lastAny = n.time;
      continue;
    }
    if (n.time - lastTouch < rule.gap) continue;
    if (n.beats >= rule.holdBeats && n.length >= 0.7) {
      pl.HoldChain(n, pos, rule.bodyEvery);
      spans = pl.Spans();
    } else if (n.velocity >= 110 && pl.rnd_.Chance(static_cast<float>(rule.accentFlick))) {
      pl.plans_.push_back({n.time, NoteType::Flick, pos, false, -1});
    } else {
      pl.plans_.push_back({n.time, NoteType::Tap, pos, false, -1});
    }
    lastTouch = lastAny = n.time;
  }

  // Touch times so far, to find room for drums and crashes.
  auto touches = [&] {
    std::vector<double> t;
    for (const Plan& p : pl.plans_)
      if (TapLike(p.type, p.body)) t.push_back(p.time);
    std::sort(t.begin(), t.end());
    return t;
  };
  auto roomAt = [](const std::vector<double>& t, double at, double need) {
    auto it = std::lower_bound(t.begin(), t.end(), at - need + 1e-9);
    return it == t.end() || *it > at + need - 1e-9;
  };
  auto posNear = [&](double at) {
    float p = 0;
    for (const Plan& x : pl.plans_)
      if (x.time <= at) p = x.pos;
    return p;
  };

  // Crashes are flicks: a melody note on the crash turns into one.
  bool side = false;
  for (double c : pl.crashes_) {
    if (c > songEnd) continue;
    bool merged = false;
    for (Plan& p : pl.plans_)
      if (std::abs(p.time - c) < 1e-6 && p.type == NoteType::Tap)
        p.type = NoteType::Flick, merged = true;
    if (merged) continue;
    const std::vector<double> t = touches();
    if (!roomAt(t, c, rule.gap) || (tier <= 1 && busyChain(c, rule.gap))) continue;
    side = !side;
    pl.plans_.push_back({c, NoteType::Flick, side ? 80.0f : -80.0f, false, -1});
  }

  // Drums carry the chart where the melody rests.
  // Drums, bass and the beat's small sounds carry the chart where the melody
  // rests: each tier takes more of them, always keeping its spacing.
  struct Stream {
    const std::vector<double>* times;
    int fromTier;
    NoteType type;
  };
  const Stream streams[] = {{&pl.kicks_, 0, NoteType::Tap},
                            {&pl.snares_, 1, NoteType::Tap},
                            {&pl.bass_, 2, NoteType::Tap},
                            {&pl.hats_, 3, NoteType::Slick},
                            {&pl.comps_, 3, NoteType::Tap}};
  bool hand = false;
  for (const Stream& st : streams) {
    if (tier < st.fromTier) continue;
    // The easiest tier only fills long rests.
    const double need = tier == 0 ? 1.6 : rule.gap * (st.fromTier == tier ? 1.3 : 1.0);
    std::vector<double> t = touches();
    for (double d : *st.times) {
      if (d > songEnd || d < 0.5) continue;
      if (!roomAt(t, d, need) || busyChain(d, tier <= 1 ? rule.gap : 0.0)) continue;
      const float near = posNear(d);
      hand = !hand;
      // Beside the last note, alternating sides, turning back at the arc's ends.
      float pos = near + (hand ? 70.0f : -70.0f);
      if (std::abs(pos) > kEdge) pos = near - (hand ? 70.0f : -70.0f);
      pos = Clamp(pos);
      const NoteType type =
          st.type == NoteType::Slick && pl.rnd_.Chance(0.5f) ? NoteType::Tap : st.type;
      pl.plans_.push_back({d, type, pos, false, -1});
      if (TapLike(type, false)) t.insert(std::upper_bound(t.begin(), t.end(), d), d);
    }
  }

  // Two notes at once on strong beats where drums and melody meet.
  if (rule.chordShare > 0) {
    std::vector<Plan> extra;
    std::set<double> accents(pl.crashes_.begin(), pl.crashes_.end());
    accents.insert(pl.kicks_.begin(), pl.kicks_.end());
    accents.insert(pl.snares_.begin(), pl.snares_.end());
    for (const Plan& p : pl.plans_) {
      if (!TapLike(p.type, p.body) || p.chain >= 0 || !accents.count(p.time)) continue;
      if (!pl.rnd_.Chance(static_cast<float>(rule.chordShare))) continue;
      const float other = Partner(p.pos);
      if (busyChain(p.time, 0.05)) continue;
      extra.push_back({p.time, tier >= 3 && pl.rnd_.Chance(0.3f) ? NoteType::Slick : NoteType::Tap,
                       other, false, -1});
    }
    pl.plans_.insert(pl.plans_.end(), extra.begin(), extra.end());
  }

  // Keep single notes off a running chain's path.
  spans = pl.Spans();
  for (Plan& p : pl.plans_) {
    if (p.chain >= 0) continue;
    for (const auto& [id, s] : spans) {
      if (p.time < s.from - 0.05 || p.time > s.to + 0.05) continue;
      float at = s.points.front().second;
      for (const auto& [t, pos] : s.points)
        if (t <= p.time) at = pos;
      if (std::abs(p.pos - at) < 70) p.pos = Clamp(at >= 0 ? at - 90 : at + 90);
    }
  }
  return Assemble(std::move(pl.plans_), song, header, rule.theme);
}

Map::QvTqv ChartPlanner::Tutorial(const SongEvents& song, const Header& header) {
  Planner pl(song, Random::Hash(song.songID));
  for (const SongEvents::Section& s : song.sections) {
    // Each lesson's first bar is left empty, so its banner is read first.
    const double from = s.name == "finale" || s.name == "outro"
                            ? s.start
                            : song.TimeAt(s.startBeat + song.beatsPerBar) - 1e-6;
    std::vector<const Note*> notes;
    for (const Note* n : pl.lead_)
      if (n->time >= from && n->time < s.end - 1e-6) notes.push_back(n);
    if (s.name == "tap" || s.name == "slick" || s.name == "flick" || s.name == "hold") {
      for (const Note* n : notes) {
        const float pos = pl.PosOf(n->key, 0.6f);
        if (s.name == "tap") pl.plans_.push_back({n->time, NoteType::Tap, pos, false, -1});
        if (s.name == "slick") pl.plans_.push_back({n->time, NoteType::Slick, pos, false, -1});
        if (s.name == "flick" && n->velocity >= 110)
          pl.plans_.push_back({n->time, NoteType::Flick, pos, false, -1});
        if (s.name == "hold") pl.HoldChain(*n, pos, 0);
      }
    } else if (s.name == "drag") {
      for (const auto& run : pl.Runs(from, s.end)) pl.DragChain(run, 1);
    } else if (s.name == "chords") {
      // The lesson's dyads: both notes of each, one for each hand.
      std::map<double, int> seen;
      const int leadPart = song.PartWithRole("lead");
      for (const Note& n : song.notes)
        if (n.part == leadPart && n.time >= from && n.time < s.end - 1e-6 && seen[n.time]++ == 0) {
          pl.plans_.push_back({n.time, NoteType::Tap, -50, false, -1});
          pl.plans_.push_back({n.time, NoteType::Tap, 50, false, -1});
        }
    } else if (s.name == "finale" || s.name == "outro") {
      double last = -10;
      for (const Note* n : notes) {
        if (n->time - last < 0.6) continue;
        const float pos = pl.PosOf(n->key, 0.7f);
        if (n->beats >= 2 && s.name == "finale")
          pl.HoldChain(*n, pos, 0);
        else
          pl.plans_.push_back(
              {n->time, n->velocity >= 110 ? NoteType::Flick : NoteType::Tap, pos, false, -1});
        last = n->time;
      }
    }
  }
  return Assemble(std::move(pl.plans_), song, header, Map::ThemeType::Light);
}

std::vector<ChartPlanner::Lesson> ChartPlanner::Lessons(const SongEvents& song,
                                                        const Map::QvTqv& tutorial) {
  struct Kind {
    const char* section;
    NoteType type;
    bool chord;
  };
  const Kind kinds[] = {{"tap", NoteType::Tap, false},     {"flick", NoteType::Flick, false},
                        {"slick", NoteType::Slick, false}, {"hold", NoteType::Hold, false},
                        {"drag", NoteType::Drag, false},   {"chords", NoteType::Tap, true}};
  std::map<float, int> atTime;
  for (const auto& t : tutorial.TrackQv)
    for (const auto& g : t.NoteList) ++atTime[g.MasterNote.JudgeTime];
  std::vector<Lesson> lessons;
  for (const Kind& k : kinds) {
    const SongEvents::Section* section = nullptr;
    for (const SongEvents::Section& s : song.sections)
      if (s.name == k.section) section = &s;
    if (!section) continue;
    double first = -1;
    for (const auto& t : tutorial.TrackQv)
      for (const auto& g : t.NoteList) {
        const Map::Note_QV& n = g.MasterNote;
        if (n.Type != k.type || n.JudgeTime < section->start ||
            (k.chord && atTime[n.JudgeTime] < 2))
          continue;
        if (first < 0 || n.JudgeTime < first) first = n.JudgeTime;
      }
    if (first >= 0)
      lessons.push_back({k.section, k.type, k.chord, section->start, section->end, first});
  }
  return lessons;
}

Map::QvTqv ChartPlanner::Bench(int notes, int tracks) {
  tracks = std::max(1, tracks);
  std::vector<Map::TrackController_QV> list(static_cast<size_t>(tracks));
  for (int i = 0; i < tracks; ++i) {
    list[static_cast<size_t>(i)].TrackKeyNum = i;
    list[static_cast<size_t>(i)].TrackValue = -75.0f + 150.0f * i / std::max(1, tracks - 1);
  }
  Map::QvTqv chart(Map::MainCommander_QV{}, std::move(list), std::vector<int32_t>{}, std::nullopt);
  chart.MainQv.Size = {0.25f, 0.25f};
  chart.MainQv.Speed = 1;
  chart.MainQv.RelativeAudioPath = "bench.ogg";
  chart.TimingPoints.push_back(Map::TimingPoint_QV::Default());
  const NoteType cycle[] = {NoteType::Tap,  NoteType::Flick, NoteType::Slick, NoteType::Hold,
                            NoteType::Hold, NoteType::Drag,  NoteType::Drag,  NoteType::Select};
  // Ten notes a second in all: dense, but each track keeps its own order.
  for (int i = 0; i < notes; ++i) {
    const int track = i % tracks;
    const NoteType type = cycle[(i / tracks) % 8];
    const bool body =
        (type == NoteType::Hold || type == NoteType::Drag) && (i / tracks) % 8 % 2 == 0;
    Plan p{2.0 + 0.1 * i, type, 0, body, -1};
    Place(chart, track, p);
  }
  return chart;
}

}  // namespace qvtools
