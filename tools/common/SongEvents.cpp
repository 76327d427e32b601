/*
 * Holds the timing lookups of a piece and its JSON form. TimeAt and BpmAt walk the tempo list,
 * which must be sorted by beat because the last entry that matches wins. ToJson and FromJson are a
 * pair: notes are stored as bare arrays, so both must agree on the order of the seven fields.
 * Member, Num and Text turn a malformed document into an exception that names the member.
 */
#include "tools/common/SongEvents.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qvtools {

using Json = nlohmann::ordered_json;

// Rounds to six decimals, so a third of a second becomes 0.333333.
double SongEvents::Round(double seconds) { return std::round(seconds * 1e6) / 1e6; }

// Counts on from the last tempo starting at or before the beat. With 120 bpm from beat 0 and 60
// bpm from beat 8 at 4 s, beat 10 gives 4 + 2 * 60 / 60 = 6 s. A beat ahead of the first entry is
// reckoned backwards from that entry. With no tempo at all, half a second per beat matches the 120
// that BpmAt returns.
double SongEvents::TimeAt(double beat) const {
  if (tempo.empty()) return Round(beat * 0.5);
  const Tempo* at = &tempo.front();
  for (const Tempo& t : tempo)
    if (t.beat <= beat) at = &t;
  return Round(at->time + (beat - at->beat) * 60.0 / at->bpm);
}

double SongEvents::BpmAt(double beat) const {
  double bpm = tempo.empty() ? 120.0 : tempo.front().bpm;
  for (const Tempo& t : tempo)
    if (t.beat <= beat) bpm = t.bpm;
  return bpm;
}

// When several parts share a role, the first one is returned.
int SongEvents::PartWithRole(const std::string& role) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].role == role) return static_cast<int>(i);
  return -1;
}

// The end beat is exclusive, so where two sections touch, the shared beat belongs to the later
// one. The pointer leads into sections and is lost once that vector reallocates.
const SongEvents::Section* SongEvents::SectionAt(double beat) const {
  for (const Section& s : sections)
    if (s.startBeat <= beat && beat < s.endBeat) return &s;
  return nullptr;
}

std::string SongEvents::ToJson() const {
  Json doc;
  doc["songID"] = songID;
  doc["title"] = title;
  doc["style"] = style;
  doc["key"] = key;
  doc["beatsPerBar"] = beatsPerBar;
  doc["length"] = length;
  // An ordered_json object keeps its members in a vector, so adding one can move the others. Each
  // array is therefore filled through its reference before the next member is added to doc.
  Json& tempos = doc["tempo"] = Json::array();
  for (const Tempo& t : tempo)
    tempos.push_back({{"beat", t.beat}, {"time", t.time}, {"bpm", t.bpm}});
  Json& secs = doc["sections"] = Json::array();
  for (const Section& s : sections)
    secs.push_back({{"name", s.name},
                    {"startBeat", s.startBeat},
                    {"endBeat", s.endBeat},
                    {"start", s.start},
                    {"end", s.end}});
  Json& ps = doc["parts"] = Json::array();
  for (const Part& p : parts)
    ps.push_back(
        {{"name", p.name}, {"role", p.role}, {"channel", p.channel}, {"program", p.program}});
  // One short array per note keeps a two-minute song's file small.
  doc["noteFields"] = {"part", "beat", "beats", "time", "length", "key", "velocity"};
  // One short array per note on its own line keeps a two-minute song's file
  // small and lets a diff show which notes moved.
  std::string text = doc.dump(1);
  // Cuts the closing brace and the line break before it, so that the notes can be appended as one
  // more member of the same object. The last brace is the outer one because noteFields, an array
  // of strings, is the last member.
  text.erase(text.find_last_of('}'));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += ",\n \"notes\": [";
  for (size_t i = 0; i < notes.size(); ++i) {
    const Note& n = notes[i];
    // The comma goes in front of each note but the first, so none trails; without notes the result
    // is still a valid empty array.
    text += i ? ",\n  " : "\n  ";
    text += Json::array({n.part, n.beat, n.beats, n.time, n.length, n.key, n.velocity}).dump();
  }
  text += "\n ]\n}\n";
  return text;
}

namespace {

// The reference points into obj, so obj must outlive it. A value that is not an object has no
// members and ends up in the same "missing" error.
const Json& Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end())
    throw std::runtime_error(std::string("song events: missing \"") + key + "\"");
  return *it;
}

double Num(const Json& obj, const char* key) {
  const Json& v = Member(obj, key);
  if (!v.is_number())
    throw std::runtime_error(std::string("song events: \"") + key + "\" is not a number");
  return v.get<double>();
}

std::string Text(const Json& obj, const char* key) {
  const Json& v = Member(obj, key);
  if (!v.is_string())
    throw std::runtime_error(std::string("song events: \"") + key + "\" is not a string");
  return v.get<std::string>();
}

}  // namespace

SongEvents SongEvents::FromJson(const std::string& text) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    throw std::runtime_error(std::string("song events: ") + e.what());
  }
  // Text such as "[1]" parses without error, so the top-level type needs its own test.
  if (!doc.is_object()) throw std::runtime_error("song events: not an object");
  SongEvents s;
  s.songID = Text(doc, "songID");
  s.title = Text(doc, "title");
  s.style = Text(doc, "style");
  s.key = Text(doc, "key");
  s.beatsPerBar = static_cast<int>(Num(doc, "beatsPerBar"));
  s.length = Num(doc, "length");
  for (const Json& t : Member(doc, "tempo"))
    s.tempo.push_back({Num(t, "beat"), Num(t, "time"), Num(t, "bpm")});
  // With at least one tempo guaranteed, a loaded piece does not depend on the 120 bpm fallback in
  // TimeAt and BpmAt.
  if (s.tempo.empty()) throw std::runtime_error("song events: no tempo");
  for (const Json& x : Member(doc, "sections"))
    s.sections.push_back(
        {Text(x, "name"), Num(x, "startBeat"), Num(x, "endBeat"), Num(x, "start"), Num(x, "end")});
  for (const Json& p : Member(doc, "parts"))
    s.parts.push_back({Text(p, "name"), Text(p, "role"), static_cast<int>(Num(p, "channel")),
                       static_cast<int>(Num(p, "program"))});
  // Parts must be loaded before this loop, since each note's part index is checked against their
  // count. Fields are taken by position; noteFields is not consulted, so a new order in ToJson
  // needs the same change here.
  for (const Json& n : Member(doc, "notes")) {
    if (!n.is_array() || n.size() != 7)
      throw std::runtime_error("song events: a note needs 7 fields");
    for (const Json& f : n)
      if (!f.is_number()) throw std::runtime_error("song events: note fields are numbers");
    Note note{n[0].get<int>(),    n[1].get<double>(), n[2].get<double>(), n[3].get<double>(),
              n[4].get<double>(), n[5].get<int>(),    n[6].get<int>()};
    if (note.part < 0 || note.part >= static_cast<int>(s.parts.size()))
      throw std::runtime_error("song events: a note names no part");
    s.notes.push_back(note);
  }
  return s;
}

SongEvents SongEvents::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // FromJson sees only text, so the file name is added to its message here.
  try {
    return FromJson(text.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace qvtools
