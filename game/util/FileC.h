#pragma once
#include <string>

#include "engine/io/IoResult.h"

// Two modules each carry a folder helper of this name: the file module's takes
// the path of a file and makes its folder, the base module's takes the folder
// itself. Both log what they find, which is how a save that went to an
// unexpected place is traced on a player's machine.
namespace FileModule {

class FileC {
public:
  // Makes sure the folder that will hold filePath exists. Fails only when it
  // was missing and could not be made.
  static qv::IoResult TryCreateDirectroryOfFile(const std::string& filePath);
};

}  // namespace FileModule

namespace Base {

class FileC {
public:
  // Makes sure the folder folderPath itself exists.
  static qv::IoResult TryCreateDirectroryOfFile(const std::string& folderPath);
};

}  // namespace Base
