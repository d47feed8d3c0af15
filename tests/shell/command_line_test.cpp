// Start-up parameters: which counts embed the window, which words choose a
// panel, and the handle conversion with its exact error text.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "support/error_text.h"

namespace {

using th::shell::Panels;
using th::shell::parseCommandLine;
using th::shell::StartMode;

// Expected start mode for one parameter list: whether the window is embedded, the parent handle
// read from the second word, and which panels are shown.
struct ModeCase {
  const char* name;
  std::vector<std::string> parameters;
  bool embedded;
  std::uint32_t parent;
  Panels panels;
};

class CommandLineTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CommandLineTest, GivesTheStartMode) {
  const ModeCase& c = GetParam();
  const StartMode mode = parseCommandLine(c.parameters);
  EXPECT_EQ(mode.embedded, c.embedded);
  EXPECT_EQ(mode.parentWindow, c.parent);
  EXPECT_EQ(mode.panels, c.panels);
}

// Only a list of exactly two words embeds: none, one or three words start standalone with both
// panels, even when the third case's handle is not hex. The first word chooses the panel without
// regard to ASCII case, any other word shows both panels, and the second is read as a hexadecimal
// 32-bit handle.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(ModeCase{"None", {}, false, 0, Panels::Both},
                      ModeCase{"OneWordIsStandalone", {"importar"}, false, 0, Panels::Both},
                      ModeCase{"ThreeIsStandalone", {"importar", "1A", "x"}, false, 0, Panels::Both},
                      ModeCase{"ThreeWithBadHandleIsStandalone", {"importar", "zz", "x"}, false, 0, Panels::Both},
                      ModeCase{"Import", {"importar", "1a2B"}, true, 0x1A2B, Panels::ImportOnly},
                      ModeCase{"ImportUpperCase", {"IMPORTAR", "00000001"}, true, 1, Panels::ImportOnly},
                      ModeCase{"ExportMixedCase", {"Exportar", "FFFFFFFF"}, true, 0xFFFFFFFF, Panels::ExportOnly},
                      ModeCase{"OtherWordEmbedsWithBothPanels", {"mostrar", "400007"}, true, 0x400007, Panels::Both},
                      // Only ASCII letters are lowered: a capital with accent stays different.
                      ModeCase{"AccentedWordIsNoMode", {"IMPORT\xC1R", "10"}, true, 0x10, Panels::Both}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The error text quotes the handle with a '$' put in front, even when the handle is empty, already
// starts with '$' or carries its own "0x".
struct BadHandleCase {
  const char* name;
  std::string handle, text;
};

class BadHandleTest : public ::testing::TestWithParam<BadHandleCase> {};

// Only two-word lists read the handle, so each bad handle goes after "importar" to reach the
// conversion.
TEST_P(BadHandleTest, NamesTheDollarTextInTheError) {
  const BadHandleCase& c = GetParam();
  EXPECT_ERROR_TEXT(parseCommandLine({"importar", c.handle}), c.text);
}

// Leading blanks are refused, and nine hex digits exceed 32 bits while the eight of FFFFFFFF above
// are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHandleTest,
    ::testing::Values(BadHandleCase{"Empty", "", "'$' no es un valor entero v\xE1lido"},
                      BadHandleCase{"OwnPrefix", "0xA0", "'$0xA0' no es un valor entero v\xE1lido"},
                      BadHandleCase{"DollarAgain", "$A0", "'$$A0' no es un valor entero v\xE1lido"},
                      BadHandleCase{"NotHex", "12G", "'$12G' no es un valor entero v\xE1lido"},
                      BadHandleCase{"Blank", " 12", "'$ 12' no es un valor entero v\xE1lido"},
                      BadHandleCase{"Over32Bits", "100000000", "'$100000000' no es un valor entero v\xE1lido"}),
    [](const ::testing::TestParamInfo<BadHandleCase>& info) { return std::string(info.param.name); });

}  // namespace
