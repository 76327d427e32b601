/*
 * Loads the JSON catalogue into plain structs. Read opens index.json, follows the chapter and
 * character files listed there, and takes their text members through Str, which settles what a
 * missing or mistyped one means. Chapter folder and song names then pass CheckSegment, picture and
 * music paths CheckResourcePath. A failed check leaves Read by exception, so the caller gets a
 * finished Catalogue or none.
 */
#include "tools/common/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qvtools {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A parse error is thrown again with the path in front, because the parser sees only the text and
// cannot say which file it came from.
json ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// An absent member and an explicit null count the same: an empty string, or an exception when
// required. Another type throws even for an optional member, so a number is not mistaken for a
// missing name. A required member may still be present but empty.
std::string Str(const json& obj, const char* key, const fs::path& file, bool required = false) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    if (required) throw std::runtime_error(file.string() + ": missing \"" + key + "\"");
    return {};
  }
  if (!it->is_string())
    throw std::runtime_error(file.string() + ": \"" + key + "\" is not a string");
  return it->get<std::string>();
}

// Names from the catalogue become folders and files of the generated output.
// A "..", an absolute path or a stray separator would write outside it, so
// such a catalogue is refused outright.
void CheckSegment(const std::string& value, const char* key, const fs::path& file) {
  // JSON strings can carry a NUL character, and file calls that take a C string would stop at it
  // and use a shorter name.
  if (value.empty() || value == "." || value == ".." || value.find('/') != std::string::npos ||
      value.find('\\') != std::string::npos || value.find('\0') != std::string::npos)
    throw std::runtime_error(file.string() + ": \"" + key + "\" cannot name a folder: \"" + value +
                             "\"");
}

void CheckResourcePath(const std::string& value, const char* key, const fs::path& file) {
  // Str gives an empty string for an absent optional member, so empty has to pass as "no resource
  // named".
  if (value.empty()) return;
  if (value.front() == '/' || value.back() == '/')
    throw std::runtime_error(file.string() + ": \"" + key + "\" is not a resource path: \"" +
                             value + "\"");
  size_t start = 0;
  // For "a/b" the first pass checks "a" and moves start to 2; the second finds no slash, checks
  // "b" up to the end and sets start to 4, past the size of 3, which ends the loop. In "a//b" the
  // middle piece is empty, so CheckSegment refuses it.
  while (start <= value.size()) {
    const size_t end = std::min(value.find('/', start), value.size());
    CheckSegment(value.substr(start, end - start), key, file);
    start = end + 1;
  }
}

}  // namespace

// The match is exact, including case, and the result is also the tier's bit position in a numeric
// levelDiffs.
int Catalogue::TierIndex(const std::string& name) {
  for (size_t i = 0; i < kTierNames.size(); ++i)
    if (name == kTierNames[i]) return static_cast<int>(i);
  return -1;
}

Catalogue Catalogue::Read(const fs::path& folder) {
  Catalogue cat;
  const fs::path indexPath = folder / "index.json";
  const json index = ReadJson(indexPath);

  std::vector<std::string> chapterFiles;
  if (auto t = index.find("tutorial"); t != index.end() && t->is_string())
    chapterFiles.push_back(*t);
  if (auto c = index.find("chapters"); c != index.end() && c->is_array())
    for (const json& f : *c) chapterFiles.push_back(f.get<std::string>());

  for (const std::string& name : chapterFiles) {
    const fs::path file = folder / name;
    const json doc = ReadJson(file);
    Chapter ch;
    ch.file = name;
    ch.identifier = Str(doc, "identifier", file, true);
    ch.illustration = Str(doc, "illustration", file);
    CheckResourcePath(ch.illustration, "illustration", file);
    if (auto lv = doc.find("levels"); lv != doc.end() && lv->is_array()) {
      for (const json& l : *lv) {
        Level level;
        level.chapterIdentifier = ch.identifier;
        level.songName = Str(l, "songName", file, true);
        level.chapterID = Str(l, "chapterID", file);
        // This fallback has to come before the CheckSegment call below, so that a chapter
        // identifier used as a folder name meets the same rule as an explicit chapterID.
        if (level.chapterID.empty()) level.chapterID = ch.identifier;
        level.songID = Str(l, "songID", file);
        level.songArtist = Str(l, "songArtist", file);
        level.illusArtist = Str(l, "illusArtist", file);
        level.illustration = Str(l, "Illustration", file);
        level.selectIll = Str(l, "selectIll", file);
        level.musicClip = Str(l, "MusicClip", file);
        CheckSegment(level.chapterID, "chapterID", file);
        CheckSegment(level.songName, "songName", file);
        CheckResourcePath(level.illustration, "Illustration", file);
        CheckResourcePath(level.selectIll, "selectIll", file);
        CheckResourcePath(level.musicClip, "MusicClip", file);
        // An entry of the wrong type becomes an empty string here, and 0 in levelDifficulty below,
        // instead of being dropped, so the entries after it keep their positions.
        if (auto a = l.find("chartArtist"); a != l.end() && a->is_array())
          for (const json& s : *a)
            level.chartArtist.push_back(s.is_string() ? s.get<std::string>() : "");
        if (auto d = l.find("levelDifficulty"); d != l.end() && d->is_array())
          for (const json& v : *d)
            level.levelDifficulty.push_back(v.is_number() ? v.get<float>() : 0.0f);
        // Tiers come either as a list of names or as a bit mask. The mask 5 is binary 101, so bits
        // 0 and 2 give "Reality" and "Twist"; bits beyond the table are ignored. An unknown name
        // in a list throws.
        if (auto t = l.find("levelDiffs"); t != l.end()) {
          if (t->is_array()) {
            for (const json& s : *t) {
              std::string tier = s.get<std::string>();
              if (TierIndex(tier) < 0)
                throw std::runtime_error(file.string() + ": unknown tier \"" + tier + "\"");
              level.tiers.push_back(tier);
            }
          } else if (t->is_number_integer()) {
            const int bits = t->get<int>();
            for (size_t i = 0; i < kTierNames.size(); ++i)
              if (bits & (1 << i)) level.tiers.push_back(kTierNames[i]);
          }
        }
        ch.levels.push_back(std::move(level));
      }
    }
    cat.chapters.push_back(std::move(ch));
  }

  if (auto c = index.find("characters"); c != index.end() && c->is_array()) {
    for (const json& f : *c) {
      const fs::path file = folder / f.get<std::string>();
      const json doc = ReadJson(file);
      Character ch;
      if (auto id = doc.find("identifier"); id != doc.end() && id->is_number_integer())
        ch.identifier = *id;
      ch.name = Str(doc, "chapterName", file, true);
      ch.illustration = Str(doc, "illustration", file);
      CheckResourcePath(ch.illustration, "illustration", file);
      // At most four components are taken, and a shorter array leaves the rest at their default of
      // 1: [0.2, 0.4, 0.6] keeps 1 as its fourth value.
      if (auto col = doc.find("nameBoxColor"); col != doc.end() && col->is_array())
        for (size_t i = 0; i < col->size() && i < 4; ++i)
          ch.nameBoxColor[i] = (*col)[i].get<float>();
      cat.characters.push_back(std::move(ch));
    }
  }
  return cat;
}

}  // namespace qvtools
