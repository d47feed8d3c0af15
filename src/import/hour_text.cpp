#include "import/hour_text.h"

#include <fmt/format.h>

namespace th::importing {
namespace {

// Texts in code page 1252.
constexpr const char* kTooLongFmt = "'{}' tiene m\xE1s de 5 caracteres: una hora se escribe HH:MM (de 00:00 a 23:59)";
constexpr const char* kNotATimeFmt = "'{}' no es una hora: una hora se escribe HH:MM (de 00:00 a 23:59)";
constexpr const char* kStartAfterEndIntro = "Atenci\xF3n: en la plantilla horaria";
constexpr const char* kStartAfterEndFmt = "la hora de clase {} empieza ({}) despu\xE9s de acabar ({})";

bool digit(char c) { return c >= '0' && c <= '9'; }

bool isTime(std::string_view t) {
  if (t.size() != kTimeSize || t[2] != ':') return false;
  if (!digit(t[0]) || !digit(t[1]) || !digit(t[3]) || !digit(t[4])) return false;
  const int hours = (t[0] - '0') * 10 + (t[1] - '0');
  const int minutes = (t[3] - '0') * 10 + (t[4] - '0');
  return hours <= 23 && minutes <= 59;
}

}  // namespace

std::optional<std::string> hourTextProblem(std::string_view time) {
  if (time.empty() || isTime(time)) return std::nullopt;
  return fmt::format(fmt::runtime(time.size() > kTimeSize ? kTooLongFmt : kNotATimeFmt), time);
}

std::string startAfterEndWarning(const std::array<std::string, 21>& starts, const std::array<std::string, 21>& ends) {
  std::string text;
  for (std::size_t n = 1; n < starts.size(); ++n) {
    const std::string &start = starts[n], &end = ends[n];
    // HH:MM texts sort as the times they are.
    if (!isTime(start) || !isTime(end) || start <= end) continue;
    text += text.empty() ? kStartAfterEndIntro : ";";
    text += '\n';
    text += fmt::format(fmt::runtime(kStartAfterEndFmt), n, start, end);
  }
  if (!text.empty()) text += '.';
  return text;
}

}  // namespace th::importing
