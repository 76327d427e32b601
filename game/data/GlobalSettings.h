#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoResult.h"
#include "game/data/NeregolLevel.h"

namespace QV::Global {

// The player's preferences and menu memory, kept as one JSON text in the
// stored preferences. There is no live copy: every read parses the stored
// text afresh and every change writes the whole record back, so two screens
// can never disagree about a cached value.
class GlobalSettings {
public:
  static constexpr const char* PrefsKey = "Global_Settings";

  GlobalSettings() = default;

  // A new record from the stored text, defaults when nothing is stored.
  static GlobalSettings CurrentSettings();
  // Replaces the stored text with this record. The change is kept in memory
  // even when the preferences file cannot be written; the result says so.
  static qv::IoResult SetCurrentSettings(const GlobalSettings& settings);

  // The stored form: compact, all 22 members in declaration order.
  std::string ToJson() const;
  // Starts from the defaults and takes every member present with a usable
  // type; members missing or mistyped keep their defaults and are named in
  // `problems`. Text that is not a JSON object yields the defaults.
  static GlobalSettings FromJson(std::string_view text,
                                 std::vector<std::string>* problems = nullptr);

  bool operator==(const GlobalSettings&) const = default;

#define QV_SETTING(Type, Name, Default)           \
public:                                           \
  Type Name() const { return Name##_; }           \
  void Set##Name(Type value) { Name##_ = value; } \
                                                  \
private:                                          \
  Type Name##_ = Default;

  QV_SETTING(int32_t, NowWhichSettings, 0)
  QV_SETTING(std::string, PlayerName, "Player")
  QV_SETTING(float, MusicOffset, 0.0f)  // milliseconds
  QV_SETTING(float, TouchOffset, 0.0f)
  QV_SETTING(float, MainVolume, 1.0f)
  QV_SETTING(float, MusicVolume, 1.0f)
  QV_SETTING(float, HitSoundVolume, 1.0f)
  QV_SETTING(float, UISoundVolume, 1.0f)
  QV_SETTING(bool, ThreeDSound, false)
  QV_SETTING(float, GlobalNoteSpeed, 1.0f)
  QV_SETTING(float, HitFxSize, 1.0f)
  QV_SETTING(int32_t, DSPBufferSize, 0)  // 0: the audio system's own choice
  QV_SETTING(float, Lighting, 1.0f)
  QV_SETTING(float, Mask, 0.1f)
  QV_SETTING(bool, FirstPlay, true)
  QV_SETTING(uint8_t, IsTest, 0)
  QV_SETTING(int32_t, JudgeAngle, 28)
  QV_SETTING(int32_t, JudgeLine, 180)
  QV_SETTING(int32_t, HistoryChapter, 0)
  QV_SETTING(int32_t, HistoryChart, 0)
  QV_SETTING(QV::Data::NeregolLevel, HistoryDiff, QV::Data::NeregolLevel::Reality)
  QV_SETTING(int32_t, Partner, 0)

#undef QV_SETTING
};

}  // namespace QV::Global
