#pragma once
#include <filesystem>
#include <string>

#include "tools/common/Catalogue.h"

namespace qvtools {

// One picture showing every chapter picture, song illustration, portrait
// and score mark the game ships, read back from the generated files, so the
// whole set can be judged side by side (the README shows it).
class ContactSheet {
public:
  // `resources` is the folder holding the generated pictures. False with a
  // message when a picture is missing or the sheet cannot be written.
  static bool Write(const Catalogue& catalogue, const std::filesystem::path& resources,
                    const std::filesystem::path& file, std::string* error);
};

}  // namespace qvtools
