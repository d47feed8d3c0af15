// The teacher step: PROFT, the generator's list of teachers, with an
// abbreviation per teacher that the generator uses as the teacher's name.
#include "export/proft.h"

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "export/codes.h"
#include "export/export_run.h"
#include "platform/table/lazy_field.h"
#include "platform/table/table.h"

namespace th::exporting {
namespace {

using table::Field;
using table::FieldDef;
using table::FieldKind;
using table::Table;

constexpr std::size_t kAbbreviationSize = 4;
constexpr std::string_view kSuffixCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Candidates for a later duplicate come in blocks: the value cut to 3
// characters plus one suffix character, cut to 2 plus two, to 1 plus three,
// then four suffix characters. Writes the n-th candidate (from 0) of the
// block that adds `added` characters to `prefix`, the last one varying
// fastest.
void candidate(std::string_view prefix, std::size_t added, std::size_t n, std::string& out) {
  const std::size_t base = kSuffixCharacters.size();
  out.assign(prefix);
  out.append(added, kSuffixCharacters[0]);
  for (std::size_t k = prefix.size() + added; k-- > prefix.size(); n /= base) out[k] = kSuffixCharacters[n % base];
}

using table::LazyField;

void createProft(Table& t) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName("PROFT.DBF");
  t.FieldDefs = {
      FieldDef{"ABREV", FieldKind::String, 4},
      FieldDef{"NOMBRE", FieldKind::String, 40},
      FieldDef{"DEPART", FieldKind::String, 40},
      FieldDef{"DNI", FieldKind::Integer, 0},
  };
  t.IndexDefs.clear();
  t.CreateTable();
}

// The teachers exported: a teacher who left (a leaving date), with a name
// and an identity number is left out; a teacher who left but lacks either is
// kept so that the user can still see and complete them. Each kept row's
// fields are read in the order the row is written, so that a damaged table
// fails on the same field of the same row whether or not a row is written.
class TeacherRows {
 public:
  explicit TeacherRows(Table& profesor)
      : profesor_(profesor),
        fbaja_(profesor, "FBaja"),
        apenomprof_(profesor, "Apenomprof"),
        departa_(profesor, "Departa"),
        dni_(profesor, "Dni") {}

  // Calls row(name, depart, dni) for every teacher kept, in stored order.
  template <class Row>
  void forEach(Row&& row) {
    for (profesor_.First(); !profesor_.Eof(); profesor_.Next()) {
      if (fbaja_().AsDateTime() != 0 && !trimControl(apenomprof_().AsStringView(nameBuffer_)).empty() &&
          dni_().AsInteger() != 0)
        continue;
      const std::string_view name = apenomprof_().AsStringView(nameBuffer_);
      const std::string abbreviation = teacherAbbreviation(name);
      const std::string_view depart = departa_().AsStringView(departBuffer_);
      row(abbreviation, name, depart, dni_().AsInteger());
    }
  }

 private:
  Table& profesor_;
  LazyField fbaja_, apenomprof_, departa_, dni_;
  std::string nameBuffer_, departBuffer_;
};

}  // namespace

std::string InicialesPalabras(std::string_view text, std::string_view separator) {
  std::string result;
  if (separator.size() != 1) return result;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == separator[0] && i + 1 < text.size()) result += text[i + 1];
  return result;
}

std::string teacherAbbreviation(std::string_view name) {
  std::string result(name.substr(0, 1));
  result += InicialesPalabras(name, " ");
  if (result.size() > 3) result.resize(3);
  return result;
}

std::vector<std::string> numberEqualAbbreviations(std::vector<std::string> values) {
  std::unordered_map<std::string, std::set<std::size_t>> rowsOf;
  for (std::size_t i = 0; i < values.size(); ++i) rowsOf[values[i]].insert(i);
  std::vector<std::size_t> renumbered;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A full-width value followed by any suffix is cut back to itself.
    if (values[i].size() >= kAbbreviationSize) continue;
    const std::string value = values[i];
    std::set<std::size_t>& rows = rowsOf[value];
    if (rows.size() < 2) continue;
    renumbered.assign(rows.begin(), rows.end());
    rows = {i};
    std::size_t counter = 2;
    for (std::size_t j : renumbered) {
      if (j == i) continue;
      values[j] = storedForm(value + std::to_string(counter++), kAbbreviationSize);
      rowsOf[values[j]].insert(j);
    }
  }
  return values;
}

void separateRemainingDuplicates(std::vector<std::string>& values) {
  std::unordered_set<std::string> inUse(values.begin(), values.end());
  std::unordered_set<std::string> seen;
  // Where the search in each block goes on. Values only ever come into use,
  // so a candidate found taken stays taken; blocks are shared by every value
  // with the same prefix, so each block is searched through once in all.
  std::unordered_map<std::string, std::size_t> nextInBlock;
  std::string key, c;
  for (std::string& value : values) {
    if (seen.insert(value).second) continue;
    bool found = false;
    std::size_t blockSize = kSuffixCharacters.size();
    for (std::size_t added = 1; added <= kAbbreviationSize && !found; ++added, blockSize *= kSuffixCharacters.size()) {
      const std::string_view prefix = std::string_view(value).substr(0, kAbbreviationSize - added);
      key.assign(1, char('0' + added)).append(prefix);
      std::size_t& n = nextInBlock[key];
      for (; n < blockSize && !found; ++n) {
        candidate(prefix, added, n, c);
        found = !inUse.contains(c);
      }
    }
    if (!found) continue;  // every text of 4 characters in use: cannot happen in a school
    inUse.insert(c);
    seen.insert(c);
    value = c;
  }
}

void Exportador::ExportarProfesores() {
  deleteOldTable("PROFT");
  Table proft(fs_);
  createProft(proft);
  proft.Open();
  Table& profesor = tables_.wwTableProfesor;
  profesor.Open();
  TeacherRows teachers(profesor);

  // The numbering is worked out on the abbreviations as stored, read in a
  // first walk; PROFT ends as numbering the rows against each other in the
  // table would leave it, then with what that leaves equal separated. Each
  // row is then written once, with the abbreviation it ends with.
  std::vector<std::string> stored;
  teachers.forEach([&](const std::string& abbreviation, std::string_view, std::string_view, std::int32_t) {
    stored.emplace_back(storedForm(abbreviation, kAbbreviationSize));
  });
  std::vector<std::string> distinct = numberEqualAbbreviations(stored);
  separateRemainingDuplicates(distinct);

  LazyField abrev(proft, "ABREV"), nombre(proft, "NOMBRE"), depart(proft, "DEPART"), outDni(proft, "DNI");
  std::size_t row = 0;
  teachers.forEach(
      [&](const std::string& abbreviation, std::string_view name, std::string_view departa, std::int32_t dni) {
        proft.Append();
        abrev().SetAsString(distinct[row] == stored[row] ? std::string_view(abbreviation) : distinct[row]);
        nombre().SetAsString(name);
        depart().SetAsString(departa);
        outDni().SetAsInteger(dni);
        proft.Post();
        ++row;
      });
  proft.Close();
  profesor.Close();
}

}  // namespace th::exporting
