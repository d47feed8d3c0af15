// Class-period times as the user types them, in the hour template review's
// grid or on the batch command's line: a time is empty (no time), H:MM or
// HH:MM from 0:00 to 23:59, as schools write them ("8:30", "08:30"), and is
// stored as it is written. Anything else is refused where it is typed, with
// the reason, so that MIRSAL's timetable never gets "xx" or a time cut short.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace th::importing {

// PLANTILLA's HORAINI and HORAFIN: "HH:MM" at the longest.
inline constexpr std::size_t kTimeSize = 5;

// The minutes since midnight of an H:MM or HH:MM time; nothing for any other
// text (the empty one too).
std::optional<int> minutesOfDay(std::string_view time);

// Why `time` (code page 1252) cannot be a period's time, or nothing when it
// can; the empty text can (it clears the time).
std::optional<std::string> hourTextProblem(std::string_view time);

// Why a period's start cannot come with its end: the start is later (both
// times valid). Worded for the time being typed: the start when
// `startTyped`, else the end. Nothing when they go together.
std::optional<std::string> periodOrderProblem(std::string_view start, std::string_view end, bool startTyped);

// The warning for the periods of a template whose start lies after their
// end (both times valid and not empty), one line each; empty when there are
// none. Slots indexed 1 to 20 as the import run keeps them.
std::string startAfterEndWarning(const std::array<std::string, 21>& starts, const std::array<std::string, 21>& ends);

}  // namespace th::importing
