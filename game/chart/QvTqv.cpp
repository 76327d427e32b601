/*
 * Builds charts and passes them between files, text and memory. Parse reads the file and hands its
 * text to ParseJson, and ParseWithFolderInfo adds the folder on top; reading goes through
 * ChartReader and saving through ChartWriter.
 */
#include "game/chart/QvTqv.h"

#include <ostream>

#include "game/chart/ChartFile.h"
#include "game/chart/ChartReader.h"
#include "game/chart/ChartWriter.h"

namespace Map {

// Absent timing points become an empty list, while absent judgedDeviation stays absent.
QvTqv::QvTqv(MainCommander_QV mainQv, std::vector<TrackController_QV> trackQv,
             std::optional<std::vector<int32_t>> judgedDeviation,
             std::optional<std::vector<TimingPoint_QV>> timingPoints)
    : MainQv(std::move(mainQv)),
      TrackQv(std::move(trackQv)),
      TimingPoints(timingPoints ? std::move(*timingPoints) : std::vector<TimingPoint_QV>{}),
      JudgedDeviation(std::move(judgedDeviation)) {}

// Passes an empty deviation list, so JudgedDeviation is present but empty here, not null.
QvTqv::QvTqv(MainCommander_QV mainQv, std::vector<TrackController_QV> trackQv,
             std::optional<std::vector<TimingPoint_QV>> timingPoints)
    : QvTqv(std::move(mainQv), std::move(trackQv), std::vector<int32_t>{},
            std::move(timingPoints)) {}

QvTqv QvTqv::MakeNew(std::string mapSetFolder, std::string audioPath) {
  MainCommander_QV header;
  header.RelativeAudioPath = std::move(audioPath);
  header.Size = {0.25f, 0.25f};
  header.MapSetFolder = std::move(mapSetFolder);
  return QvTqv(std::move(header), {}, std::vector<TimingPoint_QV>{TimingPoint_QV::Default()});
}

ChartParseResult QvTqv::Parse(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = ChartFile::ReadText(path, error);
  // An unreadable file yields a result that carries only the error; the JSON reader is not run.
  if (!text) {
    ChartParseResult result;
    result.error = ChartError{error};
    return result;
  }
  return ParseJson(*text);
}

ChartParseResult QvTqv::ParseJson(std::string_view text) { return ChartReader::Read(text, false); }

ChartParseResult QvTqv::ParseWithFolderInfo(const std::filesystem::path& path) {
  ChartParseResult result = Parse(path);
  // Only a successful read has a map to fill. A bare file name has no parent, which leaves the
  // folder empty.
  if (result.map) result.map->MainQv.MapSetFolder = path.parent_path().string();
  return result;
}

ChartParseResult QvTqv::ParseForPlay(std::string_view text) {
  // The true flag selects the play reader. Its result lacks members, so saving it would lose them
  // from the chart.
  return ChartReader::Read(text, true);
}

void QvTqv::Save(std::ostream& writer, const QvTqv& map) { writer << ChartWriter::Write(map); }

void QvTqv::Save(std::string& writer, const QvTqv& map) { ChartWriter::Write(writer, map); }

void QvTqv::Save(std::ostream& writer) const { Save(writer, *this); }

std::string QvTqv::Save() const { return ChartWriter::Write(*this); }

}  // namespace Map
