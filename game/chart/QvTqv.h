#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/chart/ChartParseResult.h"
#include "game/chart/MainCommander_QV.h"
#include "game/chart/TimingPoint_QV.h"
#include "game/chart/TrackController_QV.h"

namespace Map {

// A whole chart: one difficulty of one song.
class QvTqv {
public:
  MainCommander_QV MainQv;
  std::vector<TrackController_QV> TrackQv;
  std::vector<TimingPoint_QV> TimingPoints;
  // Carried with the chart and written back; absent stays absent (null).
  std::optional<std::vector<int32_t>> JudgedDeviation;

  QvTqv(MainCommander_QV mainQv, std::vector<TrackController_QV> trackQv,
        std::optional<std::vector<int32_t>> judgedDeviation,
        std::optional<std::vector<TimingPoint_QV>> timingPoints);
  QvTqv(MainCommander_QV mainQv, std::vector<TrackController_QV> trackQv,
        std::optional<std::vector<TimingPoint_QV>> timingPoints);

  // An empty chart for a song: no tracks, one default timing point.
  static QvTqv MakeNew(std::string mapSetFolder, std::string audioPath);

  // Full reader: every written member comes back. Bad values inside a note
  // are skipped (listed in `recovered`); any other problem fails the read.
  static ChartParseResult Parse(const std::filesystem::path& path);
  static ChartParseResult ParseJson(std::string_view text);
  // Parse, then remembers the chart's folder so the audio path resolves.
  static ChartParseResult ParseWithFolderInfo(const std::filesystem::path& path);
  // Play reader: only what gameplay needs. Event values, time animations and
  // timing points are left empty.
  static ChartParseResult ParseForPlay(std::string_view text);

  // The chart text: two-space indent, floats in their shortest exact form.
  static void Save(std::ostream& writer, const QvTqv& map);
  static void Save(std::string& writer, const QvTqv& map);
  void Save(std::ostream& writer) const;
  std::string Save() const;

  bool operator==(const QvTqv&) const = default;
};

}  // namespace Map
