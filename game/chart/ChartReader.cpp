#include "game/chart/ChartReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include <simdjson.h>

#include "game/chart/ChartFile.h"
#include "game/chart/ChartMembers.h"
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

// Deeper than any chart needs by far, and shallow enough that walking it by
// recursion can never run out of stack.
constexpr size_t kMaxDepth = 64;

// The first bracket that opens a container deeper than kMaxDepth, or null.
// Strings are stepped over so that brackets inside them do not count.
const char* TooDeep(std::string_view text) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return text.data() + i;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return nullptr;
}

// A JSON number as the float the records hold. Beyond the float range it
// is an infinity and below it a zero, said explicitly (a plain conversion
// of a double that no float can hold is undefined); false when the number
// did not survive, so the author can be told. Numbers between the largest
// float and the halfway point to the next power of two round to the
// largest float: its shortest form, 3.4028235e+38, is one of them.
bool ToFloat(double d, float& out) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr double kHalfwayToInfinity = 0x1.ffffffp+127;
  const double size = std::fabs(d);
  if (size >= kHalfwayToInfinity) {
    out = d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return false;
  }
  if (size > kMax) {
    out = d > 0 ? kMax : -kMax;
    return true;
  }
  out = static_cast<float>(d);
  return out != 0.0f || d == 0.0;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, the whole of it.
bool IsJsonNumber(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == s.size();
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

std::string NumberText(double d) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::string("a number");
}

// Any 32-bit number is a set of events, named or not.
std::optional<InteractiveEvent> EventsFromInt(int64_t i) {
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<InteractiveEvent>(static_cast<int32_t>(i));
}

// Gameplay starts from an empty chart and takes what the text offers; the full
// reader needs the header and the track list. What is missing, or null.
const char* Finish(QvTqv& map, bool forPlay, uint32_t seen) {
  if (forPlay) {
    if (!map.JudgedDeviation) map.JudgedDeviation.emplace();
    return nullptr;
  }
  return MissingChartMember<QvTqv>(seen);
}

class Walker {
public:
  Walker(std::string_view text, bool forPlay, std::vector<ChartError>& recovered,
         std::vector<ChartError>& warnings)
      : text_(text), forPlay_(forPlay), recovered_(recovered), warnings_(warnings) {}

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
    // Problems come in text order, so each is located from the one before:
    // a chart full of them is still read in one pass.
    if (e.offset < locatedOffset_) {
      locatedOffset_ = 0;
      locatedLine_ = 1;
      locatedColumn_ = 1;
    }
    int line = 0, column = 0;
    ChartReader::Locate(text_.substr(locatedOffset_), e.offset - locatedOffset_, line, column);
    locatedColumn_ = line == 1 ? locatedColumn_ + column - 1 : column;
    locatedLine_ += line - 1;
    locatedOffset_ = e.offset;
    e.line = locatedLine_;
    e.column = locatedColumn_;
  }

  // The whole text before any walking, so no walk ever goes that deep.
  void CheckDepth() {
    if (const char* where = TooDeep(text_))
      FailAt(where, "nested too deep: a chart holds at most " + std::to_string(kMaxDepth) +
                        " levels of arrays and objects");
  }

  // simdjson's two parsers part ways on numbers with absurdly long
  // exponents ("1e-0511111111111111111111" is 0): the DOM reads them, the
  // on-demand parser calls them broken. Both walks must read a chart alike,
  // so such a number is read from its text here, the way the DOM reads it;
  // one that no double holds stays an error in both.
  simdjson::error_code Double(od::value& v, double& d) {
    const auto err = v.get_double().get(d);
    if (err != simdjson::NUMBER_ERROR) return err;
    std::string_view raw = v.raw_json_token();
    while (!raw.empty() &&
           (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
      raw.remove_suffix(1);
    if (!IsJsonNumber(raw)) return err;
    const std::string text(raw);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return err;
    d = parsed;
    return simdjson::SUCCESS;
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
        Check(Double(v, d));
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
    const char* where = Location(v);
    double d;
    auto err = Double(v, d);
    if (!err) {
      if (!ToFloat(d, out)) {
        ChartError e;
        e.message = Quote(member) + ": " + NumberText(d) +
                    " is outside the range of a float and reads as " +
                    (std::isinf(out) ? (out > 0 ? "Infinity" : "-Infinity") : "0");
        SetPosition(e, where);
        warnings_.push_back(std::move(e));
      }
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
    auto derr = Double(v, d);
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
    EachField(o, eachField);
    return true;
  }

  template <class Fn>
  void EachField(od::object& o, Fn&& eachField) {
    for (auto f : o) {
      od::field field;
      Check(std::move(f).get(field));
      std::string_view key;
      Check(field.unescaped_key().get(key));
      eachField(key, field.value());
    }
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

  // ---- values by the type of the member that holds them ----

  void Value(od::value v, std::string_view key, float& out) { Float(v, key, out); }
  void Value(od::value v, std::string_view key, int32_t& out) { Int32(v, key, out); }
  void Value(od::value v, std::string_view key, bool& out) { Bool(v, key, out); }
  void Value(od::value v, std::string_view key, std::string& out) { String(v, key, out); }
  void Value(od::value v, std::string_view key, std::optional<std::string>& out) {
    NullableString(v, key, out);
  }
  void Value(od::value v, std::string_view key, ThemeType& out) {
    Enum(v, key, out, ChartEnums::ParseThemeType, ChartEnums::ThemeTypeFromInt);
  }
  void Value(od::value v, std::string_view key, NoteType& out) {
    Enum(v, key, out, ChartEnums::ParseNoteType, ChartEnums::NoteTypeFromInt);
  }
  void Value(od::value v, std::string_view key, InteractiveEvent& out) {
    Enum(v, key, out, ChartEnums::ParseInteractiveEvent, EventsFromInt);
  }
  void Value(od::value v, std::string_view key, EasingType& out) {
    int32_t curve = static_cast<int32_t>(out);
    Int32(v, key, curve);
    out = static_cast<EasingType>(curve);
  }

  void Value(od::value v, std::string_view key, std::map<InteractiveEvent, float>& out) {
    Object(v, key, [&](std::string_view name, od::value field) {
      const auto event = ChartEnums::ParseInteractiveEvent(name);
      if (!event) {
        Bad(field, false, Location(field),
            Quote(key) + ": " + Quote(name) + " is not an event name");
        return;
      }
      float value = 0;
      const size_t before = recovered_.size();
      Float(field, name, value);
      if (recovered_.size() == before) out[*event] = value;
    });
  }

  void Value(od::value v, std::string_view key, std::array<float, 2>& out) {
    const char* where = Location(v);
    size_t count = 0;
    std::array<float, 2> pair = out;
    Array(v, key, [&](od::value item) {
      float f = 0;
      Float(item, key, f);
      if (count < 2) pair[count] = f;
      ++count;
    });
    if (count != 2)
      FailAt(where, Quote(key) + " should hold two numbers, not " + std::to_string(count));
    out = pair;
  }

  template <class T>
  void Value(od::value v, std::string_view key, std::vector<T>& out) {
    Array(v, key, [&](od::value item) {
      if constexpr (ChartRecord<T>) {
        T record = BlankRecord<T>();
        if (Record(item, key, record)) out.push_back(std::move(record));
      } else {
        T value{};
        Value(item, key, value);
        out.push_back(value);
      }
    });
  }

  template <class T>
  void Value(od::value v, std::string_view key, std::optional<std::vector<T>>& out) {
    if (!out) out.emplace();
    Value(v, key, *out);
  }

  template <ChartRecord R>
  void Value(od::value v, std::string_view key, R& out) {
    if constexpr (ChartMembers<R>::addsUp) {
      Record(v, key, out);
    } else {
      R record = BlankRecord<R>();
      if (Record(v, key, record)) out = std::move(record);
    }
  }

  // ---- records, through their member tables ----

  // False when the value was not an object (and has been dealt with).
  template <class R>
  bool Record(od::value v, std::string_view label, R& out) {
    if constexpr (ChartMembers<R>::recovers) {
      // A note is no member of a note: one that is not an object stops the read.
      od::object o;
      auto err = v.get_object().get(o);
      if (err == simdjson::INCORRECT_TYPE)
        FailAt(Location(v), Quote(label) + " should be an object, not " + TypeName(v));
      Check(err);
      ++noteDepth_;
      EachField(o, [&](std::string_view key, od::value field) { Field(out, key, field, nullptr); });
      --noteDepth_;
      return true;
    } else {
      return Object(v, label, [&](std::string_view key, od::value field) {
        Field(out, key, field, nullptr);
      });
    }
  }

  // One member of a record; bit i of `seen` tells whether member i is present.
  template <class R>
  void Field(R& out, std::string_view key, od::value field, uint32_t* seen) {
    const bool known = FindChartMember<R>(key, [&](auto index) {
      ReadChartMember<R, decltype(index)::value>(
          out, forPlay_, seen, [&] { return IsNull(field); },
          [&](bool asArray) {
            if (asArray)
              Array(field, key, [&](od::value item) { Skip(item); });
            else
              Skip(field);
          },
          [&](auto& value) { Value(field, key, value); });
    });
    if (!known) Skip(field);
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

    auto map = std::make_unique<QvTqv>(BlankRecord<QvTqv>());
    uint32_t seen = 0;
    EachField(root, [&](std::string_view key, od::value field) { Field(*map, key, field, &seen); });
    // The document is used up exactly when it has no current location left.
    const char* rest = nullptr;
    if (!doc.current_location().get(rest)) FailAt(rest, "unexpected text after the chart");
    if (const char* missing = Finish(*map, forPlay_, seen)) FailAt(nullptr, missing);
    return map;
  }

private:
  std::string_view text_;
  bool forPlay_;
  std::vector<ChartError>& recovered_;
  std::vector<ChartError>& warnings_;
  od::document* doc_ = nullptr;
  int noteDepth_ = 0;
  size_t locatedOffset_ = 0;
  int locatedLine_ = 1, locatedColumn_ = 1;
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
    auto map = std::make_unique<QvTqv>(BlankRecord<QvTqv>());
    uint32_t seen = 0;
    Fields(e, *map, &seen);
    if (Finish(*map, forPlay_, seen)) throw FastPathMiss{};
    return map;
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
    if (!e.get_double().get(d)) {
      float f;
      if (!ToFloat(d, f)) throw FastPathMiss{};  // the author is told where
      return f;
    }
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

  // ---- values by the type of the member that holds them ----

  static void Value(simdjson::dom::element e, float& out) { out = Float(e); }
  static void Value(simdjson::dom::element e, int32_t& out) { out = Int32(e); }
  static void Value(simdjson::dom::element e, bool& out) {
    if (e.get_bool().get(out)) throw FastPathMiss{};
  }
  static void Value(simdjson::dom::element e, std::string& out) {
    std::string_view s;
    if (e.get_string().get(s)) throw FastPathMiss{};
    out.assign(s);
  }
  static void Value(simdjson::dom::element e, std::optional<std::string>& out) {
    if (e.is_null()) {
      out.reset();
      return;
    }
    std::string s;
    Value(e, s);
    out = std::move(s);
  }
  static void Value(simdjson::dom::element e, ThemeType& out) {
    out = Enum<ThemeType>(e, ChartEnums::ParseThemeType, ChartEnums::ThemeTypeFromInt);
  }
  static void Value(simdjson::dom::element e, NoteType& out) {
    out = Enum<NoteType>(e, ChartEnums::ParseNoteType, ChartEnums::NoteTypeFromInt);
  }
  static void Value(simdjson::dom::element e, InteractiveEvent& out) {
    out = Enum<InteractiveEvent>(e, ChartEnums::ParseInteractiveEvent, EventsFromInt);
  }
  static void Value(simdjson::dom::element e, EasingType& out) {
    out = static_cast<EasingType>(Int32(e));
  }
  static void Value(simdjson::dom::element e, std::map<InteractiveEvent, float>& out) {
    for (auto field : Obj(e)) {
      const auto event = ChartEnums::ParseInteractiveEvent(field.key);
      if (!event) throw FastPathMiss{};
      out[*event] = Float(field.value);
    }
  }
  static void Value(simdjson::dom::element e, std::array<float, 2>& out) {
    const simdjson::dom::array items = Arr(e);
    if (items.size() != 2) throw FastPathMiss{};
    out = {Float(items.at(0).value_unsafe()), Float(items.at(1).value_unsafe())};
  }

  template <class T>
  void Value(simdjson::dom::element e, std::vector<T>& out) const {
    const simdjson::dom::array items = Arr(e);
    out.reserve(out.size() + items.size());
    for (auto item : items) {
      if constexpr (ChartRecord<T>) {
        // A miss drops the whole chart, so each record is filled where it will stay.
        Fields(item, out.emplace_back(BlankRecord<T>()), nullptr);
      } else {
        Value(item, out.emplace_back());
      }
    }
  }

  template <class T>
  void Value(simdjson::dom::element e, std::optional<std::vector<T>>& out) const {
    if (!out) out.emplace();
    Value(e, *out);
  }

  template <ChartRecord R>
  void Value(simdjson::dom::element e, R& out) const {
    if constexpr (ChartMembers<R>::addsUp) {
      Fields(e, out, nullptr);
    } else {
      R record = BlankRecord<R>();
      Fields(e, record, nullptr);
      out = std::move(record);
    }
  }

  // The members of a record; bit i of `seen` tells whether member i is present.
  template <class R>
  void Fields(simdjson::dom::element e, R& out, uint32_t* seen) const {
    for (auto field : Obj(e)) {
      // Copies, not the iterator's pair by reference: a pair kept in memory and
      // read back whole stalls the processor on every member.
      const simdjson::dom::element text = field.value;
      FindChartMember<R>(field.key, [&out, text, seen, this](auto index) {
        ReadChartMember<R, decltype(index)::value>(
            out, forPlay_, seen, [text] { return text.is_null(); },
            [text](bool asArray) {
              if (asArray) (void)Arr(text);
            },
            [this, text](auto& value) { Value(text, value); });
      });
    }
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
  ChartParseResult result;
  std::string converted, decodeError;
  if (!ChartFile::Decode(text, converted, decodeError)) {
    result.error = ChartError{"the chart is not readable text: " + decodeError};
    return result;
  }
  simdjson::padded_string padded(text);
  if (allowFastPath) {
    // One parser per thread keeps its buffers between charts. Its depth
    // limit is the reporting walk's, so text too deep for one is refused by
    // both, with a position from the second.
    thread_local simdjson::dom::parser domParser = [] {
      simdjson::dom::parser p;
      if (p.allocate(simdjson::SIMDJSON_PADDING, kMaxDepth)) {
        // Without its buffers the parser fails every chart, and each is read by the other walk.
      }
      return p;
    }();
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
  Walker walker(std::string_view(padded.data(), padded.size()), forPlay, result.recovered,
                result.warnings);
  try {
    walker.CheckDepth();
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
    result.warnings.clear();
  }
  return result;
}

}  // namespace Map
