#include "game/chart/ChartWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include <simdjson.h>

#include "game/chart/ChartMembers.h"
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

  void Chart(const QvTqv& map) { Value(map); }

private:
  // ---- values by the type of the member that holds them ----

  void Value(float v) { Float(v); }
  void Value(int32_t v) { Int(v); }
  void Value(bool v) { out_ += v ? "true" : "false"; }
  void Value(const std::string& s) { EscapedString(s); }
  void Value(const std::optional<std::string>& s) { String(s); }
  void Value(ThemeType t) { Theme(t); }
  void Value(NoteType t) { Int(static_cast<int32_t>(t)); }
  void Value(InteractiveEvent e) { Int(static_cast<int32_t>(e)); }
  void Value(EasingType e) { Int(static_cast<int32_t>(e)); }
  void Value(const std::map<InteractiveEvent, float>& events) {
    if (events.empty()) {
      out_ += "{}";
      return;
    }
    BeginObject();
    for (const auto& [event, value] : events) {
      Key(ChartEnums::ToString(event));
      Float(value);
    }
    EndObject();
  }
  void Value(const std::array<float, 2>& pair) {
    Array(pair, [&](float v) { Float(v); });
  }
  template <class T>
  void Value(const std::vector<T>& items) {
    Array(items, [&](const T& item) { Value(item); });
  }
  template <class T>
  void Value(const std::optional<T>& v) {
    if (v)
      Value(*v);
    else
      out_ += "null";
  }
  template <ChartRecord R>
  void Value(const R& record) {
    BeginObject();
    ForEachChartMember<R>([&](const auto& member) {
      Key(member.name);
      Value(record.*member.field);
    });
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

// The same chart as a tree of nlohmann values, member for member.
ChartJson Json(float v) { return FloatJson(v); }
ChartJson Json(int32_t v) { return ChartJson(v); }
ChartJson Json(bool v) { return ChartJson(v); }
ChartJson Json(const std::string& s) { return ChartJson(s); }
ChartJson Json(const std::optional<std::string>& s) { return StringJson(s); }
ChartJson Json(ThemeType t) {
  const std::string_view name = ChartEnums::Name(t);
  return name.empty() ? ChartJson(static_cast<int32_t>(t)) : ChartJson(std::string(name));
}
ChartJson Json(NoteType t) { return ChartJson(static_cast<int32_t>(t)); }
ChartJson Json(InteractiveEvent e) { return ChartJson(static_cast<int32_t>(e)); }
ChartJson Json(EasingType e) { return ChartJson(static_cast<int32_t>(e)); }
ChartJson Json(const std::map<InteractiveEvent, float>& events) {
  ChartJson j = ChartJson::object();
  for (const auto& [event, value] : events) j[ChartEnums::ToString(event)] = FloatJson(value);
  return j;
}
ChartJson Json(const std::array<float, 2>& pair) {
  return ChartJson::array({FloatJson(pair[0]), FloatJson(pair[1])});
}
template <ChartRecord R>
ChartJson Json(const R& record);
template <class T>
ChartJson Json(const std::vector<T>& items) {
  ChartJson j = ChartJson::array();
  for (const T& item : items) j.push_back(Json(item));
  return j;
}
template <class T>
ChartJson Json(const std::optional<T>& v) {
  return v ? Json(*v) : ChartJson(nullptr);
}
template <ChartRecord R>
ChartJson Json(const R& record) {
  ChartJson j = ChartJson::object();
  ForEachChartMember<R>(
      [&](const auto& member) { j[std::string(member.name)] = Json(record.*member.field); });
  return j;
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

ChartJson ChartWriter::ToJson(const QvTqv& map) { return Json(map); }

}  // namespace Map
