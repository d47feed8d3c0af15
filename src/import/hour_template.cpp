// The hour template of the import run: the generator names class periods
// only by number (1 to 20), MIRSAL's timetable rows carry their start and end
// times. The centre's period template comes from lhortipo, goes through
// PLANTILLA so that the user can correct it in a grid, and is read back from
// there: what PLANTILLA holds after the review is what the run writes. The
// template is collected first, before the solution check, which holds the
// solution's periods against it; PLANTILLA is built only for the review.
#include "import/hour_text.h"
#include "import/import_run.h"

namespace th::importing {
namespace {

constexpr int kPeriods = 20;
constexpr const char* kTemplateFolder = "C:\\HXTEMP\\Valencia";
constexpr const char* kTemplateData = "C:\\HXTEMP\\Valencia\\PLANTILLA.DBF";
constexpr const char* kTemplateIndex = "C:\\HXTEMP\\Valencia\\PLANTILLA.MDX";

void clearSlots(std::array<std::string, 21>& from, std::array<std::string, 21>& to) {
  from.fill({});
  to.fill({});
}

}  // namespace

void Importador::collectHourTemplate() {
  // Collect: the rows of the chosen centre, exactly as the centre list shows
  // its code; a later row sets a time again, an empty value never clears one.
  clearSlots(HoraInicio, HoraFin);
  table::Table& lhortipo = tables_.wwTableLhortipo;
  lhortipo.Open();
  for (lhortipo.First(); !lhortipo.Eof(); lhortipo.Next()) {
    if (lhortipo.FieldByName("CODCEN").AsString() != centre_) continue;
    const std::int32_t n = lhortipo.FieldByName("Numhora").AsInteger();
    if (n < 1 || n > kPeriods) continue;
    const std::string desde = lhortipo.FieldByName("Desde").AsString();
    if (!desde.empty()) HoraInicio[std::size_t(n)] = desde;
    const std::string hasta = lhortipo.FieldByName("Hasta").AsString();
    if (!hasta.empty()) HoraFin[std::size_t(n)] = hasta;
  }
  // lhortipo stays open; the next refresh of the working copy closes it.
  if (hourAnswers_) hourAnswers_(HoraInicio, HoraFin);
  templateReady_ = true;
}

void Importador::RevisarPlantillaHoraria() {
  if (!templateReady_) collectHourTemplate();
  templateReady_ = false;

  // Build: PLANTILLA anew, one row per period. Failed deletes are not
  // reported: creating the table then fails with the reason.
  if (fs_.fileExists(kTemplateData)) fs_.remove(kTemplateData);
  if (fs_.fileExists(kTemplateIndex)) fs_.remove(kTemplateIndex);
  {
    table::Table plantilla(fs_);
    plantilla.setDatabaseName(kTemplateFolder);
    plantilla.setTableName("PLANTILLA.DBF");
    plantilla.FieldDefs = {{"HORA", table::FieldKind::Integer},
                           {"HORAINI", table::FieldKind::String, 5},
                           {"HORAFIN", table::FieldKind::String, 5}};
    plantilla.IndexDefs = {{"HORA", "HORA"}};
    plantilla.CreateTable();
    plantilla.Open();
    for (int i = 1; i <= kPeriods; ++i) {
      plantilla.Append();
      plantilla.FieldByName("HORA").SetAsInteger(i);
      plantilla.FieldByName("HORAINI").SetAsString(HoraInicio[std::size_t(i)]);
      plantilla.FieldByName("HORAFIN").SetAsString(HoraFin[std::size_t(i)]);
      plantilla.Post();
    }
    plantilla.Close();
  }

  // Review: the dialog's own table on PLANTILLA, shared, natural order.
  {
    table::Table review(fs_, "wwTablePlantilla");
    review.setDatabaseName(kTemplateFolder);
    review.setTableName("plantilla");
    review.Open();
    ui_.reviewHours(review);
    review.Close();
  }
  ui_.busy(true);

  // Read back, in HORA order; a time the user cleared becomes an empty slot.
  clearSlots(HoraInicio, HoraFin);
  table::Table plantilla(fs_);
  plantilla.setTableName("C:\\HXTEMP\\Valencia\\Plantilla.DBF");
  plantilla.setIndexName("HORA");
  plantilla.Open();
  for (plantilla.First(); !plantilla.Eof(); plantilla.Next()) {
    const std::int32_t h = plantilla.FieldByName("HORA").AsInteger();
    if (h < 1 || h > kPeriods) continue;
    HoraInicio[std::size_t(h)] = plantilla.FieldByName("HORAINI").AsString();
    HoraFin[std::size_t(h)] = plantilla.FieldByName("HORAFIN").AsString();
  }
  plantilla.Close();
  // Not refused (a template may be odd on purpose), but never written unseen.
  const std::string warning = startAfterEndWarning(HoraInicio, HoraFin);
  if (!warning.empty()) ui_.notice(warning);
}

}  // namespace th::importing
