/*
 * Runs the chart author's check, fmt and new commands. Run parses the arguments the same way for
 * all three, then hands them to Check, Format or New, whose return value becomes the exit code.
 * Check and Format both read through Load, which prints the problems it finds and gives nothing
 * back if the chart cannot be read. Format and New both end in Emit. Reports and chart text go to
 * out, messages to err, so a chart printed to out is not mixed with warnings.
 */
#include "game/chart/ChartTool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/chart/ChartFile.h"
#include "game/chart/QvTqv.h"

namespace Map {

namespace {

constexpr const char* Usage =
    "usage: quillverse chart check FILE\n"
    "       quillverse chart fmt FILE [-o OUT] [--drop-bad]\n"
    "       quillverse chart new --audio NAME [-o OUT] [--force]\n";

int UsageError(std::ostream& err, const std::string& why) {
  err << "chart: " << why << "\n" << Usage;
  return 2;
}

void Report(std::ostream& err, const std::string& file, const ChartError& e, const char* kind) {
  err << file;
  if (e.hasPosition) err << ":" << e.line << ":" << e.column;
  err << ": " << kind << ": " << e.message << "\n";
}

// Reads a chart for check and fmt; prints the error and gives null on failure.
std::optional<ChartParseResult> Load(const std::string& file, std::ostream& err) {
  ChartParseResult result = QvTqv::Parse(file);
  if (!result) {
    Report(err, file, result.error.value_or(ChartError{"unknown error"}), "error");
    return std::nullopt;
  }
  // Both lists print as warnings, but only recovered makes Format refuse and is counted by Check.
  for (const ChartError& e : result.recovered) Report(err, file, e, "warning");
  for (const ChartError& e : result.warnings) Report(err, file, e, "warning");
  return result;
}

// Lines of the "Type" members of master notes that are Select notes, in text
// order. A small scan of the text: the chart model keeps no positions.
std::vector<int> SelectLines(const std::string& text) {
  struct Open {
    bool object;
    std::string key;  // member name that opened this container
  };
  std::vector<Open> stack;
  std::vector<int> lines;
  std::string lastString, pendingKey;
  bool typeValue = false;  // the next value is a master note's "Type"
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      std::string str;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Keeps the character after a backslash as it stands, so an escaped quote does not end the
        // string. Escapes are not decoded, which is enough to compare names written without them.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (text[i] == '\n') ++line;
        str += text[i];
      }
      // A string is a member name only if a colon follows, possibly after whitespace. The
      // look-ahead moves j and leaves i on the closing quote, so the main loop still counts the
      // newlines in between.
      size_t j = i + 1;
      while (j < text.size() &&
             (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n'))
        ++j;
      if (j < text.size() && text[j] == ':' && !stack.empty() && stack.back().object) {
        pendingKey = str;
        typeValue = str == "Type" && stack.back().key == "MasterNote";
      } else if (typeValue) {
        if (str == "Select") lines.push_back(line);
        typeValue = false;
      }
    } else if (c == '{' || c == '[') {
      // Only a container opened directly by a member takes that member's name; one inside an array
      // gets an empty key. So {"MasterNote": {"Type": "Select"}} matches, while {"MasterNote":
      // [{"Type": "Select"}]} does not.
      stack.push_back({c == '{', !stack.empty() && stack.back().object ? pendingKey : ""});
      typeValue = false;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      typeValue = false;
    } else if (typeValue && (c == '-' || (c >= '0' && c <= '9'))) {
      size_t j = i;
      while (j < text.size() &&
             (text[j] == '-' || text[j] == '+' || text[j] == '.' || text[j] == 'e' ||
              text[j] == 'E' || (text[j] >= '0' && text[j] <= '9')))
        ++j;
      if (std::strtod(text.substr(i, j - i).c_str(), nullptr) ==
          static_cast<double>(NoteType::Select))
        lines.push_back(line);
      // Stops on the number's last character because the loop's own ++i moves past it; going to j
      // would skip a newline or closing brace that follows directly.
      i = j - 1;
      typeValue = false;
    }
  }
  return lines;
}

// A touch never takes a Select note, so a chart that holds one can never be
// cleared in play; say so for every one, where it stands.
void WarnAboutSelectNotes(const std::string& file, const QvTqv& map, std::ostream& err) {
  std::vector<float> times;
  for (const TrackController_QV& track : map.TrackQv)
    for (const IntegralNote_QV& group : track.NoteList)
      if (group.MasterNote.Type == NoteType::Select) times.push_back(group.MasterNote.JudgeTime);
  if (times.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<int> lines = SelectLines(text.str());
  // Lines are matched to notes by position, first to first and so on, so they are used only when
  // both counts agree. With three Select notes in the chart but two found in the text, all three
  // warnings carry the file name alone.
  const bool placed = lines.size() == times.size();
  for (size_t i = 0; i < times.size(); ++i) {
    err << file;
    if (placed) err << ":" << lines[i];
    err << ": warning: Select note at " << times[i]
        << " s cannot be hit in play: a touch never takes a Select note, so it always ends as a "
           "miss\n";
  }
}

// Warnings do not change the result: the summary is printed and 0 returned unless Load fails,
// which gives 1.
int Check(const std::string& file, std::ostream& out, std::ostream& err) {
  auto result = Load(file, err);
  if (!result) return 1;
  const QvTqv& map = *result->map;
  WarnAboutSelectNotes(file, map, err);
  std::array<size_t, 6> perType{};
  size_t masters = 0, followers = 0, unplaced = 0, otherType = 0;
  std::optional<float> first, last;
  for (const TrackController_QV& track : map.TrackQv) {
    for (const IntegralNote_QV& group : track.NoteList) {
      const Note_QV& note = group.MasterNote;
      ++masters;
      followers += group.UnrealNotes.size();
      if (note.VisibleNoteLength == 0) ++unplaced;
      const auto type = static_cast<size_t>(note.Type);
      // Guards the index: a type above 5 goes to otherType, and a negative one turns into a huge
      // size_t and lands there too.
      if (type < perType.size())
        ++perType[type];
      else
        ++otherType;
      // Tracks are walked one after another, so times need not rise; first and last are a running
      // minimum and maximum over master notes. Times of 4, 1.5 and 6 give a duration of 4.5 s.
      if (!first || note.JudgeTime < *first) first = note.JudgeTime;
      if (!last || note.JudgeTime > *last) last = note.JudgeTime;
    }
  }
  out << "chart: " << file << "\n";
  out << "tracks: " << map.TrackQv.size() << "\n";
  out << "notes: " << masters << " (Tap " << perType[0] << ", Flick " << perType[1] << ", Slick "
      << perType[2] << ", Hold " << perType[3] << ", Drag " << perType[4] << ", Select "
      << perType[5];
  if (otherType) out << ", other " << otherType;
  out << ")\n";
  if (unplaced) out << "not placed (visible length 0): " << unplaced << "\n";
  out << "follower notes: " << followers << "\n";
  if (first)
    out << "duration: " << (*last - *first) << " s (first note at " << *first << " s, last at "
        << *last << " s)\n";
  else
    out << "duration: 0 s (no notes)\n";
  if (!result->recovered.empty())
    out << "skipped note members: " << result->recovered.size() << " (see warnings)\n";
  return 0;
}

int Emit(const std::string& text, const std::optional<std::string>& outFile, std::ostream& out,
         std::ostream& err) {
  // Only the stream gets a closing newline; a file is handed the text exactly as passed.
  if (!outFile) {
    out << text << "\n";
    return out ? 0 : 1;
  }
  std::string error;
  if (!ChartFile::WriteAtomically(*outFile, text, error)) {
    err << "chart: " << error << "\n";
    return 1;
  }
  return 0;
}

// Without -o the formatted chart goes to out. The check for unreadable members comes before Emit,
// so a refusal writes nothing.
int Format(const std::string& file, const std::optional<std::string>& outFile, bool dropBad,
           std::ostream& out, std::ostream& err) {
  auto result = Load(file, err);
  if (!result) return 1;
  // Writing would replace the unreadable values with defaults; the author has
  // to agree to lose them.
  if (!result->recovered.empty() && !dropBad) {
    err << file << ": " << result->recovered.size()
        << " note member(s) could not be read and would be lost; fix them or pass --drop-bad\n";
    return 1;
  }
  return Emit(result->map->Save(), outFile, out, err);
}

int New(const std::string& audio, const std::optional<std::string>& outFile, bool force,
        std::ostream& out, std::ostream& err) {
  std::string folder;
  if (outFile) {
    std::error_code ec;
    if (!force && std::filesystem::exists(*outFile, ec)) {
      err << "chart: " << *outFile << " already exists; pass --force to replace it\n";
      return 1;
    }
    folder = std::filesystem::path(*outFile).parent_path().string();
  }
  return Emit(QvTqv::MakeNew(folder, audio).Save(), outFile, out, err);
}

}  // namespace

int ChartTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "missing subcommand");
  const std::string& verb = args[0];
  if (verb == "--help" || verb == "-h" || verb == "help") {
    out << Usage;
    return 0;
  }
  std::vector<std::string> positional;
  std::optional<std::string> outFile, audio;
  bool dropBad = false, force = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Both value options are accepted here for every verb and refused by the checks further down
    // where they do not apply. The next argument is consumed even if it starts with a dash, and a
    // repeated option keeps its last value.
    if (a == "-o" || a == "--audio") {
      if (i + 1 >= args.size()) return UsageError(err, a + " needs a value");
      (a == "-o" ? outFile : audio) = args[++i];
    } else if (a == "--drop-bad" && verb == "fmt") {
      dropBad = true;
    } else if (a == "--force" && verb == "new") {
      force = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // Also reached by --drop-bad outside fmt and --force outside new. A lone dash or an empty
      // argument counts as positional instead.
      return UsageError(err, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (verb == "check") {
    if (positional.size() != 1 || outFile || audio) return UsageError(err, "check takes one FILE");
    return Check(positional[0], out, err);
  }
  if (verb == "fmt") {
    if (positional.size() != 1 || audio) return UsageError(err, "fmt takes one FILE");
    return Format(positional[0], outFile, dropBad, out, err);
  }
  if (verb == "new") {
    if (!positional.empty() || !audio) return UsageError(err, "new needs --audio NAME");
    return New(*audio, outFile, force, out, err);
  }
  return UsageError(err, "unknown subcommand " + verb);
}

}  // namespace Map
