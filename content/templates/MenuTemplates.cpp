// The chapter card and the level entry, made per chapter and per song by
// their screens.
#include <memory>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/ChapterShowerControl.h"
#include "game/menus/LevelShowerControl.h"

namespace qv::content {
namespace {

// For the chapter card's texts only; the level entry's rows pass light colours of their own.
const Color kInk(0.08f, 0.08f, 0.12f, 1);

GameObject* ChapterCard(Transform* parent) {
  GameObject* card = GameObject::Create<RectTransform>("ChapterShower", parent);
  // The cast holds because the card was created with a RectTransform as its transform.
  auto& rt = static_cast<RectTransform&>(card->transform());
  rt.SetSizeDelta(Vector2(480, 456));
  auto* c = card->AddComponent<QV::GameUI::ChapterSelect::ChapterShowerControl>();
  c->backGround = MenuLayout::AddImage(menu::Fill("BackGround", card), "UI/RoundedRect");
  // The card's pictures take no pointer hits, so they do not block what should receive the press.
  c->backGround->SetRaycastTarget(false);
  GameObject* art = menu::Ui("Illustration", card, Vector2(0.5f, 1), Vector2(0.5f, 1),
                             Vector2(0.5f, 1), Vector2(0, -18), Vector2(444, 250));
  c->illustration = MenuLayout::AddImage(art, "");
  c->illustration->SetRaycastTarget(false);
  GameObject* name = menu::Ui("Name", card, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                              Vector2(0, -276), Vector2(-36, 52));
  c->chapterName = menu::Label(name, "", 38, TextAnchor::MiddleLeft, kInk);
  // Stretched over the card, so the size is a difference: 456 - 350 leaves 106, from 334 to 440
  // down, below the name's 276 to 328. The -36 gives 480 - 36 = 444, the width of the art.
  GameObject* intro = menu::Ui("Introduction", card, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 1),
                               Vector2(0, -334), Vector2(-36, -350));
  c->chapterIntroduction = menu::Label(intro, "", 21, TextAnchor::UpperLeft, kInk);
  return card;
}

// A song fills the whole screen: its picture behind, its art on the left and
// its credits, tier and best on the right. The start animation lifts the art
// and fades the credits.
GameObject* LevelEntry(Transform* parent) {
  GameObject* entry = GameObject::Create<RectTransform>("LevelShower", parent);
  auto& rt = static_cast<RectTransform&>(entry->transform());
  // Anchors in opposite corners with a zero size difference make the entry exactly as large as its
  // parent.
  rt.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  rt.SetSizeDelta(Vector2(0, 0));
  auto* e = entry->AddComponent<QV::GameUI::LevelSelect::LevelShowerControl>();

  // A fixed 16:9 size, not stretched with the entry; the dark tint keeps the text in front
  // readable.
  e->backGround = MenuLayout::AddImage(
      menu::At("BackGround", entry, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960)), "",
      Color(0.32f, 0.32f, 0.4f, 1));
  e->backGround->SetRaycastTarget(false);

  GameObject* art =
      menu::At("Art", entry, Vector2(0.5f, 0.5f), Vector2(-260, 10), Vector2(592, 340));
  MenuLayout::AddImage(art, "UI/RoundedRect", Color(1, 1, 1, 0.9f))->SetRaycastTarget(false);
  // The inset of 8 on each side turns the 592 by 340 frame into 576 by 324, which is 16:9 again.
  // Change frame and inset together to keep that shape.
  e->illustration = MenuLayout::AddImage(menu::Fill("Illustration", art, Vector2(8, 8)), "");
  e->illustration->SetRaycastTarget(false);

  GameObject* info =
      menu::At("Info", entry, Vector2(0.5f, 0.5f), Vector2(330, 10), Vector2(520, 440));
  // The start clip fades this group's alpha, which takes the whole block with it; without the
  // component that curve has nothing to drive.
  info->AddComponent<CanvasGroup>();
  MenuLayout::AddImage(info, "UI/RoundedRect", Color(0, 0, 0, 0.45f))->SetRaycastTarget(false);
  // Adds one full-width line of text to the info block. `top` is a positive distance down from the
  // block's upper edge, and -48 leaves 24 free on each side. The artist row, 34 high at 88, ends
  // at 122, just before the next at 124.
  auto row = [&](const char* name, float top, float height, int size, Color color,
                 TextAnchor align = TextAnchor::MiddleLeft) {
    GameObject* go = menu::Ui(name, info, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                              Vector2(0, -top), Vector2(-48, height));
    return menu::Label(go, "", size, align, color);
  };
  e->songName = row("SongName", 24, 60, 42, Color::white());
  e->songArt = row("SongArtist", 88, 34, 24, Color(0.85f, 0.88f, 1, 1));
  e->illusArt = row("IllustrationArtist", 124, 28, 18, Color(0.75f, 0.78f, 0.9f, 1));

  GameObject* badge = menu::Ui("Tier", info, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                               Vector2(24, -172), Vector2(110, 70));
  MenuLayout::AddImage(badge, "UI/RoundedRect", Color(0.95f, 0.42f, 0.55f, 1))
      ->SetRaycastTarget(false);
  e->diff = menu::Label(badge, "", 36, TextAnchor::MiddleCenter);
  // The badge covers x 24 to 134, so the number starts at 150 on the same line; both end at 242,
  // above the chart artist's row at 256.
  GameObject* number = menu::Ui("DiffNum", info, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                                Vector2(150, -172), Vector2(160, 70));
  e->diffNum = menu::Label(number, "", 50, TextAnchor::MiddleLeft);
  e->chartArt = row("ChartArtist", 256, 30, 20, Color(0.85f, 0.88f, 1, 1));

  GameObject* best = menu::Ui("Best", info, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                              Vector2(24, -306), Vector2(80, 30));
  menu::Label(best, "BEST", 20, TextAnchor::MiddleLeft, Color(0.75f, 0.78f, 0.9f, 1));
  GameObject* score = menu::Ui("Score", info, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                               Vector2(24, -340), Vector2(300, 70));
  e->score = menu::Label(score, "0", 48, TextAnchor::MiddleLeft);
  // Hung from the right edge, the mark covers x 372 to 496 of the 520-wide block, clear of the
  // score, which ends at 324.
  GameObject* mark = menu::Ui("ScoreMark", info, Vector2(1, 1), Vector2(1, 1), Vector2(1, 1),
                              Vector2(-24, -292), Vector2(124, 124));
  e->scoreMark = MenuLayout::AddImage(mark, "");
  e->scoreMark->SetPreserveAspect(true);
  e->scoreMark->SetRaycastTarget(false);

  auto start = std::make_shared<AnimationClip>("Start");
  start->SetWrapMode(WrapMode::Once);
  // Curves find their targets by the child names "Art" and "Info", so renaming those objects
  // breaks the animation. In 0.4 seconds the art grows by 8 percent, its frame from 592 to about
  // 639 wide, while the info fades out. Played once, the clip leaves that last pose in place.
  start->SetCurve("Art", "localScale.x", AnimationCurve::EaseInOut(0, 1, 0.4f, 1.08f));
  start->SetCurve("Art", "localScale.y", AnimationCurve::EaseInOut(0, 1, 0.4f, 1.08f));
  start->SetCurve("Info", "CanvasGroup.alpha", AnimationCurve::EaseInOut(0, 1, 0.4f, 0));
  auto* animation = entry->AddComponent<Animation>();
  // Must be off before the component starts, or the credits would fade as soon as the entry
  // appears.
  animation->SetPlayAutomatically(false);
  // As the first clip added it also becomes the default, so both Play() and Play("Start") reach
  // it.
  animation->AddClip(start);
  return entry;
}

const bool registered = [] {
  TemplateRegistry::Register("ChapterSelect/ChapterShower", ChapterCard);
  TemplateRegistry::Register("LevelSelect/LevelShower", LevelEntry);
  return true;
}();

}  // namespace
}  // namespace qv::content
