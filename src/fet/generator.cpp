/*
 * Generates a timetable by turning the exchange tables into a FET input file, running fet-cl on it
 * under a time limit, and writing its result as SOLUC rows. generateTimetable drives the sequence:
 * it reads the exchange school, stops with DoesNotFit when the demand check has findings, writes
 * the input file while filling a FetPlan, clears the output folder, runs the program with progress
 * ticks, then branches on the outcome read from FET's result.txt. The FetPlan filled by fetXml is
 * shared with writeSoluc, which maps each activity id back to its lesson and session and to the
 * plan's day and hour numbers. SOLUC is written only for a solved outcome; a refusal, a timeout or
 * an unknown outcome returns or throws first.
 */
#include "fet/generator.h"

#include <fmt/format.h>

#include <chrono>
#include <map>

#include "fet/demand.h"
#include "fet/exchange_school.h"
#include "fet/fet_file.h"
#include "fet/fet_result.h"
#include "fet/fet_texts.h"
#include "fet/process.h"
#include "platform/error.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace th::fet {
namespace {

using table::FieldDef;
using table::FieldKind;

constexpr const char* kFetName = "HORARIO";  // FET names its result folders after its input file
// A progress message is shown only for elapsed seconds that are multiples of this, so a 300 s
// limit gives messages at 10, 20, 30 and so on rather than every second.
constexpr int kTickSeconds = 10;

// The buffer is sized from the file's current length and filled in one read; an empty file gives
// an empty string without calling readAt.
std::string readWholeFile(files::FileSystem& fs, const std::string& path) {
  auto file = fs.openRead(path);
  std::string bytes(static_cast<std::size_t>(file->size()), '\0');
  if (!bytes.empty()) file->readAt(0, bytes.data(), bytes.size());
  return bytes;
}

// What an earlier run left in FET's output folder must not be read as this
// run's result.
void removeTree(files::FileSystem& fs, const std::string& folder) {
  // A missing folder has nothing to clear, so the first run passes straight through.
  if (!fs.directoryExists(folder)) return;
  for (const files::DirEntry& e : fs.list(folder)) {
    const std::string path = folder + "\\" + e.name;
    // Subfolders are emptied depth-first so that removeDirectory finds each one empty.
    if (e.kind == files::EntryKind::Directory)
      removeTree(fs, path);
    else if (!fs.remove(path))
      throw Error(fmt::format("No se puede borrar {}", path), path);
  }
  // generateTimetable calls createDirectories right after this, so the folder comes back empty.
  fs.removeDirectory(folder);
}

// With an empty suffix this is the final timetable and with "-highest" the best partial one, for
// example C:\HXTEMP\FET\timetables\HORARIO-highest\HORARIO_activities.xml.
std::string timetableFile(const std::string& folderSuffix) {
  return fmt::format("{}\\timetables\\{}{}\\{}_activities.xml", kFetOutputFolder, kFetName, folderSuffix, kFetName);
}

// Paths go through hostPath because FET is given them on its command line as host paths.
std::vector<std::string> fetArguments(const GenerateOptions& options) {
  std::vector<std::string> args{"--inputfile=" + options.hostPath(kFetInputPath),
                                "--outputdir=" + options.hostPath(kFetOutputFolder),
                                fmt::format("--timelimitseconds={}", options.timeLimit), "--htmllevel=2"};
  if (options.seed) {
    // FET takes six seed components, none of the two triples all zero.
    const unsigned long long s = *options.seed % 4294944442ULL + 1;
    for (const char* name : {"10", "11", "12", "20", "21", "22"})
      args.push_back(fmt::format("--randomseeds{}={}", name, s));
  }
  return args;
}

// SOLUC rows of a complete timetable: for each activity, one row per ASIGT
// row its session stands for.
std::size_t writeSoluc(files::FileSystem& fs, const ExchangeSchool& school, const FetPlan& plan,
                       const std::vector<PlacedActivity>& placed) {
  std::map<std::string, std::string> roomCode;  // FET's name (UTF-8) -> AULAT's ABREV
  // FET's output names rooms in UTF-8 while AULAT holds them in code page 1252, so the map is
  // keyed by the converted name and gives back the original code.
  for (const std::string& r : school.rooms) roomCode[text::cp1252ToUtf8(r)] = r;
  // Indexed by activity id minus one, since ids run from 1 to the plan's activity count; a slot
  // left null means FET returned nothing for that activity.
  std::vector<const PlacedActivity*> byId(plan.activities.size(), nullptr);
  const std::string file = timetableFile("");
  for (const PlacedActivity& a : placed) {
    // An id outside 1..count cannot be matched to the plan, so the whole result is refused rather
    // than written in part.
    if (a.id < 1 || std::size_t(a.id) > byId.size())
      throw Error(fmt::format(msg::kFetUnreadableFmt, fmt::format("actividad desconocida {}", a.id), file));
    // If an id repeats, the later entry replaces the earlier one.
    byId[std::size_t(a.id) - 1] = &a;
  }

  // Any aside table left by an earlier failed run is removed before CreateTable builds a fresh
  // one.
  fs.remove(kSolucAside);
  table::Table soluc(fs);
  soluc.setTableName(kSolucAside);
  soluc.FieldDefs = {FieldDef{"DIA", FieldKind::Numeric, 1},  FieldDef{"HORA", FieldKind::Numeric, 2},
                     FieldDef{"AULA", FieldKind::String, 4},  FieldDef{"PROF", FieldKind::String, 4},
                     FieldDef{"NIVEL", FieldKind::String, 5}, FieldDef{"CURSO", FieldKind::String, 3},
                     FieldDef{"ASIG", FieldKind::String, 4},  FieldDef{"GRUPO", FieldKind::String, 2}};
  soluc.CreateTable();
  soluc.Open();
  std::size_t rows = 0;
  for (std::size_t i = 0; i < byId.size(); ++i) {
    const PlacedActivity* a = byId[i];
    // A null slot yields end iterators, so a missing activity fails the check below just as an
    // unknown day or hour would.
    const auto day = a ? plan.dayByName.find(a->day) : plan.dayByName.end();
    const auto hour = a ? plan.hourByName.find(a->hour) : plan.hourByName.end();
    const auto room = a ? roomCode.find(a->room) : roomCode.end();
    // The room is checked only when the school has rooms at all; with an empty room list every row
    // leaves AULA blank.
    if (day == plan.dayByName.end() || hour == plan.hourByName.end() || (!roomCode.empty() && room == roomCode.end()))
      throw Error(fmt::format(msg::kFetUnreadableFmt,
                              fmt::format("la actividad {} no tiene d\xED"
                                          "a, hora o aula",
                                          i + 1),
                              file));
    const ActivityRef& ref = plan.activities[i];
    const Lesson& lesson = school.lessons[ref.lesson];
    const Group* group = lesson.group ? &school.groups[*lesson.group] : nullptr;
    // One row for each member of the session, so a session taught by two teachers gives two rows
    // with the same day, hour and room.
    for (const Member* m : lesson.membersOf(ref.session)) {
      soluc.Append();
      soluc.FieldByName("DIA").SetAsInteger(day->second);
      soluc.FieldByName("HORA").SetAsInteger(hour->second);
      if (room != roomCode.end()) soluc.FieldByName("AULA").SetAsString(room->second);
      soluc.FieldByName("PROF").SetAsString(m->prof);
      // Lessons without a group leave NIVEL, CURSO and GRUPO empty.
      if (group) {
        soluc.FieldByName("NIVEL").SetAsString(group->nivel);
        soluc.FieldByName("CURSO").SetAsString(group->curso);
        soluc.FieldByName("GRUPO").SetAsString(group->grupo);
      }
      soluc.FieldByName("ASIG").SetAsString(lesson.asig);
      soluc.Post();
      ++rows;
    }
  }
  soluc.Close();
  // The table is swapped in only after every row has been posted, so a throw above leaves the
  // previous SOLUC as it was.
  fs.replace(kSolucAside, kSolucPath);
  fs.syncDirectory("C:\\HXTEMP");
  return rows;
}

// Sessions FET left without a place in its best timetable of the run.
std::size_t unplacedIn(files::FileSystem& fs, std::size_t activities) {
  const std::string best = timetableFile("-highest");
  // When no best timetable was written, every activity counts as unplaced.
  if (!fs.fileExists(best)) return activities;
  std::size_t placed = 0;
  // An activity counts as placed when FET gave it a day; for example, 120 activities of which 95
  // have a day give 25 unplaced.
  for (const PlacedActivity& a : parseActivities(readWholeFile(fs, best)))
    if (!a.day.empty()) ++placed;
  // This keeps the unsigned subtraction from wrapping if more entries were placed than there are
  // activities.
  return placed < activities ? activities - placed : 0;
}

}  // namespace

std::optional<std::string> fetProgram(const std::string& requested) {
  // An empty request falls back to the default name fet-cl, which is looked up on the PATH.
  return findProgram(requested.empty() ? std::string(kFetProgram) : requested);
}

GenerateResult generateTimetable(files::FileSystem& fs, data::UserInterface& ui, const GenerateOptions& options) {
  GenerateResult result;
  const ExchangeSchool school = readExchangeSchool(fs, options.centre);
  // The sessions are counted before the demand check so that even a DoesNotFit result reports the
  // total.
  result.sessions = school.sessionCount();
  result.findings = checkDemand(school);
  // Findings end the run before FET is looked for, so a school that cannot fit is reported even
  // where FET is not installed.
  if (!result.findings.empty()) {
    result.status = GenerateResult::Status::DoesNotFit;
    return result;
  }
  const std::optional<std::string> program = fetProgram(options.fetProgram);
  if (!program)
    throw Error(options.fetProgram.empty() ? std::string(msg::kFetNotInstalled)
                                           : fmt::format(msg::kFetMissingFmt, text::utf8ToCp1252(options.fetProgram)));

  FetPlan plan;
  // fetXml fills plan while it builds the XML; writeSoluc later needs the same plan's activity
  // list and its day and hour maps to decode FET's answer.
  writeFileReplacing(fs, kFetInputPath, fetXml(school, plan, "Centro " + options.centre));
  result.notes = plan.notes;
  result.activities = plan.activities.size();
  removeTree(fs, kFetOutputFolder);
  fs.createDirectories(kFetOutputFolder);

  ui.progress(fmt::format(msg::kFetStartFmt, plan.activities.size(), kDays * school.periods.size()));
  const auto started = std::chrono::steady_clock::now();
  // The process is allowed timeLimit plus grace, because FET stops itself at timeLimit and the
  // extra time lets it write its files; with the defaults that is 300 + 30 = 330 s.
  const ProcessOutcome run = runProcess(*program, fetArguments(options), options.hostPath(kFetLogPath),
                                        std::chrono::seconds(options.timeLimit + options.grace), [&](int seconds) {
                                          if (seconds % kTickSeconds == 0)
                                            ui.progress(fmt::format(msg::kFetRunningFmt, seconds, options.timeLimit));
                                        });
  // The timing covers the whole run, including any stop, so fetSeconds can exceed the limit.
  result.fetSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The result files of a stopped run are not read; the error names the log instead.
  if (run.end == ProcessOutcome::End::Killed)
    throw Error(fmt::format(msg::kFetHungFmt, options.timeLimit, options.grace, kFetLogPath), kFetLogPath);

  const std::string resultFile = std::string(kFetOutputFolder) + "\\logs\\result.txt";
  // A missing result.txt counts as Unknown and falls through to the crash error below.
  const FetOutcome outcome = fs.fileExists(resultFile) ? outcomeOf(readWholeFile(fs, resultFile)) : FetOutcome::Unknown;
  switch (outcome) {
    case FetOutcome::Impossible:
      result.status = GenerateResult::Status::DoesNotFit;
      // FET's own explanation is taken from its log and converted for display.
      result.fetReason = text::utf8ToCp1252(refusalReason(readWholeFile(fs, kFetLogPath)));
      return result;
    case FetOutcome::TimeExceeded:
      result.status = GenerateResult::Status::TimeExceeded;
      // No SOLUC is written for a partial timetable; only the number of unplaced activities is
      // reported.
      result.unplaced = unplacedIn(fs, plan.activities.size());
      return result;
    case FetOutcome::Solved: {
      const std::string file = timetableFile("");
      // A solved outcome without its timetable file is reported as unreadable output.
      if (!fs.fileExists(file)) throw Error(fmt::format(msg::kFetUnreadableFmt, file, kFetLogPath), kFetLogPath);
      std::vector<PlacedActivity> placed;
      try {
        placed = parseActivities(readWholeFile(fs, file));
      } catch (const Error& e) {
        // The message text names the log, while the error's path names the timetable file that
        // failed to parse.
        throw Error(fmt::format(msg::kFetUnreadableFmt, e.what(), kFetLogPath), file);
      }
      result.solucRows = writeSoluc(fs, school, plan, placed);
      return result;
    }
    case FetOutcome::Unknown: break;
  }
  // For an unknown outcome, the crash message carries the signal number when a signal ended the
  // process, and the exit status otherwise.
  const std::string status = run.end == ProcessOutcome::End::Signalled ? fmt::format(
                                                                             "se\xF1"
                                                                             "al {}",
                                                                             run.status)
                                                                       : std::to_string(run.status);
  throw Error(fmt::format(msg::kFetCrashedFmt, status, kFetLogPath), kFetLogPath);
}

}  // namespace th::fet
