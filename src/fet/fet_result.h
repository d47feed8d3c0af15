// What FET wrote: the outcome in logs/result.txt, the placement in
// timetables/NAME/NAME_activities.xml (NAME-highest/ when the time ran out),
// and its reason for refusing the data in what it printed. FET's exit status
// says none of this (it is 0 when the time runs out), so only these are read.
#pragma once

#include <string>
#include <vector>

namespace th::fet {

enum class FetOutcome { Solved, TimeExceeded, Impossible, Unknown };

// The outcome that result.txt states.
FetOutcome outcomeOf(const std::string& resultText);

// One activity of NAME_activities.xml; an activity FET did not place has an
// empty day. Texts are UTF-8, entities resolved.
struct PlacedActivity {
  long id = 0;
  std::string day, hour, room;
};

// Throws th::Error (naming what is wrong) for a text that is not such a list.
std::vector<PlacedActivity> parseActivities(const std::string& xml);

// FET's own reason for refusing the data: the messages it printed before it
// gave up, one per line (UTF-8); empty when it printed none.
std::string refusalReason(const std::string& fetOutput);

}  // namespace th::fet
