/*
 * Runs the record store and the player card as live components on game objects, with the engine
 * stepped by hand. Each test first puts the data where the component will look for it, either the
 * record file or the stored settings and the rating list, then creates the object and checks the
 * effect of one step. The card takes its input from static state of DataContainers and
 * GlobalSettings, so that state must be in place before the step that starts the card.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataContainers.h"
#include "game/data/GlobalSettings.h"
#include "game/data/PlayerDataController.h"
#include "tests/support/TempDir.h"

using qv::testing::TempDir;

using QV::Data::NeregolLevel;
using QV::Global::DataContainers;
using QV::Global::GlobalSettings;
using QV::Global::PlayerDataController;

namespace {

class Components : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qv::Application::Init({"--data-dir", dir_.path()}));
    qv::PlayerPrefs::SetPath(dir_ / "prefs.json");
  }
  TempDir dir_;
};

}  // namespace

TEST_F(Components, RecordsComponentLoadsTheFileWhenItStartsAndOutlivesScenes) {
  const std::string file = DataContainers::DefaultFilePath();
  // The component is given no path, so the records have to lie at the default one. The folder is
  // made first because an ofstream creates no directories.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file)
      << R"({"Charts":{"Inkfall":{"Ruin":[10,20]}},"Best20NDV":{"Inkfall":{"Item1":8,"Item2":12.0}}})";

  qv::GameObject* go = qv::GameObject::Create("Data");
  auto* store = go->AddComponent<DataContainers>();
  EXPECT_FALSE(DataContainers::main);  // nothing happens before Start
  qv::Engine::Step(1.0 / 60);
  EXPECT_EQ(DataContainers::main.get(), store);
  EXPECT_EQ(go->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(DataContainers::GetData("Inkfall", NeregolLevel::Ruin), (std::vector<int32_t>{10, 20}));
  // The single rating is shared out over twenty slots: 12.0 / 20 = 0.6.
  EXPECT_FLOAT_EQ(DataContainers::GetNeregolDreamValue(), 0.6f);
  EXPECT_EQ(DataContainers::FilePath(), file);
}

TEST_F(Components, PlayerCardShowsNameRatingAndUsesTheMenuVolume) {
  GlobalSettings settings;
  settings.SetPlayerName("Aki");
  settings.SetMainVolume(0.3f);
  ASSERT_TRUE(GlobalSettings::SetCurrentSettings(settings));
  DataContainers::RatingMap ratings;
  ratings.Set("a", {NeregolLevel::Ruin, 12.0f});
  ratings.Set("b", {NeregolLevel::Twist, 234.8f});
  // The two ratings add up to 246.8, and 246.8 / 20 = 12.34 is the number the second card has to
  // show.
  DataContainers::SetBest20NDV(ratings);

  auto makeCard = [] {
    qv::GameObject* go = qv::GameObject::Create<qv::RectTransform>("Card");
    auto* card = go->AddComponent<PlayerDataController>();
    card->Name = qv::GameObject::Create<qv::RectTransform>("Name", &go->transform())
                     ->AddComponent<qv::Text>();
    card->Lv =
        qv::GameObject::Create<qv::RectTransform>("Lv", &go->transform())->AddComponent<qv::Text>();
    card->Lv->SetText("NDV--");
    card->ad = go->AddComponent<qv::AudioSource>();
    return card;
  };

  PlayerDataController* noPartner = makeCard();
  qv::Engine::Step(1.0 / 60);
  EXPECT_EQ(noPartner->Name->text(), "Aki");
  EXPECT_EQ(noPartner->Lv->text(), "NDV--");  // no partner yet: left as the scene has it
  EXPECT_FLOAT_EQ(noPartner->ad->volume(), 0.3f);

  // This must be installed before the second card's first step, since that is when the card
  // decides whether to replace its "NDV--" text.
  PlayerDataController::PartnerIsSet = [] { return true; };
  PlayerDataController* withPartner = makeCard();
  qv::Engine::Step(1.0 / 60);
  EXPECT_EQ(withPartner->Lv->text(), "NDV12.34");

  // A card whose texts were never wired still starts.
  qv::GameObject::Create("Bare")->AddComponent<PlayerDataController>();
  qv::Engine::Step(1.0 / 60);
}
