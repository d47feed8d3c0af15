// The timetable generated with FET from the exchange tables in C:\HXTEMP:
// the demand check, HORARIO.fet written beside the tables (a user can open it
// in FET's own window and refine it), fet-cl run on it with a time limit, and
// C:\HXTEMP\SOLUC.DBF written from its timetable, in the layout the import
// reads, only when the timetable is complete.
//
// SOLUC holds one row per teacher for each session of a class taught together
// (exchange_school.h), so the import writes every teacher's session into
// horprof and horgrup; a session without teacher is one row with an empty
// PROF. SOLUC is built aside (SOLUCNUE.DBF) and renamed into place: a run that
// fails or runs out of time leaves the previous one as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/user_interface.h"
#include "platform/files/file_system.h"

namespace th::fet {

inline constexpr const char* kSolucPath = "C:\\HXTEMP\\SOLUC.DBF";
inline constexpr const char* kSolucAside = "C:\\HXTEMP\\SOLUCNUE.DBF";
inline constexpr const char* kFetOutputFolder = "C:\\HXTEMP\\FET";
inline constexpr const char* kFetLogPath = "C:\\HXTEMP\\FET\\fet-cl.log";
inline constexpr const char* kFetProgram = "fet-cl";
inline constexpr int kDefaultTimeLimit = 300;  // seconds
// How long past its own limit FET may take to write its results before it is
// taken for hung.
inline constexpr int kFetGrace = 30;

struct GenerateOptions {
  std::string centre;  // code page 1252: selects the hour template's rows
  int timeLimit = kDefaultTimeLimit;
  std::string fetProgram;  // host path or name on the PATH; empty: fet-cl
  std::optional<unsigned> seed;
  int grace = kFetGrace;  // seconds past timeLimit before FET is taken for hung
  // The host path (UTF-8) of a program path, for FET's command line.
  std::function<std::string(const std::string&)> hostPath;
};

struct GenerateResult {
  enum class Status { Done, TimeExceeded, DoesNotFit } status = Status::Done;
  std::vector<std::string> findings;  // DoesNotFit: the demand check's (code page 1252)
  std::string fetReason;              // DoesNotFit by FET: its own words (code page 1252)
  std::vector<std::string> notes;     // what the translation says once
  std::size_t activities = 0, sessions = 0;
  std::size_t unplaced = 0;   // TimeExceeded: sessions without a place in FET's best timetable
  std::size_t solucRows = 0;  // Done
  double fetSeconds = 0;      // wall-clock time fet-cl ran
};

// Throws th::Error when FET is not installed, cannot be started, crashes,
// hangs past the limit plus kFetGrace, or writes something unreadable (the
// text names its log); errors of the table and file layers propagate.
GenerateResult generateTimetable(files::FileSystem& fs, data::UserInterface& ui, const GenerateOptions& options);

// The program generateTimetable would run, or nullopt when there is none.
std::optional<std::string> fetProgram(const std::string& requested);

}  // namespace th::fet
