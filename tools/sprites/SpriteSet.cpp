/*
 * Draws the picture groups one after another and stores each picture as a PNG under the output
 * root's Resources folder. WriteAll runs the group methods in a fixed order, and they hand their
 * pictures to Save, which records the path on success or leaves the reason in error_. A false from
 * Save travels straight up through the group method to WriteAll, so the first failure ends the
 * run, while files already saved stay on disk.
 */
#include "tools/sprites/SpriteSet.h"

#include "tools/sprites/Illustration.h"
#include "tools/sprites/InterfacePiece.h"
#include "tools/sprites/PlayPicture.h"
#include "tools/sprites/Portrait.h"
#include "tools/sprites/ScoreMark.h"

namespace qvtools {

namespace fs = std::filesystem;

// Only a reference to the catalogue is kept, so the caller's object must outlive this one.
SpriteSet::SpriteSet(fs::path outRoot, const Catalogue& catalogue)
    : resources_(std::move(outRoot) / "Resources"), catalogue_(catalogue) {}

// The path is recorded only after the PNG has been saved, so written_ holds no failed picture. The
// extension is appended here, so resourcePath must come without one.
bool SpriteSet::Save(const Painter& picture, const std::string& resourcePath) {
  if (!picture.SavePng(resources_ / (resourcePath + ".png"), &error_)) return false;
  written_.push_back(resourcePath);
  return true;
}

// The && chain stops at the first group that returns false, so error_ still holds that failure's
// message when it is copied out. A null error is accepted and loses only the text.
bool SpriteSet::WriteAll(std::string* error) {
  const bool ok = Notes() && Bonds() && HitEffects() && Backgrounds() && JudgementArc() &&
                  Interface() && CataloguePictures() && ScoreMarks();
  if (!ok && error) *error = error_;
  return ok;
}

bool SpriteSet::Notes() {
  for (const char* kind : {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"})
    for (bool multiple : {false, true})
      if (!Save(PlayPicture::Note(kind, multiple),
                std::string("PlayImage/") + kind + (multiple ? "Multiple" : "")))
        return false;
  return true;
}

bool SpriteSet::Bonds() {
  // The two flags build the path: both true gives PlayImage/HoldBodyMultiple, both false gives
  // PlayImage/DragBody.
  for (bool hold : {true, false})
    for (bool multiple : {false, true})
      if (!Save(PlayPicture::Bond(hold, multiple), std::string("PlayImage/") +
                                                       (hold ? "Hold" : "Drag") + "Body" +
                                                       (multiple ? "Multiple" : "")))
        return false;
  return true;
}

bool SpriteSet::HitEffects() {
  for (const char* theme : {"Light", "Dark", "SparkLight"})
    for (int f = 0; f < PlayPicture::kHitFrames; ++f) {
      const Painter frame = PlayPicture::Hit(theme, f);
      if (!Save(frame, std::string("Effect/") + theme + "/Hit" + std::to_string(f))) return false;
      // The hit-effect templates show one still picture: the burst near its brightest.
      if (f == 2 && !Save(frame, std::string("Themed/HitEffect/") + theme)) return false;
    }
  return true;
}

bool SpriteSet::Backgrounds() {
  struct Names {
    const char* wide;
    const char* narrow;
    const char* theme;
  };
  const Names names[] = {{"Background16", "Background4", "Light"},
                         {"DarkBackground16", "DarkBackground4", "Dark"},
                         {"SparkLight16", "SparkLight4", "SparkLight"}};
  for (const Names& n : names)
    if (!Save(PlayPicture::Stage(n.theme, 1280, 720, false), std::string("PlayImage/") + n.wide) ||
        !Save(PlayPicture::Stage(n.theme, 1024, 768, false),
              std::string("PlayImage/") + n.narrow) ||
        !Save(PlayPicture::Stage(n.theme, 1280, 720, true),
              std::string("Themed/Background/") + n.theme))
      return false;
  return Save(PlayPicture::DarkTriangle(), "PlayImage/DarkTriangle16");
}

bool SpriteSet::JudgementArc() {
  return Save(PlayPicture::JudgementArc(), "PlayImage/JudgementArc");
}

bool SpriteSet::ScoreMarks() {
  // Drawn at twice the size the screens show them, so they stay crisp when
  // scaled down.
  for (int mark = 0; mark < ScoreMark::kCount; ++mark)
    if (!Save(ScoreMark::Draw(mark, 256), "UI/ScoreMark/Mark" + std::to_string(mark))) return false;
  return true;
}

bool SpriteSet::Interface() {
  for (const InterfacePiece::Piece& piece : InterfacePiece::All())
    if (!Save(piece.picture, piece.path)) return false;
  return true;
}

bool SpriteSet::CataloguePictures() {
  std::vector<std::string> done;
  // Claims a path, returning true only if it is non-empty and not yet claimed in this call.
  // Chapters, levels and characters share the list, so when two entries name the same path the
  // first one keeps it and the later one is skipped without an error.
  auto once = [&](const std::string& path) {
    if (path.empty()) return false;
    for (const std::string& d : done)
      if (d == path) return false;
    done.push_back(path);
    return true;
  };
  auto thumbnail = [](const Painter& full) {
    Painter small(512, 288);
    small.Place(full, 0, 0, 512, 288);
    return small;
  };
  for (const Catalogue::Chapter& ch : catalogue_.chapters) {
    if (once(ch.illustration) && !Save(Illustration::Draw(ch.identifier), ch.illustration))
      return false;
    if (!Save(Illustration::Backdrop(ch.identifier), "Background/Chapter/" + ch.identifier))
      return false;
    for (const Catalogue::Level& l : ch.levels) {
      if (l.illustration.empty() && l.selectIll.empty()) continue;
      const Painter full = Illustration::Draw(l.songName);
      // The full picture claims its path first, so a level whose two paths are equal gets the full
      // picture and no thumbnail.
      if (once(l.illustration) && !Save(full, l.illustration)) return false;
      if (once(l.selectIll) && !Save(thumbnail(full), l.selectIll)) return false;
    }
  }
  for (const Catalogue::Character& c : catalogue_.characters)
    if (once(c.illustration) &&
        !Save(Portrait::Draw(c.name,
                             Rgba{c.nameBoxColor[0], c.nameBoxColor[1], c.nameBoxColor[2], 1}),
              c.illustration))
      return false;
  return true;
}

}  // namespace qvtools
