#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/chart/QvTqv.h"

namespace Map {

// What a member does with a JSON null in its place. `Value` hands the null to
// the value's own rules (a nullable string takes it, a number refuses it).
enum class NullRule : uint8_t { Value, Reset, Ignore };

struct MemberRules {
  NullRule onNull = NullRule::Value;
  // The play reader only checks the value is JSON (an array stays an array)
  // and leaves the member empty: gameplay never looks at it.
  bool playSkips = false;
  // The full reader refuses a chart without this member, with this message.
  const char* missing = nullptr;
};

// One member: its name in chart text, where the record keeps it, its rules.
template <class Record, class T>
struct FieldMember {
  using Type = T;
  std::string_view name;
  T Record::*field;
  MemberRules rules;
};

template <class Record, class T>
constexpr FieldMember<Record, T> Member(std::string_view name, T Record::*field,
                                        MemberRules rules = {}) {
  return {name, field, rules};
}

// The members of each chart record, in the order chart text lists them. The
// position-keeping reader, the fast reader and the writer all walk these
// tables, so a member is named once; the kind of value (number, name or
// number, list, record...) follows from the member's type. A member missing
// from the text keeps the record's own default, and the writer puts every
// member down, a null for an absent optional.
//
// Besides `members` a table may say:
//   recovers - a bad value inside costs only that member (the note: one
//              broken note must not cost the author the whole chart);
//   addsUp   - a repeated member adds to the first instead of replacing it,
//              as the lists inside it do.
template <class Record>
struct ChartMembers;

struct RecordRules {
  static constexpr bool recovers = false;
  static constexpr bool addsUp = false;
};

// The segment keeps its values private behind accessors; the table is its
// friend and names the stored values, so the walkers treat it like any other
// record and read each value straight into place.
template <>
struct ChartMembers<FlexibleFloat> : RecordRules {
  static FlexibleFloat Blank() { return FlexibleFloat(0, 0, 0, 0, EasingType::Linear); }
  // Any curve number is kept: unknown curves ease linearly.
  static constexpr auto members = std::make_tuple(Member("Curve", &FlexibleFloat::curve_),
                                                  Member("EndTime", &FlexibleFloat::endTime_),
                                                  Member("EndValue", &FlexibleFloat::endValue_),
                                                  Member("StartTime", &FlexibleFloat::startTime_),
                                                  Member("StartValue", &FlexibleFloat::startValue_),
                                                  Member("KeyName", &FlexibleFloat::keyName_));
};

template <>
struct ChartMembers<AnimationFloat> : RecordRules {
  static constexpr bool addsUp = true;
  static constexpr auto members =
      std::make_tuple(Member("FlexibleFloats", &AnimationFloat::FlexibleFloats));
};

template <>
struct ChartMembers<Note_QV> : RecordRules {
  static constexpr bool recovers = true;
  static constexpr auto members = std::make_tuple(
      Member("InteractiveEvents", &Note_QV::InteractiveEvents),
      Member("EventValue", &Note_QV::EventValue, {.playSkips = true}),
      Member("ParentTrackKeyNum", &Note_QV::ParentTrackKeyNum),
      Member("JudgeTime", &Note_QV::JudgeTime),
      Member("TimeFloat", &Note_QV::TimeFloat, {.playSkips = true}),
      Member("TrackValue", &Note_QV::TrackValue),
      Member("VisibleNoteLength", &Note_QV::VisibleNoteLength), Member("Type", &Note_QV::Type),
      Member("ClipNum", &Note_QV::ClipNum), Member("IsHoldBody", &Note_QV::IsHoldBody));
};

template <>
struct ChartMembers<IntegralNote_QV> : RecordRules {
  static constexpr auto members =
      std::make_tuple(Member("MasterNote", &IntegralNote_QV::MasterNote),
                      Member("UnrealNotes", &IntegralNote_QV::UnrealNotes));
};

template <>
struct ChartMembers<TrackController_QV> : RecordRules {
  static constexpr auto members =
      std::make_tuple(Member("NoteList", &TrackController_QV::NoteList),
                      Member("TrackKeyNum", &TrackController_QV::TrackKeyNum),
                      Member("TrackValue", &TrackController_QV::TrackValue));
};

template <>
struct ChartMembers<TimingPoint_QV> : RecordRules {
  static constexpr auto members =
      std::make_tuple(Member("Time", &TimingPoint_QV::Time), Member("Bpm", &TimingPoint_QV::Bpm),
                      Member("Beat", &TimingPoint_QV::Beat));
};

template <>
struct ChartMembers<MainCommander_QV> : RecordRules {
  // MapSetFolder is where the chart was opened from, never part of its text.
  static constexpr auto members =
      std::make_tuple(Member("MapAuthor", &MainCommander_QV::MapAuthor),
                      Member("MusicAuthor", &MainCommander_QV::MusicAuthor),
                      Member("Artist", &MainCommander_QV::Artist),
                      Member("BackgroundPath", &MainCommander_QV::BackgroundPath),
                      Member("TimeOffset", &MainCommander_QV::TimeOffset),
                      Member("Speed", &MainCommander_QV::Speed),
                      // The editor reads exactly two entries; any other count is a broken header.
                      Member("Size", &MainCommander_QV::Size),
                      Member("NeregolDreamLevel", &MainCommander_QV::NeregolDreamLevel),
                      Member("RelativeAudioPath", &MainCommander_QV::RelativeAudioPath),
                      Member("NoteClipNum", &MainCommander_QV::NoteClipNum),
                      Member("BackgroundTheme", &MainCommander_QV::BackgroundTheme),
                      Member("JudgementTheme", &MainCommander_QV::JudgementTheme));
};

// The whole chart. A null header or track list reads as absent; a null list of
// timing points as no change.
template <>
struct ChartMembers<QvTqv> : RecordRules {
  static QvTqv Blank() { return QvTqv({}, {}, std::nullopt, std::nullopt); }
  static constexpr auto members = std::make_tuple(
      Member("MainQv", &QvTqv::MainQv,
             {.onNull = NullRule::Reset,
              .missing = "argument missing: mainQv (the chart has no \"MainQv\" header)"}),
      Member("TrackQv", &QvTqv::TrackQv,
             {.onNull = NullRule::Reset,
              .missing = "argument missing: trackQv (the chart has no \"TrackQv\" track list)"}),
      Member("TimingPoints", &QvTqv::TimingPoints, {.onNull = NullRule::Ignore, .playSkips = true}),
      Member("JudgedDeviation", &QvTqv::JudgedDeviation, {.onNull = NullRule::Reset}));
};

template <class T>
concept ChartRecord = requires {
  ChartMembers<T>::members;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// A fresh record, for the types that have no default of their own.
template <class Record>
Record BlankRecord() {
  if constexpr (requires { ChartMembers<Record>::Blank(); })
    return ChartMembers<Record>::Blank();
  else
    return Record{};
}

// Member I of a record's table, usable in constant expressions.
template <class Record, size_t I>
constexpr const auto& ChartMember = std::get<I>(ChartMembers<Record>::members);

template <class Record>
constexpr size_t ChartMemberCount =
    std::tuple_size_v<std::decay_t<decltype(ChartMembers<Record>::members)>>;

// Compared by hand against a constant: the compiler then checks the length
// and the bytes inline, as for a literal, where a string_view == is a call.
template <class Record, size_t I>
[[gnu::always_inline]] inline bool IsChartMemberNamed(std::string_view key) {
  constexpr std::string_view name = ChartMember<Record, I>.name;
  return key.size() == name.size() && std::memcmp(key.data(), name.data(), name.size()) == 0;
}

// Calls `each(index)` for the member named `key`, the index as a
// std::integral_constant so the walkers see names and rules as constants;
// false when there is no such member.
// Inlined into each record's walk, where the member's own code is inlined too.
template <class Record, class Fn>
[[gnu::always_inline]] inline bool FindChartMember(std::string_view key, Fn&& each) {
  return [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
    return (
        (IsChartMemberNamed<Record, I>(key) && (each(std::integral_constant<size_t, I>{}), true)) ||
        ...);
  }
  (std::make_index_sequence<ChartMemberCount<Record>>{});
}

// Member I of `out` from the text, by its rules: what a null does, whether it
// counts as present (bit I of `seen`), the play reader's skip. The walker
// brings what depends on the text: `isNull()`, `skip(asArray)` and
// `read(value)`.
template <class Record, size_t I, class IsNull, class Skip, class Read>
[[gnu::always_inline]] inline void ReadChartMember(Record& out, bool forPlay, uint32_t* seen,
                                                   IsNull&& isNull, Skip&& skip, Read&& read) {
  constexpr auto& member = ChartMember<Record, I>;
  using T = typename std::decay_t<decltype(member)>::Type;
  T& value = out.*member.field;
  if constexpr (member.rules.onNull != NullRule::Value) {
    if (isNull()) {
      if constexpr (member.rules.onNull == NullRule::Reset) {
        value = T{};
        if (seen) *seen &= ~(1u << I);
      }
      return;
    }
  }
  if (seen) *seen |= 1u << I;
  if constexpr (member.rules.playSkips) {
    if (forPlay) {
      skip(IsVector<T>::value);
      return;
    }
  }
  read(value);
}

template <class Record, class Fn>
[[gnu::always_inline]] inline void ForEachChartMember(Fn&& each) {
  std::apply(
      [&](const auto&... member) __attribute__((always_inline)) { (each(member), ...); },
      ChartMembers<Record>::members);
}

// After a walk that set bit i of `seen` for each member i present at the end:
// the message of the first required member that is not, or null.
template <class Record>
const char* MissingChartMember(uint32_t seen) {
  static_assert(ChartMemberCount<Record> <= 32, "presence is kept in 32 bits");
  const char* missing = nullptr;
  size_t index = 0;
  ForEachChartMember<Record>([&](const auto& member) {
    if (!missing && member.rules.missing && !(seen & (1u << index))) missing = member.rules.missing;
    ++index;
  });
  return missing;
}

}  // namespace Map
