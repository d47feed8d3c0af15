// The FET file: the exchange tables as FET's XML input (HORARIO.fet), and
// what is needed to read FET's placement back (activity Id -> class and
// session; day and hour names -> DIA and HORA).
//
// The translation:
// - days Monday to Friday ("Lunes" .. "Viernes", DIA 1 to 5);
// - hours: the centre's template periods, in order, named by their number
//   and times ("3 (10:00-10:55)"); never more than the template has;
// - subjects by their code (ASIGNOMT's COD, its name as the comment), teachers by
//   their abbreviation (PROFT's ABREV), rooms by AULAT's ABREV;
// - students: a year per shift, course and level ("1ESO (M)") holding its
//   groups ("1ESO A (M)");
// - every class (exchange_school.h) is one activity group per run of sessions
//   with the same teachers: one FET activity of one period per session, all
//   the class's activities spread over different days where the hours allow
//   (min days 1, 95 %; a class of more than 10 sessions a week, which FET
//   cannot spread even two a day, without), each with a room of AULAT;
// - shifts: when lhortipo says which periods are of which shift, a group of a
//   shift is not available at the periods of another; otherwise not taken into
//   account, which `notes` says.
// Names FET would take as the same (equal texts) are made distinct with " #2",
// " #3"; texts go to XML as UTF-8 with the five XML entities.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "fet/exchange_school.h"
#include "platform/files/file_system.h"

namespace th::fet {

inline constexpr const char* kFetInputPath = "C:\\HXTEMP\\HORARIO.fet";

struct ActivityRef {
  std::size_t lesson = 0;
  int session = 0;  // 0-based session of the class
};

struct FetPlan {
  std::vector<ActivityRef> activities;    // activity Id n is activities[n - 1]
  std::map<std::string, int> dayByName;   // FET's day name (UTF-8) -> DIA
  std::map<std::string, int> hourByName;  // FET's hour name (UTF-8) -> HORA
  std::vector<std::string> notes;         // said once to the user (code page 1252)
};

// The XML text and its plan.
std::string fetXml(const ExchangeSchool& school, FetPlan& plan, const std::string& institution);

// Writes `bytes` to `path` through a file beside it renamed into place.
void writeFileReplacing(files::FileSystem& fs, const std::string& path, const std::string& bytes);

// Characters XML gives a meaning to (& < > " ') as entities.
std::string xmlEscaped(const std::string& utf8);

}  // namespace th::fet
