/*
 * Works out the most a run on a school may grant what it creates: files at most what every school
 * table with permission bits allows, folders at most what the school folder allows.
 */
#include "data/school_privacy.h"

#include <optional>

#include "data/working_copy.h"

namespace th::data {

SchoolPrivacy privacyOf(files::FileSystem& fs, const std::string& schoolFolder) {
  if (!fs.directoryExists(schoolFolder)) return {files::Permissions::ownerOnly(), files::Permissions::ownerOnly()};
  const std::optional<files::Permissions> folder = fs.permissions(schoolFolder);
  // No permission bits (Windows): the folders' access lists rule.
  if (!folder) return {files::Permissions::any(), files::Permissions::any()};

  std::optional<files::Permissions> tables;
  const auto count = [&](const std::string& path) {
    if (const std::optional<files::Permissions> own = fs.permissions(path))
      tables = tables ? tables->narrowedTo(*own) : *own;
  };
  for (const CopyRow& row : kCopyList) count(schoolFolder + row.sourceSuffix);
  count(schoolFolder + "\\horprof.dbf");
  // With no table giving permissions, files fall back to the school folder's own permissions.
  return {tables.value_or(*folder), *folder};
}

}  // namespace th::data
