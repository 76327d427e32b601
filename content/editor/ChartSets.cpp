/*
 * Finds charts under a root folder, resolves a name or path to one chart file and creates the
 * folder for a new song. Listing and resolving share the Charts filter, which keeps only JSON
 * files whose head looks like a chart. Nothing is cached: each call reads the disk again, and the
 * overloads without a root pass on the player's folder.
 */
#include "content/editor/ChartSets.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "content/editor/EditorDocument.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/chart/Config.h"
#include "game/chart/QvTqv.h"

namespace QV::Editor {

std::vector<ChartSets::Entry> ChartSets::List() { return List(Config::MapSet()); }

namespace {

// Other JSON lives beside charts (a song's event list, say). A chart names
// its header at the very start, as every chart this game writes does, so a
// glance at the head of the file tells without reading it all.
bool LooksLikeChart(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4096];
  // A file shorter than the buffer ends the read early, and one that did not open yields nothing.
  // The view below therefore takes its length from gcount, as head is not zero-terminated.
  in.read(head, sizeof head);
  return std::string_view(head, static_cast<std::size_t>(in.gcount())).find("\"MainQv\"") !=
         std::string_view::npos;
}

std::vector<std::string> Charts(const std::string& folder) {
  std::vector<std::string> charts = qv::Directory::GetFiles(folder, "*.json");
  std::erase_if(charts, [](const std::string& p) { return !LooksLikeChart(p); });
  return charts;
}

}  // namespace

std::vector<ChartSets::Entry> ChartSets::List(const std::string& root) {
  std::vector<Entry> sets;
  for (const std::string& folder : qv::Directory::GetDirectories(root)) {
    Entry e;
    e.folder = folder;
    e.name = qv::Path::GetFileName(folder);
    e.charts = Charts(folder);
    for (const std::string& chart : e.charts)
      if (qv::File::Exists(EditorDocument::AutosavePath(chart))) e.hasUnsaved = true;
    // A folder without charts is still listed, with an empty charts list.
    sets.push_back(std::move(e));
  }
  return sets;
}

// Tries a file first, then a folder, then the name of a set. An existing file is returned as it
// is, without the look at its head that Charts gives the files of a folder.
std::string ChartSets::Resolve(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return {};
  if (qv::File::Exists(nameOrPath) && !qv::Directory::Exists(nameOrPath)) return nameOrPath;
  std::string folder = nameOrPath;
  if (!qv::Directory::Exists(folder)) {
    // A bare name is a set in the player's folder; nothing else is looked up.
    if (SafeName(nameOrPath) != nameOrPath) return {};
    folder = Config::ToMapSetFolder(nameOrPath);
  }
  const std::vector<std::string> charts = Charts(folder);
  return charts.empty() ? std::string() : charts.front();
}

// Bytes from 0x80 up pass, so UTF-8 names survive. Separators become underscores before leading
// dots are stripped: "../x" turns into ".._x" and then "_x". The result can be empty, as for
// "...", so MakeNew has a fallback name.
std::string ChartSets::SafeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    const bool ok = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '(' || c == ')' ||
                    c == '.' || c >= 0x80;
    out += ok ? static_cast<char>(c) : '_';
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

qv::IoResult ChartSets::MakeNew(const std::string& songPath, std::string* chartPath) {
  return MakeNew(Config::MapSet(), songPath, chartPath);
}

qv::IoResult ChartSets::MakeNew(const std::string& root, const std::string& songPath,
                                std::string* chartPath) {
  if (!qv::File::Exists(songPath) || qv::Directory::Exists(songPath))
    return qv::IoResult::Failure("no song file at " + songPath);
  const std::string ext = qv::Path::GetExtension(songPath);
  if (ext != ".ogg" && ext != ".wav" && ext != ".mp3")
    return qv::IoResult::Failure("the song must be an .ogg, .wav or .mp3 file");
  std::string base = SafeName(qv::Path::GetFileNameWithoutExtension(songPath));
  if (base.empty()) base = "Chart";
  std::string name = base, folder = qv::Path::Combine(root, name);
  // Counts up from 2 until no folder has the name: "Song", "Song (2)", "Song (3)". The song copy
  // and the chart file take the same numbered name.
  for (int n = 2; qv::Directory::Exists(folder); ++n) {
    name = base + " (" + std::to_string(n) + ")";
    folder = qv::Path::Combine(root, name);
  }
  if (qv::IoResult r = qv::Directory::CreateDirectory(folder); !r) return r;
  const std::string song = name + ext;
  std::error_code ec;
  // The error_code form reports a failed copy as a result instead of throwing.
  std::filesystem::copy_file(songPath, qv::Path::Combine(folder, song), ec);
  if (ec) return qv::IoResult::Failure("cannot copy the song: " + ec.message());
  const Map::QvTqv chart = Map::QvTqv::MakeNew(folder, song);
  const std::string file = qv::Path::Combine(folder, name + ".json");
  if (qv::IoResult r = qv::File::WriteAllText(file, chart.Save()); !r) return r;
  // Set only once the chart is written, so a failure leaves the caller's string untouched; null
  // means the path is not wanted.
  if (chartPath) *chartPath = file;
  return qv::IoResult::Success();
}

}  // namespace QV::Editor
