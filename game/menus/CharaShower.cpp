/*
 * Fills a character page, loading the sprite once for both pictures and converting the
 * introduction from its one-line form.
 */
#include "game/menus/CharaShower.h"

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace QV::GameUI::CharaShow {

std::string CharaShower::IntroductionText(std::string_view raw) {
  std::string lines;
  lines.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A backslash at the very end or before another letter is kept as written.
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      lines += '\n';
      ++i;
    } else {
      lines += raw[i];
    }
  }
  std::string out;
  out.reserve(lines.size() * 2);
  // Going byte by byte leaves UTF-8 characters whole, as a space byte never occurs inside a longer
  // one.
  for (char c : lines) {
    if (c == ' ')
      out += "\u3000";
    else
      out += c;
  }
  return out;
}

void CharaShower::Init_Shower(const QV::Data::CharaData& chara) {
  auto sprite = qv::Resources::Load<qv::Sprite>(chara._Sprite);
  if (illusion) illusion->SetSprite(sprite);
  if (bgIllusion) bgIllusion->SetSprite(sprite);
  if (name) name->SetText(chara.charaName);
  if (intro) intro->SetText(IntroductionText(chara.charaIntroduction));
}

}  // namespace QV::GameUI::CharaShow
