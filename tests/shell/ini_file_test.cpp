// The profile-file writer: only the key's line changes, everything else keeps
// its bytes; the failure text is the one the generator's users know.
#include "shell/ini_file.h"

#include <gtest/gtest.h>

#include "platform/files/memory_file_system.h"
#include "support/error_text.h"

namespace {

using th::shell::setProfileValue;
using th::shell::writeProfileString;

// One edit: the file text before it, the section, key and value to set, and the exact text
// expected after it.
struct IniCase {
  const char* name;
  std::string before, section, key, value, after;
};

class IniEditTest : public ::testing::TestWithParam<IniCase> {};

// Setting the value again on the result must change nothing.
TEST_P(IniEditTest, SetsTheValueAndKeepsEveryOtherByte) {
  const IniCase& c = GetParam();
  EXPECT_EQ(setProfileValue(c.before, c.section, c.key, c.value), c.after);
  // Setting the same value again changes nothing.
  EXPECT_EQ(setProfileValue(c.after, c.section, c.key, c.value), c.after);
}

// Line ends follow the file: an LF file gets LF lines, and a lone CR at the end still counts as a
// line end. A missing section is appended at the end, first ending an unterminated last line.
// Section and key match without regard to case and surrounding blanks, and only inside their own
// section. A replaced line keeps its indent and key spelling, but the value follows '=' directly,
// so "  TRANSFORMADO = 0 " becomes "  TRANSFORMADO =1". A new key goes after the section's last
// non-blank line, and a commented key is not the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    ::testing::Values(
        IniCase{"EmptyFile", "", "Transformadores", "Transformado", "1", "[Transformadores]\r\nTransformado=1\r\n"},
        IniCase{"NewSectionAfterOthers", "[Horvex]\r\nRuta=C:\\H\r\n", "Transformadores", "Transformado", "0",
                "[Horvex]\r\nRuta=C:\\H\r\n[Transformadores]\r\nTransformado=0\r\n"},
        IniCase{"NewSectionAfterUnterminatedLastLine", "[Horvex]\r\nRuta=C:\\H", "Transformadores", "Transformado", "0",
                "[Horvex]\r\nRuta=C:\\H\r\n[Transformadores]\r\nTransformado=0\r\n"},
        IniCase{"LfFileGetsLfLines", "[Horvex]\nRuta=x\n", "Transformadores", "Transformado", "1",
                "[Horvex]\nRuta=x\n[Transformadores]\nTransformado=1\n"},
        IniCase{"ExistingValueReplaced", "[Transformadores]\r\nTransformado=0\r\n", "Transformadores", "Transformado",
                "1", "[Transformadores]\r\nTransformado=1\r\n"},
        IniCase{
            "KeyAndSectionIgnoreCaseAndBlanks",
            "; ajustes\r\n\r\n[ transformadores ]\r\n  TRANSFORMADO = 0 \r\nOtra=5\r\n\r\n[Fin]\r\nTransformado=9\r\n",
            "Transformadores", "Transformado", "1",
            "; ajustes\r\n\r\n[ transformadores ]\r\n  TRANSFORMADO =1\r\nOtra=5\r\n\r\n[Fin]\r\nTransformado=9\r\n"},
        IniCase{"NewKeyAfterLastLineOfSectionBeforeBlanks",
                "[A]\r\nx=1\r\n[Transformadores]\r\n;nota\r\nOtra=5\r\n\r\n[B]\r\ny=2", "Transformadores",
                "Transformado", "1",
                "[A]\r\nx=1\r\n[Transformadores]\r\n;nota\r\nOtra=5\r\nTransformado=1\r\n\r\n[B]\r\ny=2"},
        IniCase{"CommentedKeyIsNotTheKey", "[Transformadores]\n;Transformado=0\n", "Transformadores", "Transformado",
                "1", "[Transformadores]\n;Transformado=0\nTransformado=1\n"},
        IniCase{"KeyInLastUnterminatedLine", "[Transformadores]\r\nOtra=5", "Transformadores", "Transformado", "1",
                "[Transformadores]\r\nOtra=5\r\nTransformado=1\r\n"},
        IniCase{"KeyWithoutEquals", "[Transformadores]\r\nTransformado\r\n", "Transformadores", "Transformado", "0",
                "[Transformadores]\r\nTransformado=0\r\n"},
        // A file cut after the CR of its last CR LF: the CR stays a line end.
        IniCase{"LastKeyLineEndsInCr", "[Transformadores]\r\nTransformado=0\r", "Transformadores", "Transformado", "1",
                "[Transformadores]\r\nTransformado=1\r"},
        IniCase{"LastSectionLineEndsInCr", "[TRANSFORMADORES\r", "Transformadores", "Transformado", "1",
                "[TRANSFORMADORES\r\nTransformado=1\r\n"},
        IniCase{"NewSectionAfterLastLineEndingInCr", "[Otra]\nx=1\r", "Transformadores", "Transformado", "1",
                "[Otra]\nx=1\r\n[Transformadores]\nTransformado=1\n"},
        IniCase{"SameKeyInAnotherSectionUntouched", "[Otra]\r\nTransformado=7\r\n", "Transformadores", "Transformado",
                "1", "[Otra]\r\nTransformado=7\r\n[Transformadores]\r\nTransformado=1\r\n"}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

// The file is created in an existing folder, and rewriting a longer file leaves only the new text.
TEST(IniFileTest, CreatesAndRewritesTheFile) {
  th::files::MemoryFileSystem fs;
  fs.createDirectories("C:\\HORVEX8");
  writeProfileString(fs, "C:\\HORVEX8\\Horvex.ini", "Transformadores", "Transformado", "1");
  EXPECT_EQ(fs.contents("C:\\HORVEX8\\Horvex.ini"), "[Transformadores]\r\nTransformado=1\r\n");
  // A longer file shrinks back without a tail of old bytes.
  fs.put("C:\\HORVEX8\\Horvex.ini", "[Transformadores]\r\nTransformado=12345\r\n");
  writeProfileString(fs, "C:\\HORVEX8\\Horvex.ini", "Transformadores", "Transformado", "0");
  EXPECT_EQ(fs.contents("C:\\HORVEX8\\Horvex.ini"), "[Transformadores]\r\nTransformado=0\r\n");
}

// A read-only file leaves its bytes as they were, and a missing folder gives the same message.
TEST(IniFileTest, UnwritableFileGivesTheExactError) {
  th::files::MemoryFileSystem fs;
  fs.put("C:\\HORVEX8\\Horvex.ini", "[Transformadores]\r\nTransformado=0\r\n");
  fs.setReadOnly("C:\\HORVEX8\\Horvex.ini", true);
  EXPECT_ERROR_TEXT(writeProfileString(fs, "C:\\HORVEX8\\Horvex.ini", "Transformadores", "Transformado", "1"),
                    "Unable to write to C:\\HORVEX8\\Horvex.ini");
  EXPECT_EQ(fs.contents("C:\\HORVEX8\\Horvex.ini"), "[Transformadores]\r\nTransformado=0\r\n");
  // A folder that is not there cannot take a new file either.
  EXPECT_ERROR_TEXT(writeProfileString(fs, "C:\\NOHAY\\Horvex.ini", "Transformadores", "Transformado", "1"),
                    "Unable to write to C:\\NOHAY\\Horvex.ini");
}

}  // namespace
