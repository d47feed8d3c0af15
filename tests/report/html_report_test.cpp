// The report page from a school's tables: each session in its cell with the
// school's names, clashes marked, the changes of an import, the page's text
// escaped and in UTF-8.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <regex>

#include "data/working_copy.h"
#include "platform/error.h"
#include "report/timetable_report.h"
#include "report_fixture.h"

namespace th::report::test {
namespace {

// The part of the page from `start` to the next `end`; empty when absent.
std::string between(const std::string& page, const std::string& start, const std::string& end) {
  // Returns the text from the start marker up to, not including, the first end after it, or the
  // rest of the page when no end follows; e.g. between("a<h2>x</h2>b", "<h2>", "</h2>") is
  // "<h2>x".
  const auto from = page.find(start);
  if (from == std::string::npos) return {};
  const auto to = page.find(end, from + start.size());
  return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The timetable titled `title` (UTF-8) and its cell at day and period.
std::string timetable(const std::string& page, const std::string& title) {
  // A timetable runs from its title heading to the end of its section, so cells of later
  // timetables are not picked up.
  return between(page, "<h2>" + title + "</h2>", "</section>");
}
std::string cellOf(const std::string& timetableHtml, int day, int period) {
  // A cell is found by its day and period attributes; the closing quote and > keep day 1 from
  // matching day 10.
  return between(timetableHtml, fmt::format("data-d=\"{}\" data-h=\"{}\">", day, period), "</td>");
}

std::size_t count(const std::string& page, const std::string& what) {
  std::size_t n = 0;
  // The search restarts one past each hit, so overlapping hits count: "aa" occurs twice in "aaa".
  for (auto at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
  return n;
}

class HtmlReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.createDirectories(kSchool);
    writeNamingTables(fs, kSchool);
    // A fixed date so the page's date line can be checked exactly.
    options.date = "12/12/2026";
  }
  // Reads the options at each call, so a test may change them between reports.
  std::string current() { return currentTimetableReport(fs, kSchool, options); }
  files::MemoryFileSystem fs;
  ReportOptions options;
};

// Three sessions give two groups, two teachers (111, 222) and two rooms (A01, LAB), hence the 2 +
// 2 + 2 sections counted below.
TEST_F(HtmlReportTest, EachSessionIsInItsCellWithTheSchoolsNames) {
  writeTimetable(fs, kSchool,
                 {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"},
                  {"1ESOA", "1ESOHIS", 222, 3, 2, "LAB"},
                  {"1ESOB", "1ESOMAT", 111, 2, 3, "A01"}});
  const std::string page = current();
  const std::string a = timetable(page, "Grupo 1ESOA");
  ASSERT_FALSE(a.empty());
  // Subjects use the Valencian name by default; the fixture stores single bytes and the page is
  // expected in UTF-8.
  EXPECT_NE(cellOf(a, 1, 1).find("Matem\u00e0tiques"), std::string::npos);
  EXPECT_NE(cellOf(a, 1, 1).find("GLJ \u00b7 GARCIA LOPEZ, JUAN"), std::string::npos);
  EXPECT_NE(cellOf(a, 1, 1).find("A01 \u00b7 Aula 1"), std::string::npos);
  EXPECT_NE(cellOf(a, 3, 2).find("Hist\u00f2ria"), std::string::npos);
  EXPECT_NE(cellOf(a, 3, 2).find("MPA \u00b7 MARTI PONS, ANNA"), std::string::npos);
  EXPECT_EQ(count(a, "data-d="), 2u) << "only the group's own sessions";
  // The teacher's timetable names the group instead of the teacher.
  const std::string t = timetable(page, "Profesor: GLJ \u00b7 GARCIA LOPEZ, JUAN");
  // Teacher GLJ's cell at day 2 period 3 holds the 1ESOB session and names the group, not GLJ.
  EXPECT_NE(cellOf(t, 2, 3).find("1ESOB"), std::string::npos);
  EXPECT_EQ(cellOf(t, 2, 3).find("GARCIA"), std::string::npos);
  // The room's timetable: both groups of A01.
  const std::string r = timetable(page, "Aula A01 \u00b7 Aula 1");
  EXPECT_EQ(count(r, "data-d="), 2u);
  // Periods down with the centre's times, days across without the weekend.
  EXPECT_NE(a.find("10:10"), std::string::npos);
  EXPECT_EQ(page.find("S\u00e1bado"), std::string::npos);
  EXPECT_EQ(count(page, "<section class=\"horario\""), 2u + 2u + 2u);
  EXPECT_NE(page.find("Centro 46000001 \u00b7 IES Llu\u00eds Vives"), std::string::npos);
  EXPECT_NE(page.find("Fecha: 12/12/2026"), std::string::npos);
}

TEST_F(HtmlReportTest, CastilianNamesFollowTheLanguageBox) {
  writeTimetable(fs, kSchool, {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"}});
  // CASTELLANO switches the subject names to the Castilian column.
  options.language = "CASTELLANO";
  const std::string cell = cellOf(timetable(current(), "Grupo 1ESOA"), 1, 1);
  EXPECT_NE(cell.find("Matem\u00e1ticas"), std::string::npos);
}

TEST_F(HtmlReportTest, ClashesAreMarkedInTheCellAndListed) {
  // Teacher 111 has two groups at day 4 period 2, the one clash; 1ESOC's session at day 1 period 1
  // shares no teacher.
  writeTimetable(fs, kSchool,
                 {{"1ESOA", "1ESOMAT", 111, 4, 2, "A01"},
                  {"1ESOB", "1ESOHIS", 111, 4, 2, "LAB"},
                  {"1ESOC", "1ESOFIS", 222, 1, 1, "A01"}});
  const std::string page = current();
  const std::string cell = cellOf(timetable(page, "Profesor: GLJ \u00b7 GARCIA LOPEZ, JUAN"), 4, 2);
  // Both sessions of the clash are marked in the cell, while the list counts the clash once, by
  // its slot.
  EXPECT_EQ(count(cell, "<div class=\"s x\">"), 2u);
  EXPECT_EQ(count(cell, "Coincidencia"), 2u);
  EXPECT_EQ(count(cellOf(timetable(page, "Grupo 1ESOC"), 1, 1), "Coincidencia"), 0u);
  const std::string list = between(page, "<section id=\"coincidencias\"", "</section>");
  EXPECT_NE(list.find("Coincidencias para revisar (1)"), std::string::npos);
  EXPECT_NE(list.find("Jueves 2\u00aa"), std::string::npos);
}

TEST_F(HtmlReportTest, TextsFromTheTablesAreEscaped) {
  // A subject name with quotes, a room name with markup, a group code with an ampersand.
  writeTimetable(fs, kSchool, {{"1E&<A", "1ESOFIS", 111, 1, 1, "LAB"}});
  const std::string page = current();
  EXPECT_EQ(page.find("<Q&F>"), std::string::npos);
  EXPECT_NE(page.find("Laboratori &lt;Q&amp;F&gt;"), std::string::npos);
  EXPECT_NE(page.find("F\u00edsica &quot;i&quot; Qu\u00edmica"), std::string::npos);
  EXPECT_NE(page.find("<h2>Grupo 1E&amp;&lt;A</h2>"), std::string::npos);
  EXPECT_EQ(page.find("1E&<A"), std::string::npos);
  // Nothing fetched from anywhere.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=\s*"(https?:|//))")));
}

TEST_F(HtmlReportTest, OneTimetableWhenAskedForOne) {
  writeTimetable(fs, kSchool, {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"}, {"1ESOB", "1ESOHIS", 222, 1, 1, "LAB"}});
  // A focus on teacher 222 keeps only that teacher's timetable.
  options.focus = Focus{Owner::Teacher, "222"};
  const std::string page = current();
  EXPECT_EQ(count(page, "<section class=\"horario\""), 1u);
  EXPECT_FALSE(timetable(page, "Profesor: MPA \u00b7 MARTI PONS, ANNA").empty());
  // A focus on a group with no session must throw rather than give an empty page.
  options.focus = Focus{Owner::Group, "9XXXZ"};
  try {
    current();
    FAIL() << "no error";
  } catch (const Error& e) {
    // The error text is compared in the tables' single-byte form, not the page's UTF-8.
    EXPECT_STREQ(e.what(), "El horario no tiene ninguna sesi\xF3n del grupo '9XXXZ'");
  }
}

TEST_F(HtmlReportTest, TheImportReportShowsTheChangesAgainstThePreviousTimetable) {
  // The school's timetable before, the rebuilt one in the working copy.
  fs.createDirectories(data::kWorkingFolder);
  writeNamingTables(fs, data::kWorkingFolder);
  // Before and after: 1ESOA MAT stays, 1ESOA HIS moves from day 2 period 1 to day 4 period 2,
  // 1ESOB FIS is dropped and 1ESOB MAT is new, so one of each kind and both groups changed.
  writeTimetable(fs, kSchool,
                 {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"},
                  {"1ESOA", "1ESOHIS", 222, 2, 1, "A01"},
                  {"1ESOB", "1ESOFIS", 333, 5, 3, "LAB"}});
  writeTimetable(fs, data::kWorkingFolder,
                 {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"},
                  {"1ESOA", "1ESOHIS", 222, 4, 2, "A01"},
                  {"1ESOB", "1ESOMAT", 111, 3, 3, "A01"}});
  const std::string page = importReport(fs, kSchool, options);
  const std::string summary = between(page, "<section id=\"resumen\"", "</section>");
  // Reads a summary figure by its label; "?" when the label is missing, so a failure shows which
  // figure is absent.
  const auto figure = [&](const std::string& label) {
    std::smatch m;
    const std::string pattern = "<th>" + label + "</th><td>([0-9]+)</td>";
    return std::regex_search(summary, m, std::regex(pattern)) ? m[1].str() : std::string("?");
  };
  EXPECT_EQ(figure("Sesiones a\u00f1adidas"), "1");
  EXPECT_EQ(figure("Sesiones quitadas"), "1");
  EXPECT_EQ(figure("Sesiones movidas"), "1");
  EXPECT_EQ(figure("Sesiones sin cambios"), "1");
  EXPECT_EQ(figure("Grupos con cambios"), "2");
  const std::string changes = between(page, "<section id=\"cambios\"", "</section>");
  EXPECT_NE(changes.find("Hist\u00f2ria \u00b7 1ESOA: Martes 1\u00aa (aula A01) \u00bb Jueves 2\u00aa (aula A01)"),
            std::string::npos);
  EXPECT_NE(changes.find("<b>Quitada</b> F\u00edsica &quot;i&quot; Qu\u00edmica \u00b7 1ESOB: Viernes 3\u00aa"),
            std::string::npos);
  // The timetables shown are the rebuilt ones.
  EXPECT_FALSE(cellOf(timetable(page, "Grupo 1ESOB"), 3, 3).empty());
  // Day 5 period 3 held only the dropped FIS session, so an empty cell there shows the page uses
  // the rebuilt timetable.
  EXPECT_TRUE(cellOf(timetable(page, "Grupo 1ESOB"), 5, 3).empty());
}

TEST(ReportFiles, TheReportGoesBesideItsBackupFolder) {
  // The report path is the backup folder's path plus .html; a trailing backslash is dropped first.
  EXPECT_EQ(reportPathBeside("C:\\HXTEMP\\COPIAS\\20261212-143005"), "C:\\HXTEMP\\COPIAS\\20261212-143005.html");
  EXPECT_EQ(reportPathBeside("C:\\HXTEMP\\COPIAS\\20261212-143005-2\\"), "C:\\HXTEMP\\COPIAS\\20261212-143005-2.html");
  files::MemoryFileSystem fs;
  writeReportFile(fs, "C:\\HXTEMP\\NUEVA\\x.html", "<p>\xC3\xA0</p>");
  auto file = fs.openRead("C:\\HXTEMP\\NUEVA\\x.html");
  std::string bytes(file->size(), '\0');
  file->readAt(0, bytes.data(), bytes.size());
  // The bytes come back unchanged, so the file holds the UTF-8 as given with nothing added.
  EXPECT_EQ(bytes, "<p>\xC3\xA0</p>");
}

}  // namespace
}  // namespace th::report::test
