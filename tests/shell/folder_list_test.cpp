// The folder list's entries and its memory of each drive's folder.
#include <gtest/gtest.h>

#include "platform/files/file_error.h"
#include "platform/files/memory_file_system.h"
#include "shell/folder_list.h"

namespace {

using namespace th::shell;

// The drive letter is raised while the rest keeps its case; a trailing backslash goes except at a
// root; a bare drive gets its root backslash; a path without a drive takes the one given, with
// doubled separators collapsed; a relative path gives no folder.
TEST(FolderListTest, CanonicalFolders) {
  EXPECT_EQ(canonicalFolder("c:\\mirsal\\"), "C:\\mirsal");
  EXPECT_EQ(canonicalFolder("D:"), "D:\\");
  EXPECT_EQ(canonicalFolder("\\A\\\\B", 'E'), "E:\\A\\B");
  EXPECT_EQ(canonicalFolder("relative"), std::nullopt);
}

// The entries are the chain from the root down to the folder, each open at levels 0, 1 and so on,
// then its subfolders one level deeper, sorted without case; files and the folder whose name
// starts with a dot are not listed.
TEST(FolderListTest, ShowsTheWayDownThenTheSubfoldersSortedWithoutCase) {
  th::files::MemoryFileSystem fs;
  for (const char* folder :
       {"C:\\MIRSAL\\zeta", "C:\\MIRSAL\\Alfa", "C:\\MIRSAL\\beta", "C:\\MIRSAL\\.oculta", "C:\\OTRA"})
    fs.createDirectories(folder);
  fs.put("C:\\MIRSAL\\centro.dbf", "x");
  const auto entries = folderListEntries(fs, "C:\\MIRSAL");
  ASSERT_EQ(entries.size(), 5u);
  const std::vector<std::tuple<std::string, std::string, int, bool>> expected{{"C:\\", "C:\\", 0, true},
                                                                              {"MIRSAL", "C:\\MIRSAL", 1, true},
                                                                              {"Alfa", "C:\\MIRSAL\\Alfa", 2, false},
                                                                              {"beta", "C:\\MIRSAL\\beta", 2, false},
                                                                              {"zeta", "C:\\MIRSAL\\zeta", 2, false}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(std::make_tuple(entries[i].name, entries[i].path, entries[i].level, entries[i].open), expected[i]) << i;
  }
  // At a root the chain is the root alone, so its subfolders MIRSAL and OTRA follow at level 1.
  const auto atRoot = folderListEntries(fs, "C:\\");
  ASSERT_EQ(atRoot.size(), 3u);
  EXPECT_EQ(atRoot[1].path, "C:\\MIRSAL");
  EXPECT_EQ(atRoot[2].path, "C:\\OTRA");
  EXPECT_EQ(atRoot[2].level, 1);
}

TEST(FolderListTest, MissingFolderGivesTheFileError) {
  th::files::MemoryFileSystem fs;
  EXPECT_THROW(folderListEntries(fs, "C:\\NOHAY"), th::files::FileError);
}

// The comparison only ignores case: a trailing backslash makes the names differ.
TEST(FolderListTest, NamesCompareWithoutCase) {
  EXPECT_TRUE(sameFolderName("C:\\MIRSAL", "c:\\mirsal"));
  EXPECT_FALSE(sameFolderName("C:\\MIRSAL", "C:\\MIRSAL\\"));
}

// The help file's path keeps its own folder and file name and takes only the drive letter from the
// folder, raised to upper case.
TEST(FolderListTest, HelpFileLiesOnTheFolderDrive) {
  EXPECT_EQ(helpFileOnDriveOf("d:\\datos\\centro"), "D:\\HORVEX8\\MIRSAL.chm");
  EXPECT_EQ(helpFileOnDriveOf("C:\\"), "C:\\HORVEX8\\MIRSAL.chm");
}

// A drive never remembered gives its root; remember stores the canonical form, a later folder on
// the same drive replaces the earlier one, and folderOf takes the letter in either case.
TEST(FolderListTest, DrivesRememberTheirLastFolder) {
  DriveFolders drives;
  EXPECT_EQ(drives.folderOf('d'), "D:\\");
  drives.remember("d:\\datos\\");
  drives.remember("C:\\MIRSAL");
  drives.remember("D:\\otros");
  EXPECT_EQ(drives.folderOf('d'), "D:\\otros");
  EXPECT_EQ(drives.folderOf('C'), "C:\\MIRSAL");
}

}  // namespace
