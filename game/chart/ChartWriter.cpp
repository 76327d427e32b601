#include "game/chart/ChartWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <simdjson.h>

#include "game/chart/QvTqv.h"

namespace Map {

namespace {

// nlohmann prints NaN and infinities as null, which no reader can turn back
// into a float, so a chart holding one could be saved but never opened again.
// They are written as the strings the readers accept for them instead.
const char* NonFiniteName(float v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

ChartJson FloatJson(float v) {
  if (!std::isfinite(v)) return ChartJson(NonFiniteName(v));
  return ChartJson(v);
}

ChartJson StringJson(const std::optional<std::string>& s) {
  return s ? ChartJson(*s) : ChartJson(nullptr);
}

class TextWriter {
public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void Chart(const QvTqv& map) {
    BeginObject();
    Key("MainQv");
    Header(map.MainQv);
    Key("TrackQv");
    Array(map.TrackQv, [&](const TrackController_QV& t) { Track(t); });
    Key("TimingPoints");
    Array(map.TimingPoints, [&](const TimingPoint_QV& p) { TimingPoint(p); });
    Key("JudgedDeviation");
    if (map.JudgedDeviation)
      Array(*map.JudgedDeviation, [&](int32_t d) { Int(d); });
    else
      out_ += "null";
    EndObject();
  }

private:
  void Header(const MainCommander_QV& h) {
    BeginObject();
    Key("MapAuthor");
    String(h.MapAuthor);
    Key("MusicAuthor");
    String(h.MusicAuthor);
    Key("Artist");
    String(h.Artist);
    Key("BackgroundPath");
    String(h.BackgroundPath);
    Key("TimeOffset");
    Float(h.TimeOffset);
    Key("Speed");
    Float(h.Speed);
    Key("Size");
    Array(h.Size, [&](float v) { Float(v); });
    Key("NeregolDreamLevel");
    Float(h.NeregolDreamLevel);
    Key("RelativeAudioPath");
    String(h.RelativeAudioPath);
    Key("NoteClipNum");
    Int(h.NoteClipNum);
    Key("BackgroundTheme");
    Theme(h.BackgroundTheme);
    Key("JudgementTheme");
    Theme(h.JudgementTheme);
    EndObject();
  }

  void Track(const TrackController_QV& t) {
    BeginObject();
    Key("NoteList");
    Array(t.NoteList, [&](const IntegralNote_QV& g) { Group(g); });
    Key("TrackKeyNum");
    Int(t.TrackKeyNum);
    Key("TrackValue");
    Float(t.TrackValue);
    EndObject();
  }

  void Group(const IntegralNote_QV& g) {
    BeginObject();
    Key("MasterNote");
    Note(g.MasterNote);
    Key("UnrealNotes");
    Array(g.UnrealNotes, [&](const Note_QV& n) { Note(n); });
    EndObject();
  }

  void Note(const Note_QV& n) {
    BeginObject();
    Key("InteractiveEvents");
    Int(static_cast<int32_t>(n.InteractiveEvents));
    Key("EventValue");
    if (n.EventValue.empty()) {
      out_ += "{}";
    } else {
      BeginObject();
      for (const auto& [event, value] : n.EventValue) {
        Key(ChartEnums::ToString(event));
        Float(value);
      }
      EndObject();
    }
    Key("ParentTrackKeyNum");
    Int(n.ParentTrackKeyNum);
    Key("JudgeTime");
    Float(n.JudgeTime);
    Key("TimeFloat");
    BeginObject();
    Key("FlexibleFloats");
    Array(n.TimeFloat.FlexibleFloats, [&](const FlexibleFloat& s) { Segment(s); });
    EndObject();
    Key("TrackValue");
    Float(n.TrackValue);
    Key("VisibleNoteLength");
    Float(n.VisibleNoteLength);
    Key("Type");
    Int(static_cast<int32_t>(n.Type));
    Key("ClipNum");
    Int(n.ClipNum);
    Key("IsHoldBody");
    out_ += n.IsHoldBody ? "true" : "false";
    EndObject();
  }

  void Segment(const FlexibleFloat& s) {
    BeginObject();
    Key("Curve");
    Int(static_cast<int32_t>(s.Curve()));
    Key("EndTime");
    Float(s.EndTime());
    Key("EndValue");
    Float(s.EndValue());
    Key("StartTime");
    Float(s.StartTime());
    Key("StartValue");
    Float(s.StartValue());
    Key("KeyName");
    String(s.KeyName());
    EndObject();
  }

  void TimingPoint(const TimingPoint_QV& p) {
    BeginObject();
    Key("Time");
    Float(p.Time);
    Key("Bpm");
    Float(p.Bpm);
    Key("Beat");
    Float(p.Beat);
    EndObject();
  }

  // Layout as nlohmann's dump(2): "{", then each member on its own line one
  // level deeper, "}" back on the outer level; empty containers stay "{}"/"[]".
  void BeginObject() {
    out_ += '{';
    ++depth_;
    first_ = true;
  }
  void EndObject() { Close('}'); }
  void Close(char c) {
    --depth_;
    out_ += '\n';
    out_.append(static_cast<size_t>(depth_) * 2, ' ');
    out_ += c;
    first_ = false;
  }
  void NextItem() {
    if (!first_) out_ += ',';
    out_ += '\n';
    out_.append(static_cast<size_t>(depth_) * 2, ' ');
    first_ = false;
  }
  // Member names are ours (and event names), none needs escaping.
  void Key(std::string_view name) {
    NextItem();
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }
  template <class Range, class Fn>
  void Array(const Range& items, Fn&& each) {
    if (std::begin(items) == std::end(items)) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    ++depth_;
    first_ = true;
    for (const auto& item : items) {
      NextItem();
      each(item);
    }
    Close(']');
  }

  void Int(int32_t v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
  }
  void Float(float v) {
    if (!std::isfinite(v)) {
      out_ += '"';
      out_ += NonFiniteName(v);
      out_ += '"';
      return;
    }
    // nlohmann's own float printer, so the digits are exactly those of dump().
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
  }
  void Theme(ThemeType t) {
    const std::string_view name = ChartEnums::Name(t);
    if (name.empty()) {
      Int(static_cast<int32_t>(t));  // a value set by code outside the three themes
      return;
    }
    EscapedString(name);
  }
  void String(const std::optional<std::string>& s) {
    if (s)
      EscapedString(*s);
    else
      out_ += "null";
  }
  void EscapedString(std::string_view s) {
    if (!simdjson::validate_utf8(s.data(), s.size())) {
      // Strings set by code may be broken UTF-8; write them as nlohmann does
      // with replacement characters rather than produce an unreadable file.
      out_ += ChartJson(std::string(s))
                  .dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
      return;
    }
    out_ += '"';
    size_t plain = 0;  // start of the run of characters that go out as they are
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(s.data() + plain, i - plain);
      plain = i + 1;
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default: {
          static constexpr char Hex[] = "0123456789abcdef";
          out_ += "\\u00";
          out_ += Hex[c >> 4];
          out_ += Hex[c & 15];
        }
      }
    }
    out_.append(s.data() + plain, s.size() - plain);
    out_ += '"';
  }

  std::string& out_;
  int depth_ = 0;
  bool first_ = true;
};

ChartJson NoteJson(const Note_QV& n) {
  ChartJson j = ChartJson::object();
  j["InteractiveEvents"] = static_cast<int32_t>(n.InteractiveEvents);
  ChartJson events = ChartJson::object();
  for (const auto& [event, value] : n.EventValue)
    events[ChartEnums::ToString(event)] = FloatJson(value);
  j["EventValue"] = std::move(events);
  j["ParentTrackKeyNum"] = n.ParentTrackKeyNum;
  j["JudgeTime"] = FloatJson(n.JudgeTime);
  ChartJson segments = ChartJson::array();
  for (const FlexibleFloat& s : n.TimeFloat.FlexibleFloats) {
    ChartJson seg = ChartJson::object();
    seg["Curve"] = static_cast<int32_t>(s.Curve());
    seg["EndTime"] = FloatJson(s.EndTime());
    seg["EndValue"] = FloatJson(s.EndValue());
    seg["StartTime"] = FloatJson(s.StartTime());
    seg["StartValue"] = FloatJson(s.StartValue());
    seg["KeyName"] = StringJson(s.KeyName());
    segments.push_back(std::move(seg));
  }
  j["TimeFloat"] = ChartJson::object({{"FlexibleFloats", std::move(segments)}});
  j["TrackValue"] = FloatJson(n.TrackValue);
  j["VisibleNoteLength"] = FloatJson(n.VisibleNoteLength);
  j["Type"] = static_cast<int32_t>(n.Type);
  j["ClipNum"] = n.ClipNum;
  j["IsHoldBody"] = n.IsHoldBody;
  return j;
}

ChartJson ThemeJson(ThemeType t) {
  const std::string_view name = ChartEnums::Name(t);
  return name.empty() ? ChartJson(static_cast<int32_t>(t)) : ChartJson(std::string(name));
}

}  // namespace

void ChartWriter::Write(std::string& out, const QvTqv& map) {
  TextWriter writer(out);
  writer.Chart(map);
}

std::string ChartWriter::Write(const QvTqv& map) {
  std::string out;
  // Roughly what a note costs in text; one allocation for most charts.
  size_t notes = 0;
  for (const auto& t : map.TrackQv)
    for (const auto& g : t.NoteList) notes += 1 + g.UnrealNotes.size();
  out.reserve(4096 + notes * 480);
  Write(out, map);
  return out;
}

ChartJson ChartWriter::ToJson(const QvTqv& map) {
  const MainCommander_QV& h = map.MainQv;
  ChartJson header = ChartJson::object();
  header["MapAuthor"] = StringJson(h.MapAuthor);
  header["MusicAuthor"] = StringJson(h.MusicAuthor);
  header["Artist"] = StringJson(h.Artist);
  header["BackgroundPath"] = StringJson(h.BackgroundPath);
  header["TimeOffset"] = FloatJson(h.TimeOffset);
  header["Speed"] = FloatJson(h.Speed);
  header["Size"] = ChartJson::array({FloatJson(h.Size[0]), FloatJson(h.Size[1])});
  header["NeregolDreamLevel"] = FloatJson(h.NeregolDreamLevel);
  header["RelativeAudioPath"] = h.RelativeAudioPath;
  header["NoteClipNum"] = h.NoteClipNum;
  header["BackgroundTheme"] = ThemeJson(h.BackgroundTheme);
  header["JudgementTheme"] = ThemeJson(h.JudgementTheme);

  ChartJson tracks = ChartJson::array();
  for (const TrackController_QV& t : map.TrackQv) {
    ChartJson groups = ChartJson::array();
    for (const IntegralNote_QV& g : t.NoteList) {
      ChartJson followers = ChartJson::array();
      for (const Note_QV& n : g.UnrealNotes) followers.push_back(NoteJson(n));
      ChartJson group = ChartJson::object();
      group["MasterNote"] = NoteJson(g.MasterNote);
      group["UnrealNotes"] = std::move(followers);
      groups.push_back(std::move(group));
    }
    ChartJson track = ChartJson::object();
    track["NoteList"] = std::move(groups);
    track["TrackKeyNum"] = t.TrackKeyNum;
    track["TrackValue"] = FloatJson(t.TrackValue);
    tracks.push_back(std::move(track));
  }

  ChartJson points = ChartJson::array();
  for (const TimingPoint_QV& p : map.TimingPoints) {
    ChartJson point = ChartJson::object();
    point["Time"] = FloatJson(p.Time);
    point["Bpm"] = FloatJson(p.Bpm);
    point["Beat"] = FloatJson(p.Beat);
    points.push_back(std::move(point));
  }

  ChartJson root = ChartJson::object();
  root["MainQv"] = std::move(header);
  root["TrackQv"] = std::move(tracks);
  root["TimingPoints"] = std::move(points);
  if (map.JudgedDeviation) {
    ChartJson deviations = ChartJson::array();
    for (int32_t d : *map.JudgedDeviation) deviations.push_back(d);
    root["JudgedDeviation"] = std::move(deviations);
  } else {
    root["JudgedDeviation"] = nullptr;
  }
  return root;
}

}  // namespace Map
