#include "records/settings_place.h"

#include <filesystem>

#include "records/safe_file.h"
#include "records/settings_file.h"
#include "toolkit/utf8_path.h"

namespace settings {

Place placeOf(tk::Services& services) {
  const tk::ProgramInfo info = services.program();
  const std::string name = programName(info) + ".INI";
  const std::string besideProgram = info.folder + "/" + name;
  // An installed copy marks its folder as shared by every user: nothing is written there, not
  // even by root, and each user keeps settings of their own.
  std::error_code shared;
  const bool installed = std::filesystem::exists(tk::pathOf(info.folder + "/" + kSharedFolderMark), shared);
  if (!installed && folderWritable(info.folder)) return {besideProgram, besideProgram};
  std::string folder = services.userConfigFolder();
  if (folder.empty()) return {besideProgram, besideProgram};
  if (folder.back() != '/') folder += '/';
  const std::string perUser = folder + name;
  std::error_code ec;
  if (std::filesystem::exists(tk::pathOf(perUser), ec) || !std::filesystem::exists(tk::pathOf(besideProgram), ec))
    return {perUser, perUser};
  return {besideProgram, perUser};
}

}  // namespace settings
