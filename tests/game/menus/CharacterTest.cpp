/*
 * Covers the introduction text of a character, the screen with a card per character, and the
 * screen that shows one character at a time. The screen tests open the scenes by name and act on
 * them through clicks and keys. The card screen passes the list and the chosen index to the show
 * screen through static members, so these and the scenes to go back to are set before a scene is
 * opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/data/Catalogue.h"
#include "game/data/GlobalSettings.h"
#include "game/menus/CharaShowManager.h"
#include "game/menus/CharaShower.h"
#include "game/menus/CharacterSelectManager.h"
#include "game/menus/SceneTable.h"
#include "tests/game/menus/ScreenFixture.h"

namespace {

using QV::Data::CharaData;
using QV::GameUI::Character::CharacterSelectManager;
using QV::GameUI::CharaShow::CharaShower;
using QV::GameUI::CharaShow::CharaShowManager;
using QV::GameUI::Global::SceneTable;

TEST(CharaShower, IntroductionBreaksLinesAndWidensSpaces) {
  // In the raw text a backslash followed by the letter n stands for a line break, and an ordinary
  // space becomes the wide space U+3000. A space before a break is kept, widened, and a space that
  // is already wide stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"a b", "a\u3000b"},
      {"one\\ntwo", "one\ntwo"},
      {"end. \\nNext", "end.\u3000\nNext"},
      {"a\\\\nb", "a\\\nb"},         // only the backslash right before the n pairs with it
      {"path\\to", "path\\to"},      // a backslash before anything else stays
      {"dangling\\", "dangling\\"},  // and at the very end
      {"全角　no change", "全角　no\u3000change"},
  };
  for (auto [raw, shown] : cases) EXPECT_EQ(CharaShower::IntroductionText(raw), shown) << raw;
}

class CharacterScreens : public menus_test::ScreenFixture {
protected:
  static std::vector<CharaData> FourCharacters() {
    std::vector<CharaData> list;
    for (const auto& c : QV::Data::Catalogue::Characters()) list.push_back(c->CurrentData());
    return list;
  }
  CharaShowManager* OpenShowAt(int32_t index) {
    // Both calls set static state that the screen picks up when it opens, so they must come before
    // Open.
    CharaShowManager::_init(FourCharacters(), index);
    CharaShowManager::SetSceneToDo("Scenes/TestBackScene");
    Open(SceneTable::CharaShowScene);
    return CharaShowManager::Instance();
  }
  static std::vector<int> ShownPages(const CharaShowManager* m) {
    std::vector<int> shown;
    // The show screen has a page per character and switches them on and off, so what is shown is
    // read from the active flags.
    for (size_t i = 0; i < m->_charaShowers.size(); ++i)
      if (m->_charaShowers[i]->gameObject().activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  static std::shared_ptr<qv::Sprite> Portrait(int i) {
    // The argument is a place in the list counted from 0, not an identifier, which counts from 1.
    return qv::Resources::Load<qv::Sprite>(FourCharacters()[static_cast<size_t>(i)]._Sprite);
  }
};

TEST_F(CharacterScreens, SelectMakesACardPerCharacterInListOrder) {
  CharacterSelectManager::SetSceneToDo("Scenes/TestBackScene");
  Open(SceneTable::CharaSelectScene);
  CharacterSelectManager* m = CharacterSelectManager::Instance();
  ASSERT_NE(m, nullptr);
  const std::vector<CharaData> list = FourCharacters();
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(m->CharacterShowers.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& card = m->CharacterShowers[i];
    EXPECT_EQ(card->name->text(), list[i].charaName);
    EXPECT_EQ(card->nameBox->color(), list[i].NameBoxColor);
    EXPECT_EQ(card->_index, static_cast<int32_t>(i + 1));  // identifiers count from 1
    EXPECT_TRUE(card->illusion->sprite());
  }
  // Opening the card screen also makes it the place the show screen goes back to.
  EXPECT_EQ(CharaShowManager::SceneToDo(), SceneTable::CharaSelectScene);
}

TEST_F(CharacterScreens, PressingTheCardWithIdentifierThreeOpensTheThirdCharacter) {
  Open(SceneTable::CharaSelectScene);
  CharacterSelectManager* m = CharacterSelectManager::Instance();
  ASSERT_EQ(m->CharacterShowers.size(), 4u);
  // Element 2 carries identifier 3, which becomes index 2. The click sets the static index at
  // once, before the show scene has loaded.
  Click(m->CharacterShowers[2].get());
  EXPECT_EQ(CharaShowManager::nowIndex, 2);
  ASSERT_TRUE(WaitForScene(SceneTable::CharaShowScene));
  Frames(2);
  CharaShowManager* show = CharaShowManager::Instance();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->NowIndex, 2);
  EXPECT_EQ(ShownPages(show), std::vector<int>{2});
  EXPECT_EQ(show->_charaShowers[2]->name->text(), FourCharacters()[2].charaName);
  // The two side pictures preview the neighbours: with index 2 shown, the upper one has character
  // 1 and the lower one character 3.
  EXPECT_EQ(show->upImage->sprite(), Portrait(1));
  EXPECT_EQ(show->downImage->sprite(), Portrait(3));
}

TEST_F(CharacterScreens, AnIdentifierOutsideTheListOpensOnThatCardsPlace) {
  std::vector<CharaData> list = FourCharacters();
  // With four characters the usable identifiers are 1 to 4, so 0 and 9 both fall outside. For
  // these the place of the matching card is used: 9 sits last in the list and opens index 3.
  list[0].identifier = 0;
  list[3].identifier = 9;
  CharacterSelectManager::IntoShow(0, list);
  EXPECT_EQ(CharaShowManager::nowIndex, 0);
  CharacterSelectManager::IntoShow(9, list);
  EXPECT_EQ(CharaShowManager::nowIndex, 3);
  CharacterSelectManager::IntoShow(2, list);  // in range: identifier - 1 as always
  EXPECT_EQ(CharaShowManager::nowIndex, 1);
}

TEST_F(CharacterScreens, SteppingWrapsRoundBothEnds) {
  CharaShowManager* m = OpenShowAt(0);
  ASSERT_NE(m, nullptr);
  // Stepping up from 0 wraps to 3. The previews wrap too: from 3 the upper one has 2 and the lower
  // one has 0.
  Click(m->upShower.get());
  EXPECT_EQ(m->NowIndex, 3);
  EXPECT_EQ(ShownPages(m), std::vector<int>{3});
  EXPECT_EQ(m->upImage->sprite(), Portrait(2));
  EXPECT_EQ(m->downImage->sprite(), Portrait(0));
  Click(m->downShower.get());
  EXPECT_EQ(m->NowIndex, 0);
  // The right arrow steps the same way as the lower picture, here from 0 to 1.
  Key(qv::KeyCode::RightArrow);
  EXPECT_EQ(m->NowIndex, 1);
  EXPECT_EQ(ShownPages(m), std::vector<int>{1});
}

TEST_F(CharacterScreens, ApplyStoresTheShownCharacterAsPartner) {
  CharaShowManager* m = OpenShowAt(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->applyText->text(), "Choose as partner");
  Click(m->applyButton.get());
  // The partner is stored as the index counted from 0, so the second character is saved as 1.
  EXPECT_EQ(QV::Global::GlobalSettings::CurrentSettings().Partner(), 1);
  EXPECT_EQ(m->applyText->text(), "Your partner");
  // Moving on changes the label, because character 2 is now shown, but leaves the stored partner
  // alone.
  Click(m->downShower.get());
  EXPECT_EQ(m->applyText->text(), "Choose as partner");
  EXPECT_EQ(QV::Global::GlobalSettings::CurrentSettings().Partner(), 1);
}

TEST_F(CharacterScreens, TheShowWithoutAListGoesStraightBackToTheCards) {
  CharaShowManager::_init({}, 0);
  // Loaded directly and given a few frames, because the show scene is not the one that stays: with
  // an empty list it moves on to the cards.
  ASSERT_TRUE(qv::SceneManager::LoadScene(SceneTable::CharaShowScene));
  Frames(3);
  EXPECT_EQ(ActiveScene(), SceneTable::CharaSelectScene);
}

TEST_F(CharacterScreens, BackAndEscapeLeaveForTheScreenThatOpenedThem) {
  CharaShowManager* m = OpenShowAt(0);
  Click(m->backButton.get());
  EXPECT_TRUE(WaitForScene("Scenes/TestBackScene"));

  // The card screen has its own scene to go back to, set apart from the one of the show screen.
  CharacterSelectManager::SetSceneToDo("Scenes/TestBackScene");
  Open(SceneTable::CharaSelectScene);
  Key(qv::KeyCode::Escape);
  EXPECT_TRUE(WaitForScene("Scenes/TestBackScene"));
}

}  // namespace
