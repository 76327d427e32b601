#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/playback/PlaySession.h"

namespace {

using Main::ChartNoteId;
using Main::PlaySession;

// Each group is found in its own track, whichever track the one before was
// in (the search starts where the last one was found), and a group the
// chart does not hold is found nowhere.
TEST(PlaySession, LocatesEachGroupInItsOwnTrackInAnyOrder) {
  PlaySession session;
  session.map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("Fixture", "song.ogg"));
  session.map->TrackQv.resize(4);
  session.map->TrackQv[0].NoteList.resize(2);
  session.map->TrackQv[2].NoteList.resize(3);  // track 1 holds none
  session.map->TrackQv[3].NoteList.resize(1);
  auto& tracks = session.map->TrackQv;
  const struct {
    int track, note;
  } order[] = {{2, 0}, {2, 1}, {0, 1}, {3, 0}, {2, 2}, {0, 0}, {0, 0}, {3, 0}};
  for (const auto& o : order) {
    SCOPED_TRACE(testing::Message() << o.track << ", " << o.note);
    const std::optional<ChartNoteId> id =
        session.Locate(tracks[static_cast<std::size_t>(o.track)]
                           .NoteList[static_cast<std::size_t>(o.note)]);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, (ChartNoteId{o.track, o.note, -1}));
  }
  const Map::IntegralNote_QV elsewhere;
  EXPECT_FALSE(session.Locate(elsewhere));
}

}  // namespace
