// The choice of the program that shows the help file on Linux.
#include <gtest/gtest.h>

#include "app/help_viewer.h"

namespace {

using namespace th::app;

TEST(HelpViewerTest, TakesTheFirstInstalledViewer) {
  // Fakes the installed programs: a name on the list resolves to /usr/bin/name and any other name
  // resolves to "".
  const auto installed = [](std::vector<std::string> names) {
    return [names](const std::string& program) {
      for (const std::string& n : names)
        if (n == program) return "/usr/bin/" + program;
      return std::string();
    };
  };
  const auto both = helpCommand("/h/MIRSAL.chm", installed({"xdg-open", "kchmviewer"}));
  ASSERT_TRUE(both);
  // With both viewers installed, kchmviewer wins even though it is listed second. xdg-open is the
  // fallback, and no viewer gives no command.
  EXPECT_EQ(both->program, "/usr/bin/kchmviewer");
  EXPECT_EQ(both->arguments, std::vector<std::string>{"/h/MIRSAL.chm"});
  EXPECT_EQ(helpCommand("/h/MIRSAL.chm", installed({"xdg-open"}))->program, "/usr/bin/xdg-open");
  EXPECT_FALSE(helpCommand("/h/MIRSAL.chm", installed({})));
}

}  // namespace
