// The import run: the generator's solution SOLUC.DBF becomes MIRSAL's teacher
// and group timetables (horprof, horgrup), after the user has reviewed the
// teachers' DNIs and the centre's class-period times.
//
// BImportarClick works on the working copies in C:\HXTEMP\VALENCIA and puts
// the two rebuilt tables back into the school data folder only at its very
// end, through writeBack (write_back.h): old files are kept in a dated backup
// and replaced by renames, so a failure never leaves MIRSAL's timetable half
// written. The run catches no other error: an error of the table engine, the
// file layer or a conversion ends it and goes to the caller's error box.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/school_tables.h"
#include "data/user_interface.h"
#include "platform/files/file_system.h"
#include "platform/table/table.h"

namespace th::importing {

inline constexpr const char* kExchangeFolder = "C:\\HXTEMP";
inline constexpr const char* kSolucPath = "C:\\HXTEMP\\SOLUC.DBF";
inline constexpr const char* kProftPath = "C:\\HXTEMP\\PROFT.DBF";
inline constexpr const char* kAsigvaltPath = "C:\\HXTEMP\\ASIGVALT.DBF";

// How a run ended, for the faces that need more than the messages (the batch
// command's exit codes).
// Refused: the solution did not match the export and the user chose not to go
// on (the school data folder untouched).
enum class ImportOutcome { Done, SolucMissing, StoppedAtTeacherReview, DryRun, Refused };

class Importador {
 public:
  Importador(files::FileSystem& fs, data::SchoolTables& tables, data::UserInterface& ui, data::RunState& state)
      : fs_(fs), tables_(tables), ui_(ui), state_(state) {}

  // The school data folder (the folder list's current folder) and the text of
  // the centre list, code page 1252.
  void setSchoolFolder(std::string folder) { schoolFolder_ = std::move(folder); }
  void setCentre(std::string centre) { centre_ = std::move(centre); }
  // Everything but the write-back into the school data folder: the rebuilt
  // tables stay in the working copy.
  void setDryRun(bool dryRun) { dryRun_ = dryRun; }
  // Standalone mode only: shows the end of a complete run ("Proceso
  // finalizado", passed in) instead of the plain notice, so that the window
  // can offer the timetable report in the same box. Embedded mode keeps the
  // plain notice and closes the window.
  std::function<void(const std::string& finished)> standaloneFinish;
  // DNIs given before the teacher ID review (the batch command's --dni):
  // applied to PROFT before its first check, whether or not a teacher lacks
  // a DNI.
  void setTeacherAnswers(std::function<void(table::Table& proft)> answers) { teacherAnswers_ = std::move(answers); }
  // Times given before the hour template review (the batch command's
  // --hour): applied to the hour slots as soon as they are collected from
  // lhortipo, so that the solution check sees the template the run writes.
  using HourSlots = std::array<std::string, 21>;
  void setHourAnswers(std::function<void(HourSlots& start, HourSlots& end)> answers) {
    hourAnswers_ = std::move(answers);
  }

  ImportOutcome BImportarClick();

  // True when the import may go on (PROFT open in proft_ for the lookups);
  // false when the stop message was shown and the main window closed.
  bool RevisarDNIProfesores();
  // Fills the hour slots from lhortipo, through PLANTILLA and its review
  // (PLANTILLA built first unless this run has built it already).
  void RevisarPlantillaHoraria();

  // Hour slots of the run, indexed 1 to 20 (index 0 unused).
  std::array<std::string, 21> HoraInicio, HoraFin;
  bool SeguirControl = true;

  // After a complete run: where the school's previous timetable was saved.
  const std::string& backupFolder() const { return backupFolder_; }
  // SOLUC rows whose teacher or subject was not found (written all the same;
  // the solution check asked about those with a teacher or a subject given):
  // "PROF" values and "NIVEL/CURSO/ASIG" triples, each once, in first-seen order.
  const std::vector<std::string>& missingTeachers() const { return missingTeachers_; }
  const std::vector<std::string>& missingSubjects() const { return missingSubjects_; }
  // After a stop at the teacher ID review: ABREV and NOMBRE of every PROFT
  // row still without DNI, in natural order.
  const std::vector<std::pair<std::string, std::string>>& teachersWithoutDni() const { return teachersWithoutDni_; }
  // How many SOLUC rows of the last run had no teacher, no subject.
  int rowsWithoutTeacher() const { return rowsWithoutTeacher_; }
  int rowsWithoutSubject() const { return rowsWithoutSubject_; }

 private:
  void refreshWorkingCopy(table::Table& component, const std::string& schoolFolder, const char* fileName);
  // One horprof and one horgrup row per scheduled SOLUC row; closes the
  // components and the lookup tables.
  void writeTimetables(table::Table& asigvalt);
  // The hour slots from the centre's rows of lhortipo, the hour answers
  // applied.
  void collectHourTemplate();
  // The solution check (solution_check.h) against the export, the school
  // folder and the template in the hour slots; with findings, the one
  // question. False when the user answered No (the refusal said).
  bool checkSolution(const std::string& school);
  // The stop message of the teacher ID review, with the teachers still
  // without DNI (PROFT open in proft_).
  std::string teacherStopMessage();

  files::FileSystem& fs_;
  data::SchoolTables& tables_;
  data::UserInterface& ui_;
  data::RunState& state_;
  std::string schoolFolder_ = "C:\\MIRSAL";
  std::string centre_;
  bool dryRun_ = false;
  std::string backupFolder_;
  std::vector<std::string> missingTeachers_, missingSubjects_;
  int rowsWithoutTeacher_ = 0, rowsWithoutSubject_ = 0;
  // Rows written; of them, sessions the generator left without a teacher or
  // a subject, and the subject code such a session was written with.
  int sessionsWritten_ = 0, sessionsWithoutTeacher_ = 0, sessionsWithoutSubject_ = 0;
  std::string subjectWritten_;
  bool templateReady_ = false;
  std::function<void(table::Table&)> teacherAnswers_;
  std::function<void(HourSlots&, HourSlots&)> hourAnswers_;
  std::vector<std::pair<std::string, std::string>> teachersWithoutDni_;
  table::Table proft_{fs_};
};

}  // namespace th::importing
