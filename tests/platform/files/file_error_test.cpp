/*
 * Pins the Spanish message behind each numeric file error code, and the two translations into
 * those codes: one from POSIX errno values and one from Windows error numbers. FileError carries a
 * code plus the program's path, and its text is whatever fileErrorText gives for that code.
 */
#include "platform/files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/windows_error.h"
#include "support/error_text.h"

namespace th::files {
namespace {

TEST(FileError, EachCodeHasItsText) {
  // Codes with a message of their own read as that message. 32 and 33 add an explanation after the
  // number. The rest, such as 6, 103 and 1117, read only as "Error de E/S" and the number.
  const std::pair<int, const char*> cases[] = {
      {2, "No se encuentra el archivo"},
      {3, "Nombre de archivo inv\xE1lido"},
      {4, "Demasiados archivos abiertos"},
      {5, "Acceso al archivo denegado"},
      {100, "Se intenta leer despu\xE9s del fin del archivo"},
      {101, "Disco lleno"},
      {106, "Valor num\xE9rico de entrada inv\xE1lido"},
      {32, "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso"},
      {33, "Error de E/S 33: otro proceso tiene bloqueada una parte del archivo"},
      {6, "Error de E/S 6"},
      {103, "Error de E/S 103"},
      {1117, "Error de E/S 1117"},
  };
  for (auto [code, text] : cases) {
    EXPECT_EQ(fileErrorText(code), text) << code;
    // A thrown FileError reads as the same text, whatever path it carries.
    EXPECT_ERROR_TEXT(throw FileError(code, "C:\\X.DBF"), text);
  }
}

TEST(FileError, CarriesCodeAndProgramPath) {
  const FileError e(kSharingViolation, "C:\\HXTEMP\\SOLUC.DBF");
  EXPECT_EQ(e.code(), 32);
  EXPECT_EQ(e.path(), "C:\\HXTEMP\\SOLUC.DBF");
  // detail() is the path here, and describe puts it on a line under the code's text.
  EXPECT_EQ(e.detail(), "C:\\HXTEMP\\SOLUC.DBF");
  EXPECT_EQ(describe(e),
            "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso\nC:\\HXTEMP\\SOLUC.DBF");
}

TEST(FileError, ErrnoMapsToTheWindowsCode) {
  const std::pair<int, int> cases[] = {
      {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {ELOOP, 3},        {EMFILE, 4},  {ENFILE, 4},
      {EACCES, 5},   {EPERM, 5},   {EROFS, 5},        {EISDIR, 5}, {EWOULDBLOCK, 32}, {EAGAIN, 32}, {EBUSY, 32},
      {ENOSPC, 101}, {EFBIG, 101}, {EIO, 1117},       {EBADF, 6},  {ENXIO, 21},
#ifdef EDQUOT  // not in the Windows C runtime
      {EDQUOT, 101},
#endif
  };
  // Several errno values fold into one code; for instance ENOTDIR, ENAMETOOLONG and ELOOP all
  // become 3 and so read as an invalid file name.
  for (auto [err, code] : cases) EXPECT_EQ(codeFromErrno(err), code) << err;
  // Anything else keeps its own number, away from the named codes.
  EXPECT_EQ(codeFromErrno(EXDEV), kUnmappedErrnoBase + EXDEV);
  // The base is 10000: an unmapped errno keeps its value offset by it, and reads as a plain E/S
  // error with that number.
  EXPECT_EQ(fileErrorText(codeFromErrno(EXDEV)), "Error de E/S " + std::to_string(10000 + EXDEV));
}

// Windows' error numbers (GetLastError), as the Windows build's file layer
// sees them: the same codes and texts as the POSIX failures of the same kind.
TEST(FileError, WindowsErrorsMapToTheirCodes) {
  // Windows numbers 100, 101, 103 and 106 equal codes that have runtime texts, so they become 1117
  // instead of reading, say, as "Disco lleno". 107 has no such text and keeps its number.
  const std::pair<unsigned long, int> cases[] = {
      {2, 2},
      {3, 3},
      {15, 3},
      {123, 3},
      {161, 3},
      {206, 3},
      {267, 3},
      {4, 4},
      {5, 5},
      {19, 5},
      {80, 5},
      {183, 5},
      {303, 5},
      {6, 6},
      {21, 21},
      {32, 32},
      {33, 33},
      {39, 101},
      {112, 101},
      {23, 1117},
      {1117, 1117},
      // Numbers of their own stay, unless they would read as a runtime code.
      {53, 53},
      {1224, 1224},
      {100, 1117},
      {101, 1117},
      {103, 1117},
      {106, 1117},
      {107, 107},
  };
  for (auto [error, code] : cases) EXPECT_EQ(codeFromWindowsError(error), code) << error;
  // Both 112 and 39 map to 101, so both read as a full disk.
  EXPECT_EQ(fileErrorText(codeFromWindowsError(112)), "Disco lleno");
  EXPECT_EQ(fileErrorText(codeFromWindowsError(39)), "Disco lleno");
  EXPECT_EQ(fileErrorText(codeFromWindowsError(5)), "Acceso al archivo denegado");
  EXPECT_EQ(fileErrorText(codeFromWindowsError(2)), "No se encuentra el archivo");
  // 53 keeps its own number and has no text of its own.
  EXPECT_EQ(fileErrorText(codeFromWindowsError(53)), "Error de E/S 53");
}

}  // namespace
}  // namespace th::files
