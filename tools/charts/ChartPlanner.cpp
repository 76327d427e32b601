#include "tools/charts/ChartPlanner.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/common/Random.h"

namespace qvtools {

using Map::NoteType;

namespace {

struct TierStyle {
  int tracks;
  float step;         // grid in beats
  float chordChance;  // a second note at the same time
  float chainChance;  // a Hold or Drag chain starts here
  int longestChain;   // bodies after the head
  Map::ThemeType theme;
};

constexpr std::array<TierStyle, 5> kStyles = {{
    {3, 2.0f, 0.00f, 0.10f, 1, Map::ThemeType::Light},
    {4, 1.0f, 0.05f, 0.12f, 2, Map::ThemeType::Light},
    {4, 1.0f, 0.12f, 0.15f, 3, Map::ThemeType::Dark},
    {6, 0.5f, 0.18f, 0.15f, 4, Map::ThemeType::Dark},
    {6, 0.5f, 0.25f, 0.18f, 6, Map::ThemeType::SparkLight},
}};

// Tracks spread symmetrically over the arc (position values of ±100 reach ±45°).
float TrackValueFor(int index, int count) {
  const float span = count <= 3 ? 90.0f : 150.0f;
  return -span / 2 + span * index / static_cast<float>(count - 1);
}

Map::Note_QV MakeNote(NoteType type, float time, int track, bool body) {
  Map::Note_QV n;
  n.Type = type;
  n.JudgeTime = time;
  n.ParentTrackKeyNum = track;
  n.ClipNum = ChartPlanner::ClipFor(type);
  n.IsHoldBody = body;
  return n;
}

Map::QvTqv EmptyChart(int tracks) {
  std::vector<Map::TrackController_QV> list(static_cast<size_t>(tracks));
  for (int i = 0; i < tracks; ++i) {
    list[i].TrackKeyNum = i;
    list[i].TrackValue = TrackValueFor(i, tracks);
  }
  return Map::QvTqv(Map::MainCommander_QV{}, std::move(list), std::vector<int32_t>{}, std::nullopt);
}

void Place(Map::QvTqv& chart, int track, Map::Note_QV note) {
  Map::IntegralNote_QV group;
  group.MasterNote = std::move(note);
  chart.TrackQv[track].NoteList.push_back(std::move(group));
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

Map::QvTqv ChartPlanner::Build(const SongPlan& song, int tier, const Header& header) {
  const TierStyle& style = kStyles[static_cast<size_t>(std::clamp(tier, 0, 4))];
  Map::QvTqv chart = EmptyChart(style.tracks);
  Map::MainCommander_QV& h = chart.MainQv;
  if (!header.chartArtist.empty()) h.MapAuthor = header.chartArtist;
  if (!header.songArtist.empty()) h.MusicAuthor = h.Artist = header.songArtist;
  h.Speed = 1;
  h.Size = {0.25f, 0.25f};
  h.NeregolDreamLevel = header.difficulty;
  h.RelativeAudioPath = header.audioFile;
  h.NoteClipNum = 5;
  h.BackgroundTheme = h.JudgementTheme = style.theme;
  chart.TimingPoints.push_back(
      Map::TimingPoint_QV{0.0f, song.bpm, static_cast<float>(song.beatsPerBar)});

  Random r(song.seed * 31 + static_cast<uint64_t>(tier) + 7);
  // Beat by which each track is free again (chains hold a track).
  std::vector<float> busyUntil(static_cast<size_t>(style.tracks), 0.0f);
  // The opening shows each kind once, in the order a new player meets them.
  const NoteType opening[] = {NoteType::Tap,  NoteType::Tap,  NoteType::Flick, NoteType::Slick,
                              NoteType::Hold, NoteType::Drag, NoteType::Select};
  size_t openingIndex = 0;
  int lastTrack = style.tracks / 2;

  const float first = static_cast<float>(song.beatsPerBar);  // after the count-in bar
  const float last = static_cast<float>(song.Beats() - song.beatsPerBar);
  for (float beat = first; beat < last; beat += style.step) {
    // Neregol fills some beats with a quarter-beat burst.
    const bool burst = tier == 4 && static_cast<int>(beat) % 8 == 6 && r.Chance(0.6f);
    for (float sub = 0; sub < (burst ? style.step : 0.001f); sub += 0.25f) {
      const float at = beat + sub;
      std::vector<int> free;
      for (int t = 0; t < style.tracks; ++t)
        if (busyUntil[t] <= at) free.push_back(t);
      if (free.empty()) continue;
      // Move by small steps across the arc so hands travel, not jump.
      int track = free[0];
      int bestGap = 1 << 20;
      const int want = std::clamp(lastTrack + r.Below(3) - 1, 0, style.tracks - 1);
      for (int t : free)
        if (std::abs(t - want) < bestGap) bestGap = std::abs(t - want), track = t;
      lastTrack = track;

      NoteType type;
      if (openingIndex < std::size(opening)) {
        type = opening[openingIndex++];
      } else if (!burst && r.Chance(style.chainChance)) {
        type = r.Chance(0.5f) ? NoteType::Hold : NoteType::Drag;
      } else {
        const NoteType pick[] = {NoteType::Tap,   NoteType::Tap,   NoteType::Tap,
                                 NoteType::Flick, NoteType::Slick, NoteType::Select};
        type = burst ? NoteType::Tap : pick[r.Below(6)];
      }
      const float time = song.BeatTime(at);
      Place(chart, track, MakeNote(type, time, track, false));
      busyUntil[track] = at + style.step;

      if (type == NoteType::Hold || type == NoteType::Drag) {
        // Holds step on whole beats, drags glide on half beats.
        const float gap = type == NoteType::Hold ? 1.0f : 0.5f;
        const int bodies = 1 + r.Below(style.longestChain);
        float end = at;
        for (int b = 1; b <= bodies && at + gap * b < last; ++b) {
          end = at + gap * b;
          Place(chart, track, MakeNote(type, song.BeatTime(end), track, true));
        }
        busyUntil[track] = end + style.step;
      }

      if (r.Chance(style.chordChance)) {
        // A partner note at the same time shows both in their multiple form.
        for (int t : free) {
          if (t == track || busyUntil[t] > at || std::abs(t - track) < 2) continue;
          Place(chart, t,
                MakeNote(r.Chance(0.5f) ? NoteType::Tap : NoteType::Slick, time, t, false));
          busyUntil[t] = at + style.step;
          break;
        }
      }
    }
  }
  return chart;
}

Map::QvTqv ChartPlanner::Bench(int notes, int tracks) {
  tracks = std::max(1, tracks);
  Map::QvTqv chart = EmptyChart(tracks);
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
    Place(chart, track, MakeNote(type, 2.0f + 0.1f * static_cast<float>(i), track, body));
  }
  return chart;
}

}  // namespace qvtools
