// Who may read what the runs make from a school's data.
//
// The working copy (students' and guardians' DNIs among it), the
// generator's nine tables, the backups of the timetable, the reports and the
// journals are all made from the school's tables, and none of them may be
// open to more people than those tables are. On POSIX systems a school whose
// tables only their owner may read (mode 600) thus gets nothing under
// C:\HXTEMP that anybody else may read.
//
// - A file allows group and others at most what every table of the school
//   allows them (the tables of the working copy and horprof; a table the
//   folder lacks does not count; with none at all, the school folder's own
//   permissions). Group bits count only for the school's group: a file that
//   cannot be given that group gets none.
// - A folder the runs create allows them at most what the school folder does.
// - A school folder that is missing allows nobody but the owner.
//
// On Windows files and folders take the access list of the folder they are
// made in, as every program's do; nothing here changes that.
#pragma once

#include <string>

#include "platform/files/limited_file_system.h"

namespace th::data {

struct SchoolPrivacy {
  files::Permissions files;
  files::Permissions folders;
};

SchoolPrivacy privacyOf(files::FileSystem& fs, const std::string& schoolFolder);

// The file system a run on a school works through: everything it creates is
// limited by the school's privacy.
class PrivateRunFiles : public files::LimitedFileSystem {
 public:
  PrivateRunFiles(files::FileSystem& fs, const SchoolPrivacy& privacy)
      : LimitedFileSystem(fs, privacy.files, privacy.folders) {}
  PrivateRunFiles(files::FileSystem& fs, const std::string& schoolFolder)
      : PrivateRunFiles(fs, privacyOf(fs, schoolFolder)) {}
};

}  // namespace th::data
