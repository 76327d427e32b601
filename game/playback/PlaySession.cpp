/*
 * Restarts the one shared session and turns addresses inside its chart into indices. Both lookups
 * compare addresses, not contents, so a copy of a list or group is not found.
 */
#include "game/playback/PlaySession.h"

#include <functional>

namespace Main {

PlaySession& PlaySession::Begin() {
  PlaySession& session = Current();
  // Taken before the reset, which puts serial back to 0.
  const uint64_t next = session.serial + 1;
  session = PlaySession();
  session.serial = next;
  return session;
}

std::optional<int32_t> PlaySession::TrackOf(
    const std::vector<Map::IntegralNote_QV>* noteList) const {
  if (!map || !noteList) return std::nullopt;
  for (std::size_t i = 0; i < map->TrackQv.size(); ++i)
    if (&map->TrackQv[i].NoteList == noteList) return static_cast<int32_t>(i);
  return std::nullopt;
}

std::optional<ChartNoteId> PlaySession::Locate(const Map::IntegralNote_QV& group) const {
  if (!map) return std::nullopt;
  // std::less orders pointers into unrelated arrays, where a plain < is unspecified.
  const std::less<const Map::IntegralNote_QV*> before;
  const std::size_t tracks = map->TrackQv.size();
  // The track lists do not overlap: the first that holds the group is the one.
  for (std::size_t k = 0; k < tracks; ++k) {
    // With 4 tracks and locatedTrack_ at 2 the order is 2, 3, 0, 1; the remainder also keeps an
    // index from a longer chart in range.
    const std::size_t i = (locatedTrack_ + k) % tracks;
    const std::vector<Map::IntegralNote_QV>& list = map->TrackQv[i].NoteList;
    if (list.empty()) continue;
    const Map::IntegralNote_QV* first = list.data();
    const Map::IntegralNote_QV* end = first + list.size();
    if (before(&group, first) || !before(&group, end)) continue;
    locatedTrack_ = i;
    // Follower -1 makes Resolve return the group's MasterNote.
    return ChartNoteId{static_cast<int32_t>(i), static_cast<int32_t>(&group - first), -1};
  }
  return std::nullopt;
}

}  // namespace Main
