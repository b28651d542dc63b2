#include "records/settings_copies.h"

#include <vector>

#include "records/safe_file.h"

namespace settings {
namespace {

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NAME.~ and one to six digits: the temporary file a save writes before it renames it.
bool isTemporaryOf(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".~";
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace

std::string copyName(const std::string& path, int number) {
  return number == 1 ? path + ".bak" : path + ".bak." + std::to_string(number);
}

bool keepCopy(const std::string& path, std::string_view bytes, std::string* why) {
  std::vector<int> present;
  for (int n = 1; n <= kMostCopies; ++n)
    if (fileExists(copyName(path, n))) present.push_back(n);
  // Room for one more: the oldest go, and the rest close up, oldest first, so the new copy
  // always has the highest number.
  std::size_t drop = present.size() >= kMostCopies ? present.size() - (kMostCopies - 1) : 0;
  for (std::size_t k = 0; k < drop; ++k) removeFile(copyName(path, present[k]));
  int next = 1;
  for (std::size_t k = drop; k < present.size(); ++k, ++next)
    if (present[k] != next) renameNoReplace(copyName(path, present[k]), copyName(path, next));
  for (; next <= kMostCopies; ++next) {
    const std::string name = copyName(path, next);
    if (fileExists(name)) continue;  // one that could not be moved down stays where it is
    std::string problem;
    if (createNewFile(name, bytes, &problem)) return true;
    if (why) *why = name + ": " + problem;
    return false;
  }
  if (why) *why = "the copies beside it could not be made room for";
  return false;
}

void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path), base = fileNameOf(path);
  for (const std::string& name : namesInFolder(folder))
    if (isTemporaryOf(name, base) || isTemporaryOf(name, ".zorkun50-probe")) removeFile(folder + "/" + name);
}

}  // namespace settings
