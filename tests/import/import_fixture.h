// A school ready for the import run, in memory: MIRSAL's timetable tables in
// the school data folder, a period template in the working copy, and the
// generator's side in the exchange folder (PROFT and ASIGVALT as the export
// writes them, a SOLUC). Plus the lookups as the table walks do them, to hold
// the run's results against.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/export_origin.h"
#include "import/import_run.h"
#include "import/teacher_review.h"
#include "import/write_back.h"
#include "support/school_fixture.h"

namespace th::importing::test {

using table::FieldDef;
using table::FieldKind;
using th::test::Record;
using th::test::Row;

inline constexpr const char* kSchool = "C:\\MIRSAL";
inline constexpr const char* kCentre = "46000001";

// MIRSAL's timetables, as the school keeps them (more fields than the import writes).
inline const std::vector<FieldDef> kHorgrupFields = {
    {"CODCEN", FieldKind::String, 10},   {"CODGRUP", FieldKind::String, 5},   {"CODASIG", FieldKind::String, 8},
    {"DNI", FieldKind::Integer},         {"DIASEM", FieldKind::Integer},      {"NUMHORA", FieldKind::Integer},
    {"HORDIADES", FieldKind::String, 5}, {"HORDIAHAS", FieldKind::String, 5}, {"CODAULA", FieldKind::String, 4}};
inline const std::vector<FieldDef> kHorprofFields = {
    {"CODCEN", FieldKind::String, 10}, {"DIASEM", FieldKind::Integer},    {"NUMHORA", FieldKind::Integer},
    {"HORAD", FieldKind::String, 5},   {"HORAH", FieldKind::String, 5},   {"OCUPA", FieldKind::String, 4},
    {"DNI", FieldKind::Integer},       {"OBSERVA", FieldKind::String, 20}};
// The generator's tables (PROFT and ASIGVALT as the export creates them).
inline const std::vector<FieldDef> kProftFields = {{"ABREV", FieldKind::String, 4},
                                                   {"NOMBRE", FieldKind::String, 40},
                                                   {"DEPART", FieldKind::String, 40},
                                                   {"DNI", FieldKind::Integer}};
inline const std::vector<FieldDef> kAsigvaltFields = {
    {"COD", FieldKind::String, 4},       {"CODLARGO", FieldKind::String, 8}, {"NOMBRE", FieldKind::String, 40},
    {"CODVALEN", FieldKind::String, 10}, {"NHORAS", FieldKind::Float},       {"NIVEL", FieldKind::String, 5},
    {"CURSO", FieldKind::String, 3}};
inline const std::vector<FieldDef> kSolucFields = {{"DIA", FieldKind::Numeric, 1},  {"HORA", FieldKind::Numeric, 3},
                                                   {"AULA", FieldKind::String, 4},  {"PROF", FieldKind::String, 4},
                                                   {"NIVEL", FieldKind::String, 5}, {"CURSO", FieldKind::String, 3},
                                                   {"ASIG", FieldKind::String, 4},  {"GRUPO", FieldKind::String, 2}};
inline const std::vector<FieldDef> kLhortipoFields = {{"CODCEN", FieldKind::String, 10},
                                                      {"NUMHORA", FieldKind::Integer},
                                                      {"DESDE", FieldKind::String, 8},
                                                      {"HASTA", FieldKind::String, 8}};

class ImportFixture : public th::test::SchoolFixture {
 protected:
  ImportFixture() {
    run.setSchoolFolder(kSchool);
    run.setCentre(kCentre);
  }

  static std::string school(const std::string& name) { return std::string(kSchool) + "\\" + name + ".dbf"; }

  // Old timetables in the school folder, six periods for the centre, and
  // the generator's tables with the record of the export they come from.
  void makeSchool(const std::vector<Row>& proft, const std::vector<Row>& asigvalt, const std::vector<Row>& soluc) {
    fs.createDirectories(kSchool);
    th::test::makeTable(fs, school("horgrup"), kHorgrupFields,
                        {{"46000001", "1ESOA", "1ESO001", "99", "1", "1", "08:00", "08:55", "A1"},
                         {"46000001", "2ESOB", "2ESO001", "98", "2", "2", "09:00", "09:55", "A2"}});
    th::test::makeTable(fs, school("horprof"), kHorprofFields,
                        {{"46000001", "1", "1", "08:00", "08:55", "A1", "99", "vieja"}});
    std::vector<Row> periods;
    for (int h = 1; h <= 6; ++h)
      periods.push_back({kCentre, std::to_string(h), fmt::format("{:02}:00", 7 + h), fmt::format("{:02}:55", 7 + h)});
    periods.push_back({"46000002", "1", "11:11", "11:11"});
    th::test::makeTable(fs, working("lhortipo"), kLhortipoFields, periods);
    makeProft(proft);
    th::test::makeTable(fs, exchange("ASIGVALT"), kAsigvaltFields, asigvalt,
                        {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}});
    data::writeExportOrigin(fs, data::kExportOriginPath, {kSchool, {kCentre, "46000002"}});
    makeSoluc(soluc);
  }
  void makeProft(const std::vector<Row>& rows) { th::test::makeTable(fs, exchange("PROFT"), kProftFields, rows); }
  void makeSoluc(const std::vector<Row>& rows) { th::test::makeTable(fs, exchange("SOLUC"), kSolucFields, rows); }

  Importador run{fs, tables, ui, state};
};

// The rows the import must write, found the way the table walks find them:
// PROFT walked from its first row for every SOLUC row, ASIGVALT walked in
// CODVALEN order and read where the walk stopped (the last row when nothing
// matched). Text fields cut to their width, untouched fields empty.
struct Timetables {
  std::vector<Record> horprof, horgrup;
};

// A table's fields as the comparison needs them: name and, for text
// fields, the width a value is cut to (0 for the others).
using Layout = std::vector<std::pair<std::string, int>>;

inline Layout layoutOf(files::FileSystem& fs, const std::string& path) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  Layout layout;
  for (table::Field& f : t.Fields()) layout.emplace_back(f.name(), f.type() == 'C' ? f.size() : 0);
  return layout;
}

inline Record blankRecord(const Layout& layout) {
  Record r;
  for (const auto& [name, width] : layout) r[name] = "";
  return r;
}

inline void put(Record& r, const Layout& layout, const std::string& name, const std::string& value) {
  for (const auto& [field, width] : layout)
    if (field == name) r[name] = width > 0 ? value.substr(0, std::size_t(width)) : value;
}

// The layouts are those of the tables written (the school's, kept by the run).
inline Timetables describedWalk(files::FileSystem& fs, const std::string& centre, const Importador& slots,
                                const Layout& horprofFields, const Layout& horgrupFields) {
  auto open = [&](table::Table& t, const char* path, const char* tag) {
    t.setTableName(path);
    t.setReadOnly(true);
    t.setIndexName(tag);
    t.Open();
  };
  table::Table soluc(fs), proft(fs), asigvalt(fs);
  open(soluc, kSolucPath, "");
  open(proft, kProftPath, "");
  open(asigvalt, kAsigvaltPath, "CODVALEN");
  auto text = [](table::Table& t, const char* field) { return t.FieldByName(field).AsString(); };
  Timetables out;
  for (soluc.First(); !soluc.Eof(); soluc.Next()) {
    const int dia = soluc.FieldByName("DIA").AsInteger();
    if (dia == 0) continue;
    const int hora = soluc.FieldByName("HORA").AsInteger();
    const bool slot = hora >= 1 && hora <= 20;
    int dni = 0;
    for (proft.First(); !proft.Eof(); proft.Next()) {
      if (text(proft, "ABREV") == text(soluc, "PROF")) {
        dni = proft.FieldByName("DNI").AsInteger();
        break;
      }
    }
    for (asigvalt.First(); !asigvalt.Eof(); asigvalt.Next()) {
      if (text(asigvalt, "NIVEL") == text(soluc, "NIVEL") && text(asigvalt, "CURSO") == text(soluc, "CURSO") &&
          text(asigvalt, "COD") == text(soluc, "ASIG"))
        break;
    }
    const std::string codvalen = text(asigvalt, "CODVALEN");

    Record p = blankRecord(horprofFields);
    put(p, horprofFields, "DIASEM", std::to_string(dia));
    put(p, horprofFields, "NUMHORA", std::to_string(hora));
    put(p, horprofFields, "HORAD", slot ? slots.HoraInicio[std::size_t(hora)] : "");
    put(p, horprofFields, "HORAH", slot ? slots.HoraFin[std::size_t(hora)] : "");
    put(p, horprofFields, "OCUPA", text(soluc, "AULA"));
    put(p, horprofFields, "CODCEN", centre);
    put(p, horprofFields, "DNI", std::to_string(dni));
    out.horprof.push_back(p);

    Record g = blankRecord(horgrupFields);
    put(g, horgrupFields, "DIASEM", std::to_string(dia));
    put(g, horgrupFields, "NUMHORA", std::to_string(hora));
    put(g, horgrupFields, "HORDIADES", slot ? slots.HoraInicio[std::size_t(hora)] : "");
    put(g, horgrupFields, "HORDIAHAS", slot ? slots.HoraFin[std::size_t(hora)] : "");
    put(g, horgrupFields, "CODCEN", centre);
    put(g, horgrupFields, "DNI", std::to_string(dni));
    put(g, horgrupFields, "CODGRUP", codvalen.substr(0, 4) + text(soluc, "GRUPO"));
    put(g, horgrupFields, "CODASIG", codvalen);
    out.horgrup.push_back(g);
  }
  return out;
}

}  // namespace th::importing::test
