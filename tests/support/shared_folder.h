// Tables other dBase software wrote, and an independent dBase reader, live in
// a folder beside the repository (TH_SHARED_DIR at configure time). A clone on
// its own has not got it: the tests that read it skip, naming the folder; the
// behaviours they check keep tests on tables the project writes itself
// (tools/sample_tables.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Skips the running test when `folder` is not there. Use at the top of a test
// or in SetUp.
#define TH_SKIP_WITHOUT_FOLDER(folder)                                            \
  do {                                                                            \
    const std::string thFolder_ = (folder);                                       \
    if (!std::filesystem::is_directory(thFolder_))                                \
      GTEST_SKIP() << "needs the folder " << thFolder_ << ", which is not there"; \
  } while (false)
