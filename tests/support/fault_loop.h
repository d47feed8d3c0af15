// Fault simulation over the file layer: run a body again and again, making
// its 1st, 2nd, 3rd ... file call fail, until it runs through without
// reaching the fault. Each run must end in success or in exactly the expected
// error text, and the caller's check asserts what must hold after any run
// (what was written stays written, nothing else was touched).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"

namespace th::test {

struct FaultPlan {
  int code = files::kDiskFull;
  bool persist = false;      // keep failing every call after the first fault
  std::string expectedText;  // empty: the file layer's text for code
};

struct FaultRun {
  long n = 0;               // the counted call made to fail
  bool faultFired = false;  // the body reached call n
  bool threw = false;       // the body ended with the error
};

// setup() rebuilds the starting state (through the wrapped file system, or
// before the counters are reset); body() does the work through fs;
// check(run) asserts the invariants. Returns the number of runs, which is
// one more than the number of counted calls of a clean run.
template <class Setup, class Body, class Check>
long runFaultLoop(files::FaultFileSystem& fs, const FaultPlan& plan, Setup&& setup, Body&& body, Check&& check,
                  long maxRuns = 100000) {
  const std::string expected = plan.expectedText.empty() ? files::fileErrorText(plan.code) : plan.expectedText;
  for (long n = 1; n <= maxRuns; ++n) {
    setup();
    fs.reset();
    fs.failAt(n, plan.code, plan.persist);
    FaultRun run;
    run.n = n;
    try {
      body();
    } catch (const Error& e) {
      run.threw = true;
      EXPECT_EQ(std::string(e.what()), expected) << "fault at call " << n;
    }
    run.faultFired = fs.faultFired();
    if (!run.faultFired) {
      EXPECT_FALSE(run.threw) << "an error without a fault, run " << n;
    }
    check(run);
    if (!run.faultFired) return n;
  }
  ADD_FAILURE() << "the body still reached the fault after " << maxRuns << " runs";
  return maxRuns;
}

}  // namespace th::test
