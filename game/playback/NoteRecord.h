#pragma once
#include <cstdint>
#include <memory>

#include "game/chart/Note_QV.h"
#include "game/playback/ChartNoteId.h"
#include "game/playback/PlaySession.h"

namespace Note {

// A runtime note's chart record. A note placed from the play's chart knows
// where its record sits (track, note, follower) and finds it through the
// play session at every read, so saving, which replaces the chart's note
// lists, or a chart that grows never leaves it reading freed memory. A note
// made outside a chart, or one left over from an earlier play, reads a
// record of its own.
class NoteRecord {
public:
  Map::Note_QV* get() const {
    if (bound_) {
      const Main::PlaySession& session = Main::PlaySession::Current();
      if (session.serial == session_)
        if (Map::Note_QV* record = session.Resolve(id_)) return record;
    }
    return own_.get();
  }
  Map::Note_QV* operator->() const { return get(); }
  Map::Note_QV& operator*() const { return *get(); }

  // From now on the record at `id` in the current session's chart.
  void Bind(const Main::ChartNoteId& id) {
    id_ = id;
    session_ = Main::PlaySession::Current().serial;
    bound_ = true;
  }
  // From now on a record of the note's own, starting as `record`.
  void Keep(const Map::Note_QV& record) {
    *own_ = record;
    bound_ = false;
  }

  NoteRecord() = default;
  NoteRecord(const NoteRecord& o)
      : id_(o.id_),
        session_(o.session_),
        bound_(o.bound_),
        own_(std::make_unique<Map::Note_QV>(*o.own_)) {}
  NoteRecord& operator=(const NoteRecord& o) {
    id_ = o.id_;
    session_ = o.session_;
    bound_ = o.bound_;
    *own_ = *o.own_;
    return *this;
  }

  bool bound() const { return bound_; }
  const Main::ChartNoteId& id() const { return id_; }

private:
  Main::ChartNoteId id_;
  uint64_t session_ = 0;
  bool bound_ = false;
  // Apart from the rest: the rest is read every frame of a flying note and
  // sits among what else that frame reads; the record of its own is seldom read.
  std::unique_ptr<Map::Note_QV> own_ = std::make_unique<Map::Note_QV>();
};

}  // namespace Note
