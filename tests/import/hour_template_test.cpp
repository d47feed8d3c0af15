// The hour template: the centre's periods collected from lhortipo, offered
// for correction in PLANTILLA, read back into the hour slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "import/import_fixture.h"
#include "import/import_run.h"
#include "platform/files/host_file_system.h"
#include "support/probe.h"
#include "support/wine_prefix.h"

namespace th::importing::test {
namespace {

using th::test::readTable;
using th::test::schemaOf;
// Period -> (start, end); every period not named is empty.
using Slots = std::map<int, std::pair<std::string, std::string>>;

// The review writes this PLANTILLA path in the working copy, and these tests read it back.
constexpr const char* kPlantilla = "C:\\HXTEMP\\VALENCIA\\PLANTILLA.DBF";

class HourTemplateTest : public ImportFixture {
 protected:
  // Checks slots 1 to 20 of both arrays; any period absent from want must be empty in both.
  void expectSlots(const Slots& want) {
    for (int n = 1; n <= 20; ++n) {
      const auto it = want.find(n);
      EXPECT_EQ(run.HoraInicio[std::size_t(n)], it == want.end() ? "" : it->second.first) << "period " << n;
      EXPECT_EQ(run.HoraFin[std::size_t(n)], it == want.end() ? "" : it->second.second) << "period " << n;
    }
  }
  // PLANTILLA in HORA order, as "HORA HORAINI HORAFIN".
  std::vector<std::string> plantilla() {
    // A period with no times comes back as its number followed by two spaces.
    std::vector<std::string> rows;
    for (const Record& r : readTable(fs, kPlantilla, "HORA"))
      rows.push_back(r.at("HORA") + " " + r.at("HORAINI") + " " + r.at("HORAFIN"));
    return rows;
  }
};

TEST_F(HourTemplateTest, CollectsTheCentresPeriods) {
  // Trace of the overriding case: 08:00-08:55 first, then the end becomes 09:00, then the start
  // becomes 08:05. The last all-empty row changes nothing, which leaves 08:05-09:00.
  const struct {
    const char* name;
    std::string centre;
    std::vector<Row> lhortipo;  // CODCEN, NUMHORA, DESDE, HASTA
    Slots slots;
  } cases[] = {
      {"no row for the centre", kCentre, {{"46000002", "1", "08:00", "08:55"}}, {}},
      {"later rows win, empty values never clear",
       kCentre,
       {{kCentre, "3", "08:00", "08:55"},
        {kCentre, "3", "", "09:00"},
        {kCentre, "3", "08:05", ""},
        {kCentre, "3", "", ""}},
       {{3, {"08:05", "09:00"}}}},
      {"only the end time", kCentre, {{kCentre, "4", "", "10:00"}}, {{4, {"", "10:00"}}}},
      {"periods outside 1 to 20 are ignored",
       kCentre,
       {{kCentre, "0", "07:00", "07:55"},
        {kCentre, "-1", "06:00", "06:55"},
        {kCentre, "21", "20:00", "20:55"},
        {kCentre, "20", "19:00", "19:55"},
        {kCentre, "1", "08:00", "08:55"}},
       {{1, {"08:00", "08:55"}}, {20, {"19:00", "19:55"}}}},
      {"exact, case-sensitive centre code",
       "46ABC",
       {{"46abc", "1", "08:00", "08:55"}, {"46ABCD", "2", "09:00", "09:55"}, {"46ABC", "3", "10:00", "10:55"}},
       {{3, {"10:00", "10:55"}}}},
      {"times longer than 5 characters are cut",
       kCentre,
       {{kCentre, "2", "08:00:00", "08:55:30"}},
       {{2, {"08:00", "08:55"}}}},
      {"an empty centre text selects rows without centre",
       "",
       {{"", "5", "12:00", "12:55"}, {kCentre, "6", "13:00", "13:55"}},
       {{5, {"12:00", "12:55"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves lhortipo open, as checked at the end of each case, so it is closed
    // before the file is rebuilt.
    tables.wwTableLhortipo.Close();
    th::test::makeTable(fs, working("lhortipo"), kLhortipoFields, c.lhortipo);
    run.setCentre(c.centre);
    std::vector<std::string> shown;
    // The callback receives the PLANTILLA table the dialog shows and records each row's times for
    // comparison with the slots.
    ui.onReviewHours = [&](table::Table& t) {
      for (t.First(); !t.Eof(); t.Next())
        shown.push_back(t.FieldByName("HORAINI").AsString() + "-" + t.FieldByName("HORAFIN").AsString());
    };
    run.RevisarPlantillaHoraria();
    expectSlots(c.slots);
    // The dialog showed the 20 periods with the same times.
    ASSERT_EQ(shown.size(), 20u);
    for (int n = 1; n <= 20; ++n)
      EXPECT_EQ(shown[std::size_t(n - 1)], run.HoraInicio[std::size_t(n)] + "-" + run.HoraFin[std::size_t(n)]);
    EXPECT_TRUE(tables.wwTableLhortipo.Active());
  }
}

TEST_F(HourTemplateTest, WhatTheUserLeavesInTheDialogIsWhatTheRunUses) {
  th::test::makeTable(fs, working("lhortipo"), kLhortipoFields,
                      {{kCentre, "3", "10:00", "10:55"}, {kCentre, "5", "12:00", "12:55"}});
  run.setCentre(kCentre);
  ui.onReviewHours = [this](table::Table& t) {
    EXPECT_EQ(t.componentName(), "wwTablePlantilla");
    EXPECT_TRUE(fs.sameFile(t.path(), kPlantilla));
    // Shared: another reader gets in while the dialog shows it.
    EXPECT_EQ(readTable(fs, kPlantilla).size(), 20u);
    for (t.First(); !t.Eof(); t.Next()) {
      const int hora = t.FieldByName("HORA").AsInteger();
      if (hora == 3) {  // cleared, stored on leaving the grid
        t.Edit();
        t.FieldByName("HORAINI").SetAsString("");
        t.Post();
      } else if (hora == 5) {  // edited, stored by moving to the next row
        t.Edit();
        t.FieldByName("HORAFIN").SetAsString("13:05");
      } else if (hora == 7) {  // a period the centre lacks, filled in
        t.Edit();
        // The eight-character start is cut to five characters and comes back as 14:00.
        t.FieldByName("HORAINI").SetAsString("14:00:00");
        t.FieldByName("HORAFIN").SetAsString("14:55");
        t.Post();
      }
    }
  };
  run.RevisarPlantillaHoraria();
  expectSlots({{3, {"", "10:55"}}, {5, {"12:00", "13:05"}}, {7, {"14:00", "14:55"}}});
  // Exactly one busy call, with true, is recorded over the whole review.
  EXPECT_EQ(ui.busyCalls, std::vector<bool>{true});
}

TEST_F(HourTemplateTest, StalePlantillaIsReplaced) {
  std::vector<Row> stale;
  // Thirty rows with HORA 0 to 3 repeated, plus an unrelated NOTA field and tag, all of which the
  // run must replace.
  for (int i = 0; i < 30; ++i) stale.push_back({std::to_string(i % 4), "viejo"});
  th::test::makeTable(fs, kPlantilla, {{"HORA", FieldKind::String, 2}, {"NOTA", FieldKind::String, 10}}, stale,
                      {{"NOTA", "NOTA"}});
  th::test::makeTable(fs, working("lhortipo"), kLhortipoFields, {{kCentre, "2", "09:00", "09:55"}});
  run.setCentre(kCentre);
  run.RevisarPlantillaHoraria();
  // The table is rebuilt to a fixed schema: a numeric HORA of width 11 and two five-character time
  // fields.
  EXPECT_EQ(schemaOf(fs, kPlantilla), (std::vector<std::string>{"HORA N 11", "HORAINI C 5", "HORAFIN C 5"}));
  table::Table t(fs);
  t.setTableName(kPlantilla);
  t.setReadOnly(true);
  t.Open();
  ASSERT_EQ(t.tags().size(), 1u);
  EXPECT_EQ(t.tags()[0].name, "HORA");
  // One row per period, 20 in all, whatever the 30 stale rows held.
  EXPECT_EQ(t.RecordCount(), 20u);
  t.Close();
  std::vector<std::string> want;
  for (int n = 1; n <= 20; ++n) want.push_back(std::to_string(n) + (n == 2 ? " 09:00 09:55" : "  "));
  EXPECT_EQ(plantilla(), want);
}

// Another dBase engine opens PLANTILLA and its HORA tag as written on disk.
TEST(HourTemplateOnDisk, PlantillaIsReadableByAnotherEngine) {
  // The check needs the dbfprobe program; where it cannot be built, the test is skipped rather
  // than failed.
  if (!th::test::probeProgram()) GTEST_SKIP() << "dbfprobe cannot be built here (no Free Pascal compiler)";
  th::test::WinePrefix wine;
  // A host file system over a Wine prefix puts the table on real disk, where the external probe
  // can read it.
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  fs.createDirectories("C:\\HXTEMP\\VALENCIA");
  th::test::makeTable(fs, "C:\\HXTEMP\\VALENCIA\\lhortipo.dbf", kLhortipoFields,
                      {{kCentre, "1", "08:00", "08:55"}, {kCentre, "2", "08:55", "09:50"}});
  data::SchoolTables tables(fs);
  th::test::RecordingUi ui;
  data::RunState state;
  Importador run(fs, tables, ui, state);
  run.setCentre(kCentre);
  run.RevisarPlantillaHoraria();
  // Every table is closed before the probe opens the file.
  tables.closeAll();

  const std::string path = fs.hostPath(kPlantilla);
  // verify must report a single tag, HORA, with its keys in order and each key found by lookup.
  const th::test::ProbeResult verified = th::test::runProbe({"verify", path});
  ASSERT_EQ(verified.exitCode, 0) << verified.errors;
  ASSERT_EQ(verified.lines.size(), 1u);
  const nlohmann::json tag = nlohmann::json::parse(verified.lines[0]);
  EXPECT_EQ(tag["tag"], "HORA");
  EXPECT_EQ(tag["order_violations"], 0);
  EXPECT_EQ(tag["findkey_misses"], 0);
  // Read through HORA, rows come in order 1 to 20, and only periods 1 and 2 carry start times from
  // lhortipo.
  const th::test::ProbeResult rows = th::test::runProbe({"rows", path, "--index", "HORA"});
  ASSERT_EQ(rows.exitCode, 0) << rows.errors;
  ASSERT_EQ(rows.lines.size(), 20u);
  for (std::size_t i = 0; i < rows.lines.size(); ++i) {
    const nlohmann::json row = nlohmann::json::parse(rows.lines[i]);
    EXPECT_EQ(row["HORA"], int(i + 1)) << row.dump();
    EXPECT_EQ(row["HORAINI"], i == 0 ? "08:00" : i == 1 ? "08:55" : "") << row.dump();
  }
}

}  // namespace
}  // namespace th::importing::test
