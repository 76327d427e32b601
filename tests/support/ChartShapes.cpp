/*
 * Builds note charts by arithmetic alone, with no random numbers, so equal arguments give equal
 * charts. A shape lays out its tracks with Empty and places notes through Add in order of index,
 * or reworks a finished chart. Shapes given a track count deal the notes round by i % tracks, so
 * that count must be above zero once there are notes.
 */
#include "tests/support/ChartShapes.h"

#include <cstddef>

namespace qv::testing {

Map::QvTqv ChartShapes::Empty(int tracks) {
  Map::QvTqv map = Map::QvTqv::MakeNew("", "missing-song.ogg");
  map.MainQv.NeregolDreamLevel = 13.5f;
  map.MainQv.Speed = 1.0f;
  for (int k = 0; k < tracks; ++k) {
    Map::TrackController_QV track;
    track.TrackKeyNum = k;
    // Eight values 20 apart, from -70 to 70, then round again: track 8 gives 160 % 160 - 70 = -70.
    track.TrackValue = static_cast<float>((k * 20) % 160 - 70);
    map.TrackQv.push_back(track);
  }
  return map;
}

// Ten seconds and five notes give 2, 3.5, 5, 6.5 and 8; a lone note takes the end, which avoids
// dividing by zero.
float ChartShapes::TimeOf(int i, int notes, float seconds) {
  const float first = 2.0f, last = seconds - 2.0f;
  return notes > 1 ? first + (last - first) * static_cast<float>(i) / static_cast<float>(notes - 1)
                   : last;
}

void ChartShapes::Add(Map::QvTqv& map, int track, float time, Map::NoteType type, int i) {
  Map::IntegralNote_QV group;
  Map::Note_QV& n = group.MasterNote;
  n.JudgeTime = time;
  // Since 7 and 11 share no factor, eleven notes in a row take each whole value from -5 to 5 once.
  n.TrackValue = static_cast<float>((i * 7) % 11) - 5.0f;
  n.Type = type;
  n.ParentTrackKeyNum = map.TrackQv[static_cast<std::size_t>(track)].TrackKeyNum;
  map.TrackQv[static_cast<std::size_t>(track)].NoteList.push_back(group);
}

namespace {
constexpr Map::NoteType kKinds[] = {Map::NoteType::Tap, Map::NoteType::Tap, Map::NoteType::Flick,
                                    Map::NoteType::Slick};
}

Map::QvTqv ChartShapes::Plain(int notes, int tracks, float seconds) {
  Map::QvTqv map = Empty(tracks);
  for (int i = 0; i < notes; ++i) Add(map, i % tracks, TimeOf(i, notes, seconds), kKinds[i % 4], i);
  return map;
}

Map::QvTqv ChartShapes::HugeKey(int notes, int tracks, float seconds, int32_t key) {
  Map::QvTqv map = Plain(notes, tracks, seconds);
  Map::TrackController_QV& last = map.TrackQv.back();
  last.TrackKeyNum = key;
  // The notes carry their track's key too, so both must change together.
  for (Map::IntegralNote_QV& g : last.NoteList) g.MasterNote.ParentTrackKeyNum = key;
  return map;
}

Map::QvTqv ChartShapes::Simultaneous(int notes, int tracks, float seconds) {
  Map::QvTqv map = Empty(tracks);
  for (int i = 0; i < notes; ++i) Add(map, i % tracks, seconds - 2.0f, Map::NoteType::Tap, i);
  return map;
}

Map::QvTqv ChartShapes::DragChain(int notes, float seconds) {
  Map::QvTqv map = Empty(1);
  for (int i = 0; i < notes; ++i) {
    Add(map, 0, TimeOf(i, notes, seconds), Map::NoteType::Drag, i);
    map.TrackQv[0].NoteList.back().MasterNote.IsHoldBody = i != 0;
  }
  return map;
}

Map::QvTqv ChartShapes::Mixed(int notes, int tracks, float seconds) {
  Map::QvTqv map = Empty(tracks);
  for (int t = 0; t < tracks; ++t)
    map.TrackQv[static_cast<std::size_t>(t)].TrackValue = -70.0f + 20.0f * static_cast<float>(t);
  for (int i = 0; i < notes; ++i) {
    const int track = i % tracks;
    const float time = 1.0f + static_cast<float>(i) * (seconds / static_cast<float>(notes));
    // Counts notes on the track, not in the chart: with 4 tracks, note 13 is on track 1 in slot 3,
    // the head of a Drag chain.
    const int slot = (i / tracks) % 12;
    Map::NoteType type = static_cast<Map::NoteType>(slot % 3);  // Tap, Flick, Slick
    if (slot < 3)
      type = Map::NoteType::Hold;
    else if (slot < 6)
      type = Map::NoteType::Drag;
    Add(map, track, time, type, i);
    map.TrackQv[static_cast<std::size_t>(track)].NoteList.back().MasterNote.IsHoldBody =
        (slot < 6) && slot != 0 && slot != 3;
  }
  return map;
}

}  // namespace qv::testing
