/*
 * Turns an ExchangeSchool into FET's XML input and fills a FetPlan that maps FET's ids and names
 * back to classes, days and hours. Writer appends sections to out_ in the order write() calls
 * them. Earlier sections record names that later ones need: hours() fills hourNames_ for shifts(),
 * subjects() fills subjectName_ and students() fills groupName_ for activities() and the
 * constraints, and activities() fills spreads_ for timeConstraints(). That call order must
 * therefore stay. fetXml resets the plan before writing, and writeFileReplacing puts the text on
 * disk through a side file and a rename.
 */
#include "fet/fet_file.h"

#include <fmt/format.h>

#include <set>

#include "fet/fet_texts.h"
#include "platform/text/cp1252.h"

namespace th::fet {
namespace {

// These names are already UTF-8 text, so they go into the XML and into dayByName without utf8()
// conversion.
constexpr const char* kDayNames[kDays] = {"Lunes", "Martes", "Mi\xC3\xA9rcoles", "Jueves", "Viernes"};

// FET names of one namespace (years and groups share one): equal texts made
// distinct by a number.
class Names {
 public:
  // The first use keeps the text. Later equal texts try " #2", then " #3" and so on until unused,
  // e.g. "1ESO", "1ESO #2".
  std::string unique(const std::string& utf8) {
    std::string name = utf8;
    for (int n = 2; !used_.insert(name).second; ++n) name = fmt::format("{} #{}", utf8, n);
    return name;
  }

 private:
  std::set<std::string> used_;
};

// Every text taken from the school is code page 1252 and passes through here before it reaches the
// XML.
std::string utf8(const std::string& cp1252) { return text::cp1252ToUtf8(cp1252); }

class Writer {
 public:
  Writer(const ExchangeSchool& school, FetPlan& plan) : school_(school), plan_(plan) {}

  // out_ is moved out at the end, so a Writer produces its text only once.
  std::string write(const std::string& institution) {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fet version=\"6.0.0\">\n<Mode>Official</Mode>\n";
    element("Institution_Name", utf8(institution));
    element("Comments", "TransHorvexValencia");
    days();
    hours();
    subjects();
    out_ += "<Activity_Tags_List>\n</Activity_Tags_List>\n";
    teachers();
    students();
    activities();
    out_ += "<Buildings_List>\n</Buildings_List>\n";
    rooms();
    timeConstraints();
    spaceConstraints();
    out_ += "</fet>\n";
    return std::move(out_);
  }

 private:
  // Only value is escaped; name and indent are written as given.
  void element(const char* name, const std::string& value, const char* indent = "") {
    out_ += fmt::format("{}<{}>{}</{}>\n", indent, name, xmlEscaped(value), name);
  }

  void days() {
    out_ += fmt::format("<Days_List>\n<Number_of_Days>{}</Number_of_Days>\n", kDays);
    for (int d = 0; d < kDays; ++d) {
      out_ += "<Day>\n";
      element("Name", kDayNames[d], "\t");
      out_ += "</Day>\n";
      // DIA is the day's position plus one, 1 for the first day through 5.
      plan_.dayByName[kDayNames[d]] = d + 1;
    }
    out_ += "</Days_List>\n";
  }

  void hours() {
    // FET numbers hours by position, while hourByName maps each name to the template number.
    // Periods 1, 2 and 4 give three FET hours that map back to HORA 1, 2 and 4.
    out_ += fmt::format("<Hours_List>\n<Number_of_Hours>{}</Number_of_Hours>\n", school_.periods.size());
    for (const Period& p : school_.periods) {
      std::string name = std::to_string(p.number);
      // Period 3 from 10:00 to 10:55 becomes "3 (10:00-10:55)"; a period with no times is just
      // "3".
      if (!p.start.empty() || !p.end.empty()) name += fmt::format(" ({}-{})", utf8(p.start), utf8(p.end));
      hourNames_.push_back(name);
      plan_.hourByName[name] = p.number;
      out_ += "<Hour>\n";
      element("Name", name, "\t");
      out_ += "</Hour>\n";
    }
    out_ += "</Hours_List>\n";
  }

  void subjects() {
    Names names;
    out_ += "<Subjects_List>\n";
    for (std::size_t i = 0; i < school_.subjects.size(); ++i) {
      const std::string& code = school_.subjects[i];
      // An empty code is named with kNoSubjectName, and Names keeps it apart from a real code with
      // the same text.
      const std::string name = names.unique(code.empty() ? utf8(msg::kNoSubjectName) : utf8(code));
      // Keyed by the code as read, so lessons can look up their FET subject name by asig.
      subjectName_[code] = name;
      out_ += "<Subject>\n";
      element("Name", name, "\t");
      element("Comments", utf8(school_.subjectNames[i]), "\t");
      out_ += "</Subject>\n";
    }
    out_ += "</Subjects_List>\n";
  }

  void teachers() {
    out_ += "<Teachers_List>\n";
    for (const std::string& t : school_.teachers) {
      if (t.empty()) continue;  // nobody: the group's own sessions
      out_ += "<Teacher>\n";
      element("Name", utf8(t), "\t");
      out_ += "</Teacher>\n";
    }
    out_ += "</Teachers_List>\n";
  }

  void students() {
    Names names;
    // Years in the order of their first group.
    std::vector<std::string> years;
    std::map<std::string, std::vector<std::size_t>> groupsOf;
    for (std::size_t g = 0; g < school_.groups.size(); ++g) {
      const Group& group = school_.groups[g];
      // The year is course plus level plus shift, so the same course in two shifts becomes two
      // years.
      std::string year = group.curso + group.nivel;
      if (!group.shift.empty()) year += " (" + group.shift + ")";
      // count() is checked before groupsOf[year] creates the entry, so each year is listed once,
      // at its first group.
      if (!groupsOf.count(year)) years.push_back(year);
      groupsOf[year].push_back(g);
    }
    // Sized to every group so that a lesson's group index can always be used here.
    groupName_.resize(school_.groups.size());
    out_ += "<Students_List>\n";
    for (const std::string& year : years) {
      out_ += "<Year>\n";
      // Years and groups share one Names, so a group label equal to a year name gets " #2".
      element("Name", names.unique(utf8(year)), "\t");
      out_ += "\t<Number_of_Students>0</Number_of_Students>\n";
      for (std::size_t g : groupsOf[year]) {
        groupName_[g] = names.unique(utf8(groupLabel(school_.groups[g])));
        out_ += "\t<Group>\n";
        element("Name", groupName_[g], "\t\t");
        out_ += "\t\t<Number_of_Students>0</Number_of_Students>\n\t</Group>\n";
      }
      out_ += "</Year>\n";
    }
    out_ += "</Students_List>\n";
  }

  // groupId 0 marks a run of one session, which belongs to no activity group; total is the run's
  // length.
  void activity(const Lesson& lesson, const std::vector<std::string>& teachers, std::size_t id, std::size_t groupId,
                int total) {
    out_ += "<Activity>\n";
    for (const std::string& t : teachers) element("Teacher", utf8(t), "\t");
    element("Subject", subjectName_.at(lesson.asig), "\t");
    // A class with no group is written without Students.
    if (lesson.group) element("Students", groupName_[*lesson.group], "\t");
    out_ += fmt::format(
        "\t<Duration>1</Duration>\n\t<Total_Duration>{}</Total_Duration>\n\t<Id>{}</Id>\n"
        "\t<Activity_Group_Id>{}</Activity_Group_Id>\n\t<Active>true</Active>\n</Activity>\n",
        total, id, groupId);
  }

  // Each class: its sessions as runs of equal teachers, one activity group each.
  void activities() {
    out_ += "<Activities_List>\n";
    for (std::size_t l = 0; l < school_.lessons.size(); ++l) {
      const Lesson& lesson = school_.lessons[l];
      std::vector<std::size_t> ids;
      // Sessions are split into runs with equal teachers. Rows A = 3 and B = 1 give session 0
      // taught by {A, B} and sessions 1 to 2 by {A}. The next ids n, n+1 and n+2 then get group
      // ids 0, n+1 and n+1, with totals 1, 2 and 2.
      for (int k = 0; k < lesson.sessions();) {
        const std::vector<std::string> teachers = lesson.teachersOf(k);
        int end = k + 1;
        while (end < lesson.sessions() && lesson.teachersOf(end) == teachers) ++end;
        // Ids are 1-based positions in plan_.activities, which is how the plan maps id n back to
        // activities[n - 1].
        const std::size_t first = plan_.activities.size() + 1;
        for (int s = k; s < end; ++s) {
          plan_.activities.push_back(ActivityRef{l, s});
          activity(lesson, teachers, plan_.activities.size(), end - k > 1 ? first : 0, end - k);
          ids.push_back(plan_.activities.size());
        }
        k = end;
      }
      // FET refuses a spread it cannot keep even with two sessions a day
      // (more than twice the days): such a class is placed without one.
      if (ids.size() > 1 && ids.size() <= 2 * std::size_t(kDays)) spreads_.push_back(std::move(ids));
    }
    out_ += "</Activities_List>\n";
  }

  void rooms() {
    out_ += "<Rooms_List>\n";
    for (const std::string& r : school_.rooms) {
      if (r.empty()) continue;
      out_ += "<Room>\n";
      element("Name", utf8(r), "\t");
      // Every room is written with the same fixed capacity and marked as not virtual.
      out_ +=
          "\t<Building></Building>\n\t<Capacity>30000</Capacity>\n\t<Virtual>false</Virtual>\n"
          "\t<Comments></Comments>\n</Room>\n";
    }
    out_ += "</Rooms_List>\n";
  }

  void timeConstraints() {
    out_ +=
        "<Time_Constraints_List>\n<ConstraintBasicCompulsoryTime>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
        "\t<Active>true</Active>\n</ConstraintBasicCompulsoryTime>\n";
    // Each spread asks, at weight 95, for its activities to fall on at least one day apart, and
    // for them to be consecutive when they share a day.
    for (const std::vector<std::size_t>& ids : spreads_) {
      out_ += fmt::format(
          "<ConstraintMinDaysBetweenActivities>\n\t<Weight_Percentage>95</Weight_Percentage>\n"
          "\t<Consecutive_If_Same_Day>true</Consecutive_If_Same_Day>\n\t<Number_of_Activities>{}</"
          "Number_of_Activities>\n",
          ids.size());
      for (std::size_t id : ids) out_ += fmt::format("\t<Activity_Id>{}</Activity_Id>\n", id);
      out_ += "\t<MinDays>1</MinDays>\n\t<Active>true</Active>\n</ConstraintMinDaysBetweenActivities>\n";
    }
    shifts();
    out_ += "</Time_Constraints_List>\n";
  }

  // A group of a shift is kept out of the periods of the other shifts.
  void shifts() {
    // Without shifts in lhortipo, nothing is constrained; the note is added only when some group
    // does name a shift.
    if (!school_.periodsHaveShifts) {
      if (!school_.groupShifts().empty()) plan_.notes.push_back(msg::kShiftsIgnored);
      return;
    }
    for (std::size_t g = 0; g < school_.groups.size(); ++g) {
      const std::string& shift = school_.groups[g].shift;
      if (shift.empty()) continue;
      std::vector<std::string> times;
      for (int d = 0; d < kDays; ++d)
        for (std::size_t h = 0; h < school_.periods.size(); ++h) {
          const std::string& other = school_.periods[h].shift;
          // A period with no shift is open to every group. A group of shift M, with periods 1 to 3
          // of M and 4 to 6 of T, is barred from 5 days times 3 periods, 15 times.
          if (other.empty() || other == shift) continue;
          times.push_back(
              fmt::format("\t<Not_Available_Time>\n\t\t<Day>{}</Day>\n\t\t<Hour>{}</Hour>\n"
                          "\t</Not_Available_Time>\n",
                          xmlEscaped(kDayNames[d]), xmlEscaped(hourNames_[h])));
        }
      // A group that no other shift's period touches gets no constraint at all.
      if (times.empty()) continue;
      out_ += "<ConstraintStudentsSetNotAvailableTimes>\n\t<Weight_Percentage>100</Weight_Percentage>\n";
      element("Students", groupName_[g], "\t");
      out_ += fmt::format("\t<Number_of_Not_Available_Times>{}</Number_of_Not_Available_Times>\n", times.size());
      for (const std::string& t : times) out_ += t;
      out_ += "\t<Active>true</Active>\n</ConstraintStudentsSetNotAvailableTimes>\n";
    }
  }

  // Every session gets a room: each subject's activities take any room of AULAT.
  void spaceConstraints() {
    out_ +=
        "<Space_Constraints_List>\n<ConstraintBasicCompulsorySpace>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
        "\t<Active>true</Active>\n</ConstraintBasicCompulsorySpace>\n";
    // Empty ABREVs are dropped here as in rooms(), so only written rooms are preferred.
    std::vector<std::string> rooms;
    for (const std::string& r : school_.rooms)
      if (!r.empty()) rooms.push_back(utf8(r));
    if (rooms.empty()) {
      // The note is added only when there are classes to place.
      if (!school_.lessons.empty()) plan_.notes.push_back(msg::kNoRooms);
    } else {
      std::string preferred;
      for (const std::string& r : rooms)
        preferred += fmt::format("\t<Preferred_Room>{}</Preferred_Room>\n", xmlEscaped(r));
      // One constraint per subject, in code order because the map is sorted, all with the same
      // full list of rooms.
      for (const auto& [code, name] : subjectName_) {
        out_ += "<ConstraintSubjectPreferredRooms>\n\t<Weight_Percentage>100</Weight_Percentage>\n";
        element("Subject", name, "\t");
        out_ += fmt::format("\t<Number_of_Preferred_Rooms>{}</Number_of_Preferred_Rooms>\n", rooms.size());
        out_ += preferred;
        out_ += "\t<Active>true</Active>\n</ConstraintSubjectPreferredRooms>\n";
      }
    }
    out_ += "</Space_Constraints_List>\n";
  }

  const ExchangeSchool& school_;
  FetPlan& plan_;
  std::string out_;
  std::vector<std::string> hourNames_;
  std::map<std::string, std::string> subjectName_;  // code (code page 1252) -> FET name
  std::vector<std::string> groupName_;
  std::vector<std::vector<std::size_t>> spreads_;
};

}  // namespace

// Each byte is handled alone: the five markup characters become entities, and bytes below 0x20
// other than tab and newline, including '\r', become a space. Bytes from 0x80 upwards pass
// through, so UTF-8 sequences survive.
std::string xmlEscaped(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters are not allowed in XML text.
        out += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') ? ' ' : c;
    }
  return out;
}

std::string fetXml(const ExchangeSchool& school, FetPlan& plan, const std::string& institution) {
  // The plan is emptied first, so entries from an earlier call cannot mix with this one's ids and
  // names.
  plan = FetPlan{};
  return Writer(school, plan).write(institution);
}

void writeFileReplacing(files::FileSystem& fs, const std::string& path, const std::string& bytes) {
  // The side file is path plus ".nuevo", created in the same directory as path.
  const std::string aside = path + ".nuevo";
  {
    auto file = fs.create(aside);
    file->writeAt(0, bytes.data(), bytes.size());
    file->sync();
    file->close();
  }
  // The rename comes only after the whole text has been written, synced and closed, so path is
  // replaced by a finished file.
  fs.rename(aside, path);
}

}  // namespace th::fet
