/*
 * Makes sure a folder exists before something is written there. Both public helpers log the path,
 * accept an empty one as success and end in EnsureFolder; the FileModule one first cuts off the
 * file name, while the Base one takes the path as the folder.
 */
#include "game/util/FileC.h"

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/Path.h"

namespace {

qv::IoResult EnsureFolder(const std::string& folder) {
  if (qv::Directory::Exists(folder)) {
    qv::Debug::Log("Exists " + folder + "[dir_name],");
    return qv::IoResult::Success();
  }
  qv::Debug::Log("No Exists " + folder + "[dir_name],");
  // The result goes back unchanged, so the caller learns of a failed creation.
  return qv::Directory::CreateDirectory(folder);
}

}  // namespace

namespace FileModule {

qv::IoResult FileC::TryCreateDirectroryOfFile(const std::string& filePath) {
  qv::Debug::Log("CreateDirectrory " + filePath + "[folder_path],");
  if (filePath.empty()) return qv::IoResult::Success();
  const std::string folder = qv::Path::GetDirectoryName(filePath);
  // A bare file name lives in the working folder, which exists.
  if (folder.empty()) return qv::IoResult::Success();
  return EnsureFolder(folder);
}

}  // namespace FileModule

namespace Base {

qv::IoResult FileC::TryCreateDirectroryOfFile(const std::string& folderPath) {
  qv::Debug::Log("CreateDirectrory " + folderPath + "[folder_path],");
  if (folderPath.empty()) return qv::IoResult::Success();
  return EnsureFolder(folderPath);
}

}  // namespace Base
