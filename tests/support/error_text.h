// EXPECT_ERROR_TEXT(statement, text): the statement throws th::Error whose
// what() is exactly text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"

// The flag is set only inside the catch, so a statement that returns normally fails the final
// check, while an exception not derived from th::Error passes through uncaught. Both checks are
// non-fatal, and the do/while(0) wrapper lets the macro stand as one statement after an unbraced
// if.
#define EXPECT_ERROR_TEXT(statement, text)                                \
  do {                                                                    \
    bool th_thrown_ = false;                                              \
    try {                                                                 \
      statement;                                                          \
    } catch (const ::th::Error& th_e_) {                                  \
      th_thrown_ = true;                                                  \
      EXPECT_EQ(std::string(th_e_.what()), std::string(text));            \
    }                                                                     \
    EXPECT_TRUE(th_thrown_) << "expected th::Error \"" << (text) << "\""; \
  } while (0)
