#include "game/chart/ChartReader.h"

#include <cmath>
#include <limits>
#include <string>

#include <simdjson.h>

#include "game/chart/QvTqv.h"

namespace Map {

namespace od = simdjson::ondemand;

namespace {

// simdjson only says that the text is broken; the author needs to know where.
const char* FirstInvalidUtf8(const char* text, size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < size) {
    const unsigned char c = p[i];
    size_t extra;
    uint32_t min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000;
    } else {
      return text + i;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= size || (p[i + k] & 0xC0) != 0x80) return text + i;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return text + i;
    i += extra + 1;
  }
  return nullptr;
}

// Ends the whole read; caught once at the top.
struct ReadFailure {
  std::string message;
  const char* where;  // null when the text gives no position
};

const char* TypeName(od::value& v) {
  od::json_type t;
  if (v.type().get(t)) return "an invalid value";
  switch (t) {
    case od::json_type::array: return "an array";
    case od::json_type::object: return "an object";
    case od::json_type::number: return "a number";
    case od::json_type::string: return "a string";
    case od::json_type::boolean: return "a boolean";
    case od::json_type::null: return "null";
  }
  return "an unknown value";
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

class Walker {
public:
  Walker(std::string_view text, bool forPlay, std::vector<ChartError>& recovered)
      : text_(text), forPlay_(forPlay), recovered_(recovered) {}

  void SetDocument(od::document* doc) { doc_ = doc; }

  [[noreturn]] void Fail(simdjson::error_code err) {
    if (err == simdjson::UTF8_ERROR)
      FailAt(FirstInvalidUtf8(text_.data(), text_.size()), "the chart is not UTF-8 text");
    throw ReadFailure{std::string("the chart is not valid JSON: ") + simdjson::error_message(err),
                      Location()};
  }
  void Check(simdjson::error_code err) {
    if (err) Fail(err);
  }
  [[noreturn]] void FailAt(const char* where, std::string message) {
    throw ReadFailure{std::move(message), where};
  }

  const char* Location() {
    const char* p = nullptr;
    if (doc_ && !doc_->current_location().get(p)) return p;
    return nullptr;
  }
  const char* Location(od::value& v) {
    const char* p = nullptr;
    if (!v.current_location().get(p)) return p;
    return Location();
  }

  // A value that is well-formed JSON but unusable where it stands. Inside a
  // note it is noted and skipped so one broken note cannot cost the author the
  // whole chart; anywhere else the read stops. `consumed` tells whether the
  // value was already read past.
  void Bad(od::value& v, bool consumed, const char* where, std::string message) {
    od::json_type type;
    if (!consumed && v.type().get(type))
      FailAt(where, "the chart is not valid JSON: a value is missing or malformed here");
    if (noteDepth_ == 0) FailAt(where, std::move(message));
    if (!consumed) Skip(v);
    ChartError e;
    e.message = std::move(message);
    SetPosition(e, where);
    recovered_.push_back(std::move(e));
  }

  void SetPosition(ChartError& e, const char* where) {
    if (!where || where < text_.data() || where > text_.data() + text_.size()) return;
    e.hasPosition = true;
    e.offset = static_cast<size_t>(where - text_.data());
    ChartReader::Locate(text_, e.offset, e.line, e.column);
  }

  // Walks a value fully, so that even members we do not read must be JSON.
  void Skip(od::value v) {
    od::json_type t;
    Check(v.type().get(t));
    switch (t) {
      case od::json_type::object: {
        od::object o;
        Check(v.get_object().get(o));
        for (auto f : o) {
          od::field field;
          Check(std::move(f).get(field));
          std::string_view key;
          Check(field.unescaped_key().get(key));
          Skip(field.value());
        }
        break;
      }
      case od::json_type::array: {
        od::array a;
        Check(v.get_array().get(a));
        for (auto e : a) {
          od::value item;
          Check(e.get(item));
          Skip(item);
        }
        break;
      }
      case od::json_type::number: {
        double d;
        Check(v.get_double().get(d));
        break;
      }
      case od::json_type::string: {
        std::string_view s;
        Check(v.get_string().get(s));
        break;
      }
      case od::json_type::boolean: {
        const char* where = Location(v);
        bool b;
        if (v.get_bool().get(b))
          FailAt(where, "the chart is not valid JSON: a word that is not true, false or null");
        break;
      }
      case od::json_type::null: {
        const char* where = Location(v);
        bool isNull = false;
        if (v.is_null().get(isNull) || !isNull)
          FailAt(where, "the chart is not valid JSON: a word that is not true, false or null");
        break;
      }
    }
  }

  void Float(od::value v, std::string_view member, float& out) {
    const char* where = nullptr;
    double d;
    auto err = v.get_double().get(d);
    if (!err) {
      out = static_cast<float>(d);
      return;
    }
    if (err != simdjson::INCORRECT_TYPE) Fail(err);
    where = Location(v);
    std::string_view s;
    if (!v.get_string().get(s)) {
      // What the writer puts down for values that have no JSON number.
      if (s == "NaN") {
        out = std::numeric_limits<float>::quiet_NaN();
      } else if (s == "Infinity") {
        out = std::numeric_limits<float>::infinity();
      } else if (s == "-Infinity") {
        out = -std::numeric_limits<float>::infinity();
      } else {
        Bad(v, true, where, Quote(member) + " should be a number, not the string " + Quote(s));
      }
      return;
    }
    Bad(v, false, where, Quote(member) + " should be a number, not " + TypeName(v));
  }

  // Integers, also written as a whole float (3.0). False when the value was
  // bad and has been dealt with.
  bool Integer(od::value& v, std::string_view member, int64_t& out, bool allowName) {
    const char* where = nullptr;
    auto err = v.get_int64().get(out);
    if (!err) return true;
    if (err != simdjson::INCORRECT_TYPE && err != simdjson::NUMBER_OUT_OF_RANGE) Fail(err);
    where = Location(v);
    double d;
    auto derr = v.get_double().get(d);
    if (!derr) {
      if (std::trunc(d) == d && std::fabs(d) < 9.0e18) {
        out = static_cast<int64_t>(d);
        return true;
      }
      Bad(v, true, where, Quote(member) + " should be a whole number");
      return false;
    }
    if (derr != simdjson::INCORRECT_TYPE) Fail(derr);
    if (allowName) return false;  // the caller reads it as a name
    Bad(v, false, where, Quote(member) + " should be a whole number, not " + TypeName(v));
    return false;
  }

  void Int32(od::value v, std::string_view member, int32_t& out) {
    int64_t i;
    if (!Integer(v, member, i, false)) return;
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
      Bad(v, true, Location(v), Quote(member) + " is out of range");
      return;
    }
    out = static_cast<int32_t>(i);
  }

  void Bool(od::value v, std::string_view member, bool& out) {
    auto err = v.get_bool().get(out);
    if (!err) return;
    if (err != simdjson::INCORRECT_TYPE) Fail(err);
    Bad(v, false, Location(v), Quote(member) + " should be true or false, not " + TypeName(v));
  }

  void String(od::value v, std::string_view member, std::string& out) {
    std::string_view s;
    auto err = v.get_string().get(s);
    if (!err) {
      out.assign(s);
      return;
    }
    if (err != simdjson::INCORRECT_TYPE) Fail(err);
    Bad(v, false, Location(v), Quote(member) + " should be a string, not " + TypeName(v));
  }

  void NullableString(od::value v, std::string_view member, std::optional<std::string>& out) {
    bool isNull = false;
    if (!v.is_null().get(isNull) && isNull) {
      out.reset();
      return;
    }
    std::string s;
    const size_t before = recovered_.size();
    String(v, member, s);
    if (recovered_.size() == before) out = std::move(s);
  }

  // An enumeration by number or by name. `parseName` and `fromInt` give
  // nullopt for names and numbers that are not members.
  template <class E, class ParseName, class FromInt>
  void Enum(od::value v, std::string_view member, E& out, ParseName parseName, FromInt fromInt) {
    int64_t i;
    const size_t before = recovered_.size();
    if (Integer(v, member, i, true)) {
      if (auto e = fromInt(i)) {
        out = *e;
      } else {
        Bad(v, true, Location(v),
            Quote(member) + ": " + std::to_string(i) + " is not one of its values");
      }
      return;
    }
    if (recovered_.size() != before) return;  // a fractional number, already noted
    const char* where = Location(v);
    std::string_view s;
    auto err = v.get_string().get(s);
    if (err == simdjson::INCORRECT_TYPE) {
      Bad(v, false, where, Quote(member) + " should be a number or a name, not " + TypeName(v));
      return;
    }
    Check(err);
    if (auto e = parseName(s)) {
      out = *e;
    } else {
      Bad(v, true, where, Quote(member) + ": " + Quote(s) + " is not one of its names");
    }
  }

  void Theme(od::value v, std::string_view member, ThemeType& out) {
    Enum(v, member, out, ChartEnums::ParseThemeType, ChartEnums::ThemeTypeFromInt);
  }

  // False when the value was not an object (and has been dealt with).
  template <class Fn>
  bool Object(od::value v, std::string_view member, Fn&& eachField) {
    od::object o;
    auto err = v.get_object().get(o);
    if (err == simdjson::INCORRECT_TYPE) {
      Bad(v, false, Location(v), Quote(member) + " should be an object, not " + TypeName(v));
      return false;
    }
    Check(err);
    for (auto f : o) {
      od::field field;
      Check(std::move(f).get(field));
      std::string_view key;
      Check(field.unescaped_key().get(key));
      eachField(key, field.value());
    }
    return true;
  }

  template <class Fn>
  void Array(od::value v, std::string_view member, Fn&& eachItem) {
    od::array a;
    auto err = v.get_array().get(a);
    if (err == simdjson::INCORRECT_TYPE) {
      Bad(v, false, Location(v), Quote(member) + " should be an array, not " + TypeName(v));
      return;
    }
    Check(err);
    for (auto e : a) {
      od::value item;
      Check(e.get(item));
      eachItem(item);
    }
  }

  bool IsNull(od::value& v) {
    bool isNull = false;
    return !v.is_null().get(isNull) && isNull;
  }

  std::optional<FlexibleFloat> Segment(od::value v) {
    float startTime = 0, endTime = 0, startValue = 0, endValue = 0;
    int32_t curve = 0;
    std::optional<std::string> keyName;
    const bool isObject = Object(v, "FlexibleFloats", [&](std::string_view key, od::value field) {
      if (key == "Curve")
        Int32(field, key, curve);  // any number: unknown curves ease linearly
      else if (key == "EndTime")
        Float(field, key, endTime);
      else if (key == "EndValue")
        Float(field, key, endValue);
      else if (key == "StartTime")
        Float(field, key, startTime);
      else if (key == "StartValue")
        Float(field, key, startValue);
      else if (key == "KeyName")
        NullableString(field, key, keyName);
      else
        Skip(field);
    });
    if (!isObject) return std::nullopt;
    FlexibleFloat segment(startTime, endTime, startValue, endValue, static_cast<EasingType>(curve));
    segment.SetKeyName(std::move(keyName));
    return segment;
  }

  void EventValues(od::value v, std::map<InteractiveEvent, float>& out) {
    Object(v, "EventValue", [&](std::string_view key, od::value field) {
      const auto event = ChartEnums::ParseInteractiveEvent(key);
      if (!event) {
        Bad(field, false, Location(field),
            "\"EventValue\": " + Quote(key) + " is not an event name");
        return;
      }
      float value = 0;
      const size_t before = recovered_.size();
      Float(field, key, value);
      if (recovered_.size() == before) out[*event] = value;
    });
  }

  Note_QV Note(od::value v, std::string_view member) {
    Note_QV note;
    od::object o;
    auto err = v.get_object().get(o);
    if (err == simdjson::INCORRECT_TYPE)
      FailAt(Location(v), Quote(member) + " should be an object, not " + TypeName(v));
    Check(err);
    ++noteDepth_;
    for (auto f : o) {
      od::field field;
      Check(std::move(f).get(field));
      std::string_view key;
      Check(field.unescaped_key().get(key));
      od::value value = field.value();
      if (key == "InteractiveEvents") {
        Enum(value, key, note.InteractiveEvents, ChartEnums::ParseInteractiveEvent, [](int64_t i) {
          return i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()
                     ? std::nullopt
                     : std::optional(static_cast<InteractiveEvent>(static_cast<int32_t>(i)));
        });
      } else if (key == "EventValue") {
        if (forPlay_)
          Skip(value);
        else
          EventValues(value, note.EventValue);
      } else if (key == "ParentTrackKeyNum") {
        Int32(value, key, note.ParentTrackKeyNum);
      } else if (key == "JudgeTime") {
        Float(value, key, note.JudgeTime);
      } else if (key == "TimeFloat") {
        if (forPlay_) {
          Skip(value);
        } else {
          Object(value, key, [&](std::string_view k, od::value segments) {
            if (k != "FlexibleFloats") return Skip(segments);
            Array(segments, k, [&](od::value s) {
              if (auto segment = Segment(s)) note.TimeFloat.Add(std::move(*segment));
            });
          });
        }
      } else if (key == "TrackValue") {
        Float(value, key, note.TrackValue);
      } else if (key == "VisibleNoteLength") {
        Float(value, key, note.VisibleNoteLength);
      } else if (key == "Type") {
        Enum(value, key, note.Type, ChartEnums::ParseNoteType, ChartEnums::NoteTypeFromInt);
      } else if (key == "ClipNum") {
        Int32(value, key, note.ClipNum);
      } else if (key == "IsHoldBody") {
        Bool(value, key, note.IsHoldBody);
      } else {
        Skip(value);
      }
    }
    --noteDepth_;
    return note;
  }

  IntegralNote_QV Group(od::value v) {
    IntegralNote_QV group;
    Object(v, "NoteList", [&](std::string_view key, od::value field) {
      if (key == "MasterNote") {
        group.MasterNote = Note(field, key);
      } else if (key == "UnrealNotes") {
        Array(field, key, [&](od::value n) { group.UnrealNotes.push_back(Note(n, key)); });
      } else {
        Skip(field);
      }
    });
    return group;
  }

  TrackController_QV Track(od::value v) {
    TrackController_QV track;
    Object(v, "TrackQv", [&](std::string_view key, od::value field) {
      if (key == "NoteList")
        Array(field, key, [&](od::value g) { track.NoteList.push_back(Group(g)); });
      else if (key == "TrackKeyNum")
        Int32(field, key, track.TrackKeyNum);
      else if (key == "TrackValue")
        Float(field, key, track.TrackValue);
      else
        Skip(field);
    });
    return track;
  }

  MainCommander_QV Header(od::value v) {
    MainCommander_QV h;
    Object(v, "MainQv", [&](std::string_view key, od::value field) {
      if (key == "MapAuthor") {
        NullableString(field, key, h.MapAuthor);
      } else if (key == "MusicAuthor") {
        NullableString(field, key, h.MusicAuthor);
      } else if (key == "Artist") {
        NullableString(field, key, h.Artist);
      } else if (key == "BackgroundPath") {
        NullableString(field, key, h.BackgroundPath);
      } else if (key == "TimeOffset") {
        Float(field, key, h.TimeOffset);
      } else if (key == "Speed") {
        Float(field, key, h.Speed);
      } else if (key == "Size") {
        const char* where = Location(field);
        size_t count = 0;
        std::array<float, 2> size = h.Size;
        Array(field, key, [&](od::value item) {
          float f = 0;
          Float(item, key, f);
          if (count < 2) size[count] = f;
          ++count;
        });
        // The editor reads exactly two entries; any other count is a broken header.
        if (count != 2)
          FailAt(where, "\"Size\" should hold two numbers, not " + std::to_string(count));
        h.Size = size;
      } else if (key == "NeregolDreamLevel") {
        Float(field, key, h.NeregolDreamLevel);
      } else if (key == "RelativeAudioPath") {
        String(field, key, h.RelativeAudioPath);
      } else if (key == "NoteClipNum") {
        Int32(field, key, h.NoteClipNum);
      } else if (key == "BackgroundTheme") {
        Theme(field, key, h.BackgroundTheme);
      } else if (key == "JudgementTheme") {
        Theme(field, key, h.JudgementTheme);
      } else {
        Skip(field);
      }
    });
    return h;
  }

  TimingPoint_QV Point(od::value v) {
    TimingPoint_QV p;
    Object(v, "TimingPoints", [&](std::string_view key, od::value field) {
      if (key == "Time")
        Float(field, key, p.Time);
      else if (key == "Bpm")
        Float(field, key, p.Bpm);
      else if (key == "Beat")
        Float(field, key, p.Beat);
      else
        Skip(field);
    });
    return p;
  }

  std::unique_ptr<QvTqv> Root(od::document& doc) {
    od::object root;
    auto err = doc.get_object().get(root);
    if (err == simdjson::INCORRECT_TYPE) FailAt(Location(), "a chart must be a JSON object");
    if (err == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
      // Told apart only by the last character: a cut-off file or text after the chart.
      size_t end = text_.size();
      while (end > 0 && (text_[end - 1] == ' ' || text_[end - 1] == '\n' ||
                         text_[end - 1] == '\r' || text_[end - 1] == '\t'))
        --end;
      FailAt(end > 0 ? text_.data() + end - 1 : nullptr,
             "the chart is not valid JSON: it is cut off, or text follows its closing brace");
    }
    Check(err);

    std::optional<MainCommander_QV> header;
    std::optional<std::vector<TrackController_QV>> tracks;
    std::optional<std::vector<TimingPoint_QV>> points;
    std::optional<std::vector<int32_t>> deviations;
    for (auto f : root) {
      od::field field;
      Check(std::move(f).get(field));
      std::string_view key;
      Check(field.unescaped_key().get(key));
      od::value value = field.value();
      if (key == "MainQv") {
        if (IsNull(value)) {
          header.reset();
          continue;
        }
        header = Header(value);
      } else if (key == "TrackQv") {
        if (IsNull(value)) {
          tracks.reset();
          continue;
        }
        if (!tracks) tracks.emplace();
        Array(value, key, [&](od::value t) { tracks->push_back(Track(t)); });
      } else if (key == "TimingPoints") {
        if (IsNull(value)) continue;
        if (!points) points.emplace();
        if (forPlay_) {
          Array(value, key, [&](od::value p) { Skip(p); });
        } else {
          Array(value, key, [&](od::value p) { points->push_back(Point(p)); });
        }
      } else if (key == "JudgedDeviation") {
        if (IsNull(value)) {
          deviations.reset();
          continue;
        }
        if (!deviations) deviations.emplace();
        Array(value, key, [&](od::value d) {
          int32_t i = 0;
          Int32(d, key, i);
          deviations->push_back(i);
        });
      } else {
        Skip(value);
      }
    }
    // The document is used up exactly when it has no current location left.
    const char* rest = nullptr;
    if (!doc.current_location().get(rest)) FailAt(rest, "unexpected text after the chart");

    if (forPlay_) {
      // Gameplay starts from an empty chart and takes what the text offers.
      auto map = std::make_unique<QvTqv>(
          header ? std::move(*header) : MainCommander_QV{},
          tracks ? std::move(*tracks) : std::vector<TrackController_QV>{}, std::nullopt);
      if (deviations) map->JudgedDeviation = std::move(deviations);
      return map;
    }
    if (!header) FailAt(nullptr, "argument missing: mainQv (the chart has no \"MainQv\" header)");
    if (!tracks)
      FailAt(nullptr, "argument missing: trackQv (the chart has no \"TrackQv\" track list)");
    return std::make_unique<QvTqv>(std::move(*header), std::move(*tracks), std::move(deviations),
                                   std::move(points));
  }

private:
  std::string_view text_;
  bool forPlay_;
  std::vector<ChartError>& recovered_;
  od::document* doc_ = nullptr;
  int noteDepth_ = 0;
};

// The fast path. simdjson's DOM parser validates the whole text with the
// best instructions the machine has, and walking its tape is cheap, but it
// keeps no positions. So this walker only handles charts in which every
// value is usable; at the first thing it would have to report it gives up
// and the position-keeping walker above reads the chart instead, which keeps
// it the one place where the rules for bad values live.
struct FastPathMiss {};

class DomWalker {
public:
  explicit DomWalker(bool forPlay) : forPlay_(forPlay) {}

  std::unique_ptr<QvTqv> Root(simdjson::dom::element e) {
    std::optional<MainCommander_QV> header;
    std::optional<std::vector<TrackController_QV>> tracks;
    std::optional<std::vector<TimingPoint_QV>> points;
    std::optional<std::vector<int32_t>> deviations;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      const simdjson::dom::element v = field.value;
      if (key == "MainQv") {
        if (v.is_null()) {
          header.reset();
          continue;
        }
        header = Header(v);
      } else if (key == "TrackQv") {
        if (v.is_null()) {
          tracks.reset();
          continue;
        }
        if (!tracks) tracks.emplace();
        const simdjson::dom::array items = Arr(v);
        tracks->reserve(tracks->size() + items.size());
        for (auto t : items) tracks->push_back(Track(t));
      } else if (key == "TimingPoints") {
        if (v.is_null()) continue;
        if (!points) points.emplace();
        const simdjson::dom::array items = Arr(v);
        if (!forPlay_)
          for (auto p : items) points->push_back(Point(p));
      } else if (key == "JudgedDeviation") {
        if (v.is_null()) {
          deviations.reset();
          continue;
        }
        if (!deviations) deviations.emplace();
        for (auto d : Arr(v)) deviations->push_back(Int32(d));
      }
    }
    if (forPlay_) {
      auto map = std::make_unique<QvTqv>(
          header ? std::move(*header) : MainCommander_QV{},
          tracks ? std::move(*tracks) : std::vector<TrackController_QV>{}, std::nullopt);
      if (deviations) map->JudgedDeviation = std::move(deviations);
      return map;
    }
    if (!header || !tracks) throw FastPathMiss{};
    return std::make_unique<QvTqv>(std::move(*header), std::move(*tracks), std::move(deviations),
                                   std::move(points));
  }

private:
  static simdjson::dom::object Obj(simdjson::dom::element e) {
    simdjson::dom::object o;
    if (e.get_object().get(o)) throw FastPathMiss{};
    return o;
  }
  static simdjson::dom::array Arr(simdjson::dom::element e) {
    simdjson::dom::array a;
    if (e.get_array().get(a)) throw FastPathMiss{};
    return a;
  }

  static float Float(simdjson::dom::element e) {
    double d;
    if (!e.get_double().get(d)) return static_cast<float>(d);
    std::string_view s;
    if (e.get_string().get(s)) throw FastPathMiss{};
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    throw FastPathMiss{};
  }
  static int64_t Integer(simdjson::dom::element e) {
    switch (e.type()) {
      case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
      case simdjson::dom::element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        if (std::trunc(d) == d && std::fabs(d) < 9.0e18) return static_cast<int64_t>(d);
        throw FastPathMiss{};
      }
      default: throw FastPathMiss{};
    }
  }
  static int32_t Int32(simdjson::dom::element e) {
    const int64_t i = Integer(e);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      throw FastPathMiss{};
    return static_cast<int32_t>(i);
  }
  static bool Bool(simdjson::dom::element e) {
    bool b;
    if (e.get_bool().get(b)) throw FastPathMiss{};
    return b;
  }
  static std::string String(simdjson::dom::element e) {
    std::string_view s;
    if (e.get_string().get(s)) throw FastPathMiss{};
    return std::string(s);
  }
  static std::optional<std::string> NullableString(simdjson::dom::element e) {
    if (e.is_null()) return std::nullopt;
    return String(e);
  }
  template <class E, class ParseName, class FromInt>
  static E Enum(simdjson::dom::element e, ParseName parseName, FromInt fromInt) {
    std::optional<E> value;
    std::string_view s;
    if (!e.get_string().get(s))
      value = parseName(s);
    else
      value = fromInt(Integer(e));
    if (!value) throw FastPathMiss{};
    return *value;
  }
  static ThemeType Theme(simdjson::dom::element e) {
    return Enum<ThemeType>(e, ChartEnums::ParseThemeType, ChartEnums::ThemeTypeFromInt);
  }

  static FlexibleFloat Segment(simdjson::dom::element e) {
    float startTime = 0, endTime = 0, startValue = 0, endValue = 0;
    int32_t curve = 0;
    std::optional<std::string> keyName;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      if (key == "Curve")
        curve = Int32(field.value);
      else if (key == "EndTime")
        endTime = Float(field.value);
      else if (key == "EndValue")
        endValue = Float(field.value);
      else if (key == "StartTime")
        startTime = Float(field.value);
      else if (key == "StartValue")
        startValue = Float(field.value);
      else if (key == "KeyName")
        keyName = NullableString(field.value);
    }
    FlexibleFloat segment(startTime, endTime, startValue, endValue, static_cast<EasingType>(curve));
    segment.SetKeyName(std::move(keyName));
    return segment;
  }

  Note_QV Note(simdjson::dom::element e) const {
    Note_QV note;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      const simdjson::dom::element v = field.value;
      if (key == "InteractiveEvents") {
        note.InteractiveEvents =
            Enum<InteractiveEvent>(v, ChartEnums::ParseInteractiveEvent, [](int64_t i) {
              return i < std::numeric_limits<int32_t>::min() ||
                             i > std::numeric_limits<int32_t>::max()
                         ? std::nullopt
                         : std::optional(static_cast<InteractiveEvent>(static_cast<int32_t>(i)));
            });
      } else if (key == "EventValue") {
        if (forPlay_) continue;
        for (auto ev : Obj(v)) {
          const auto event = ChartEnums::ParseInteractiveEvent(ev.key);
          if (!event) throw FastPathMiss{};
          note.EventValue[*event] = Float(ev.value);
        }
      } else if (key == "ParentTrackKeyNum") {
        note.ParentTrackKeyNum = Int32(v);
      } else if (key == "JudgeTime") {
        note.JudgeTime = Float(v);
      } else if (key == "TimeFloat") {
        if (forPlay_) continue;
        for (auto member : Obj(v)) {
          if (member.key != "FlexibleFloats") continue;
          for (auto s : Arr(member.value)) note.TimeFloat.Add(Segment(s));
        }
      } else if (key == "TrackValue") {
        note.TrackValue = Float(v);
      } else if (key == "VisibleNoteLength") {
        note.VisibleNoteLength = Float(v);
      } else if (key == "Type") {
        note.Type = Enum<NoteType>(v, ChartEnums::ParseNoteType, ChartEnums::NoteTypeFromInt);
      } else if (key == "ClipNum") {
        note.ClipNum = Int32(v);
      } else if (key == "IsHoldBody") {
        note.IsHoldBody = Bool(v);
      }
    }
    return note;
  }

  IntegralNote_QV Group(simdjson::dom::element e) const {
    IntegralNote_QV group;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      if (key == "MasterNote") {
        group.MasterNote = Note(field.value);
      } else if (key == "UnrealNotes") {
        for (auto n : Arr(field.value)) group.UnrealNotes.push_back(Note(n));
      }
    }
    return group;
  }

  TrackController_QV Track(simdjson::dom::element e) const {
    TrackController_QV track;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      if (key == "NoteList") {
        const simdjson::dom::array items = Arr(field.value);
        track.NoteList.reserve(track.NoteList.size() + items.size());
        for (auto g : items) track.NoteList.push_back(Group(g));
      } else if (key == "TrackKeyNum") {
        track.TrackKeyNum = Int32(field.value);
      } else if (key == "TrackValue") {
        track.TrackValue = Float(field.value);
      }
    }
    return track;
  }

  static MainCommander_QV Header(simdjson::dom::element e) {
    MainCommander_QV h;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      const simdjson::dom::element v = field.value;
      if (key == "MapAuthor") {
        h.MapAuthor = NullableString(v);
      } else if (key == "MusicAuthor") {
        h.MusicAuthor = NullableString(v);
      } else if (key == "Artist") {
        h.Artist = NullableString(v);
      } else if (key == "BackgroundPath") {
        h.BackgroundPath = NullableString(v);
      } else if (key == "TimeOffset") {
        h.TimeOffset = Float(v);
      } else if (key == "Speed") {
        h.Speed = Float(v);
      } else if (key == "Size") {
        const simdjson::dom::array items = Arr(v);
        if (items.size() != 2) throw FastPathMiss{};
        h.Size = {Float(items.at(0).value_unsafe()), Float(items.at(1).value_unsafe())};
      } else if (key == "NeregolDreamLevel") {
        h.NeregolDreamLevel = Float(v);
      } else if (key == "RelativeAudioPath") {
        h.RelativeAudioPath = String(v);
      } else if (key == "NoteClipNum") {
        h.NoteClipNum = Int32(v);
      } else if (key == "BackgroundTheme") {
        h.BackgroundTheme = Theme(v);
      } else if (key == "JudgementTheme") {
        h.JudgementTheme = Theme(v);
      }
    }
    return h;
  }

  static TimingPoint_QV Point(simdjson::dom::element e) {
    TimingPoint_QV p;
    for (auto field : Obj(e)) {
      const std::string_view key = field.key;
      if (key == "Time")
        p.Time = Float(field.value);
      else if (key == "Bpm")
        p.Bpm = Float(field.value);
      else if (key == "Beat")
        p.Beat = Float(field.value);
    }
    return p;
  }

  bool forPlay_;
};

}  // namespace

void ChartReader::Locate(std::string_view text, size_t offset, int& line, int& column) {
  if (offset > text.size()) offset = text.size();
  line = 1;
  column = 1;
  for (size_t i = 0; i < offset; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;  // continuation bytes belong to the character before
    }
  }
}

ChartParseResult ChartReader::Read(std::string_view text, bool forPlay) {
  return Read(text, forPlay, true);
}

ChartParseResult ChartReader::Read(std::string_view text, bool forPlay, bool allowFastPath) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  ChartParseResult result;
  simdjson::padded_string padded(text);
  if (allowFastPath) {
    // One parser per thread keeps its buffers between charts.
    thread_local simdjson::dom::parser domParser;
    simdjson::dom::element root;
    if (!domParser.parse(padded).get(root)) {
      try {
        result.map = DomWalker(forPlay).Root(root);
        return result;
      } catch (const FastPathMiss&) {
        // Something to report: read it again with positions.
      }
    }
  }
  thread_local od::parser parser;
  Walker walker(std::string_view(padded.data(), padded.size()), forPlay, result.recovered);
  try {
    od::document doc;
    auto err = parser.iterate(padded).get(doc);
    if (err) walker.Fail(err);
    walker.SetDocument(&doc);
    result.map = walker.Root(doc);
  } catch (const ReadFailure& failure) {
    ChartError e;
    e.message = failure.message;
    walker.SetPosition(e, failure.where);
    result.map.reset();
    result.error = std::move(e);
    result.recovered.clear();
  }
  return result;
}

}  // namespace Map
