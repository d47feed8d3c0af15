/*
 * Checks and compares class-period times written as H:MM or HH:MM. minutesOfDay is the only
 * parser; the other functions call it and turn its answers into code page 1252 messages, for one
 * typed time, for one period's start and end, or for a whole template of slots 1 to 20.
 */
#include "import/hour_text.h"

#include <fmt/format.h>

namespace th::importing {
namespace {

// Texts in code page 1252.
constexpr const char* kTooLongFmt =
    "'{}' tiene m\xE1s de 5 caracteres: una hora se escribe H:MM o HH:MM (de 0:00 a 23:59)";
constexpr const char* kNotATimeFmt = "'{}' no es una hora: una hora se escribe H:MM o HH:MM (de 0:00 a 23:59)";
constexpr const char* kStartAfterItsEndFmt =
    "La hora de inicio ({}) es posterior a la hora final ({}) de la misma hora de clase. Si va a cambiar las dos, "
    "cambie primero la hora final";
constexpr const char* kEndBeforeItsStartFmt =
    "La hora final ({}) es anterior a la hora de inicio ({}) de la misma hora de clase. Si va a cambiar las dos, "
    "cambie primero la hora de inicio";
constexpr const char* kStartAfterEndIntro = "Atenci\xF3n: en la plantilla horaria";
constexpr const char* kStartAfterEndFmt = "la hora de clase {} empieza ({}) despu\xE9s de acabar ({})";

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> minutesOfDay(std::string_view t) {
  // H:MM or HH:MM: the hour's digits before the colon, two after it.
  const std::size_t colon = t.find(':');
  // The colon must be the second or third character: "8:30" has it at 1 and "08:30" at 2, while
  // "830" and "123:00" are refused.
  if (colon != 1 && colon != 2) return std::nullopt;
  // Exactly two characters must follow the colon, so "8:3" and "8:300" fail.
  if (t.size() != colon + 3) return std::nullopt;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (i != colon && !digit(t[i])) return std::nullopt;
  // For "08:30" this gives 8 hours and 30 minutes, and so 510 minutes.
  const int hours = colon == 1 ? t[0] - '0' : (t[0] - '0') * 10 + (t[1] - '0');
  const int minutes = (t[colon + 1] - '0') * 10 + (t[colon + 2] - '0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::optional<std::string> hourTextProblem(std::string_view time) {
  if (time.empty() || minutesOfDay(time)) return std::nullopt;
  // A text longer than five characters, such as "08:300", gets the too-long message; a shorter bad
  // one, such as "8h30", gets the not-a-time message.
  return fmt::format(fmt::runtime(time.size() > kTimeSize ? kTooLongFmt : kNotATimeFmt), time);
}

std::optional<std::string> periodOrderProblem(std::string_view start, std::string_view end, bool startTyped) {
  const auto from = minutesOfDay(start), to = minutesOfDay(end);
  // Equal times pass; only a start strictly later than its end is a problem, and an invalid or
  // empty time leaves the order unchecked.
  if (!from || !to || *from <= *to) return std::nullopt;
  // Either wording names the typed time first.
  return startTyped ? fmt::format(fmt::runtime(kStartAfterItsEndFmt), start, end)
                    : fmt::format(fmt::runtime(kEndBeforeItsStartFmt), end, start);
}

std::string startAfterEndWarning(const std::array<std::string, 21>& starts, const std::array<std::string, 21>& ends) {
  std::string text;
  // Slot 0 is unused; the periods run from 1 to 20.
  for (std::size_t n = 1; n < starts.size(); ++n) {
    const std::string &start = starts[n], &end = ends[n];
    const auto from = minutesOfDay(start), to = minutesOfDay(end);
    if (!from || !to || *from <= *to) continue;
    // The intro comes once, before the first period; later periods are joined with a semicolon,
    // each on its own line, and a full stop ends the text.
    text += text.empty() ? kStartAfterEndIntro : ";";
    text += '\n';
    text += fmt::format(fmt::runtime(kStartAfterEndFmt), n, start, end);
  }
  if (!text.empty()) text += '.';
  return text;
}

}  // namespace th::importing
