/*
 * Loads the game's chapters, tutorial and characters from a folder of JSON files and keeps them in
 * memory. The file index.json names the other files; LoadFolder reads them in turn, drops a faulty
 * one with an error message and carries on with the rest. The getters go through Loaded, which
 * loads on first use and shares one cached result until SetFolder or Unload clears it.
 */
#include "game/data/Catalogue.h"

#include <optional>
#include <set>

#include "engine/core/Debug.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/data/StoreJson.h"

namespace QV::Data {

namespace {

std::string& FolderStore() {
  static std::string folder;
  return folder;
}

// Empty means not loaded yet, which differs from a load that found nothing.
std::optional<Catalogue::Contents>& LoadedStore() {
  static std::optional<Catalogue::Contents> loaded;
  return loaded;
}

std::optional<StoreJson> ReadJsonFile(const std::string& path, std::string* error) {
  std::optional<std::string> text = qv::File::ReadAllText(path);
  if (!text) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad text comes back as a discarded value to be
  // tested below.
  StoreJson json = StoreJson::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    *error = path + ": not valid JSON";
    return std::nullopt;
  }
  return json;
}

bool FileList(const StoreJson& index, const char* key, std::vector<std::string>& out,
              std::string* error) {
  auto it = index.find(key);
  // A missing key is no error: the list just stays empty.
  if (it == index.end()) return true;
  if (!it->is_array()) {
    *error = std::string("index.json: ") + key + " must be an array of file names";
    return false;
  }
  for (const auto& name : *it) {
    if (!name.is_string()) {
      *error = std::string("index.json: ") + key + " must hold file names only";
      return false;
    }
    out.push_back(name.get<std::string>());
  }
  return true;
}

}  // namespace

Catalogue::Contents Catalogue::LoadFolder(const std::string& folder) {
  Contents contents;
  std::string error;
  const std::string indexPath = qv::Path::Combine(folder, "index.json");
  std::optional<StoreJson> index = ReadJsonFile(indexPath, &error);
  std::vector<std::string> chapterFiles;
  std::vector<std::string> charaFiles;
  if (index && !index->is_object()) error = indexPath + ": must hold one JSON object";
  // The checks stop at the first failure, so error holds that one message. Without a usable index
  // nothing else is read.
  if (!index || !index->is_object() || !FileList(*index, "chapters", chapterFiles, &error) ||
      !FileList(*index, "characters", charaFiles, &error)) {
    contents.errors.push_back(error);
    return contents;
  }

  std::string tutorialFile;
  if (auto it = index->find("tutorial"); it != index->end()) {
    if (it->is_string()) {
      tutorialFile = it->get<std::string>();
    } else {
      contents.errors.push_back(indexPath + ": tutorial must be a file name");
    }
  }

  // Shared by the tutorial and every chapter, so identifiers and song names are checked across all
  // of them.
  std::set<std::string> chapterIds;
  std::set<std::string> songNames;
  auto readChapter = [&](const std::string& name) -> std::shared_ptr<ChapterDataObject> {
    const std::string path = qv::Path::Combine(folder, name);
    std::optional<StoreJson> json = ReadJsonFile(path, &error);
    std::shared_ptr<ChapterDataObject> chapter =
        json ? ChapterDataObject::FromJson(*json, &error) : nullptr;
    if (!chapter) {
      // ReadJsonFile already puts the path in its message; FromJson's message gets it added here.
      contents.errors.push_back(json ? path + ": " + error : error);
      return nullptr;
    }
    if (!chapterIds.insert(chapter->identifier).second) {
      contents.errors.push_back(path + ": chapter identifier \"" + chapter->identifier +
                                "\" is used twice");
      return nullptr;
    }
    // The records know a level by its song name alone.
    std::string clash;
    // All levels are checked before any name is added, so a refused chapter leaves no song names
    // behind to block later ones.
    for (const auto& level : chapter->levelDataObjects) {
      if (songNames.count(level->CurrentData()->songName)) clash = level->CurrentData()->songName;
    }
    if (!clash.empty()) {
      contents.errors.push_back(path + ": song name \"" + clash +
                                "\" is already used by another chapter");
      return nullptr;
    }
    for (const auto& level : chapter->levelDataObjects)
      songNames.insert(level->CurrentData()->songName);
    return chapter;
  };
  // Read first, so if a chapter shares its identifier or a song name, the tutorial stays and the
  // chapter is refused.
  if (!tutorialFile.empty()) contents.tutorial = readChapter(tutorialFile);
  for (const std::string& name : chapterFiles) {
    if (auto chapter = readChapter(name)) contents.chapters.push_back(std::move(chapter));
  }

  std::set<int32_t> charaIds;
  for (const std::string& name : charaFiles) {
    const std::string path = qv::Path::Combine(folder, name);
    std::optional<StoreJson> json = ReadJsonFile(path, &error);
    std::shared_ptr<CharaDataObject> chara =
        json ? CharaDataObject::FromJson(*json, &error) : nullptr;
    if (!chara) {
      contents.errors.push_back(json ? path + ": " + error : error);
      continue;
    }
    // The first file in index order keeps a repeated identifier; later ones are reported and
    // skipped.
    if (!charaIds.insert(chara->identifier).second) {
      contents.errors.push_back(path + ": character identifier " +
                                std::to_string(chara->identifier) + " is used twice");
      continue;
    }
    contents.characters.push_back(std::move(chara));
  }
  return contents;
}

const std::string& Catalogue::Folder() { return FolderStore(); }
void Catalogue::SetFolder(std::string folder) {
  FolderStore() = std::move(folder);
  // Drops what came from the old folder, so the next getter call loads from the new one.
  // References returned by Chapters or Characters end here; copied shared pointers keep their
  // objects alive.
  LoadedStore().reset();
}

Catalogue::Contents& Catalogue::Loaded() {
  auto& loaded = LoadedStore();
  // A load with errors is cached as well, so the files are not read again and each error is logged
  // once per load.
  if (!loaded) {
    loaded = LoadFolder(Folder());
    for (const std::string& e : loaded->errors) qv::Debug::LogError("Catalogue: " + e);
  }
  return *loaded;
}

const std::vector<std::shared_ptr<ChapterDataObject>>& Catalogue::Chapters() {
  return Loaded().chapters;
}
const std::vector<std::shared_ptr<CharaDataObject>>& Catalogue::Characters() {
  return Loaded().characters;
}

// Null when the index names no tutorial or its file was refused.
std::shared_ptr<ChapterDataObject> Catalogue::Tutorial() { return Loaded().tutorial; }

// Identifiers are unique after loading, so the first match is the only one. The tutorial is kept
// apart and is not searched.
std::shared_ptr<ChapterDataObject> Catalogue::FindChapter(const std::string& identifier) {
  for (const auto& c : Chapters()) {
    if (c->identifier == identifier) return c;
  }
  return nullptr;
}

// Follows chapter order, then level order within each chapter; the tutorial's levels are not
// included.
std::vector<std::shared_ptr<LevelData>> Catalogue::AllLevels() {
  std::vector<std::shared_ptr<LevelData>> levels;
  for (const auto& c : Chapters()) {
    for (const auto& l : c->levelDataObjects) levels.push_back(l->CurrentData());
  }
  return levels;
}

// The folder setting stays, so the next getter call reads the same files afresh.
void Catalogue::Unload() { LoadedStore().reset(); }

}  // namespace QV::Data
