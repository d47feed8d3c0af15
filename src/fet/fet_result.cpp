/*
 * Reads what FET produced using plain string searches rather than an XML parser. outcomeOf
 * classifies result.txt by fixed phrases. parseActivities walks each <Activity>...</Activity> span
 * and takes Id, Day, Hour and Room through child(), which resolves entities with unescaped().
 * refusalReason gathers the "Message: " blocks from FET's printed output. Any malformed activity
 * text throws th::Error built from kBadXmlFmt, naming the file and the problem.
 */
#include "fet/fet_result.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/error.h"

namespace th::fet {
namespace {

// Error texts in code page 1252: the first placeholder names the file, the second the fault.
constexpr const char* kBadXmlFmt = "{} no es una lista de actividades de FET ({})";
constexpr const char* kActivitiesFile = "el archivo de actividades";

// The text of XML character data with its entities resolved.
std::string unescaped(std::string_view text) {
  std::string out;
  // Characters other than '&' are copied; each "&name;" is replaced and i jumps to its ';'.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    // The entity ends at the first ';' after the '&'; without one the text is refused.
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos) throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, "entidad sin cerrar"));
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (!name.empty() && name[0] == '#') {
      unsigned code = 0;
      // "&#x41;" is read as hex and "&#65;" as decimal; both give 65, which is below 0x80 and
      // becomes one byte.
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      const std::string_view digits = name.substr(hex ? 2 : 1);
      const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // Empty digits, trailing characters or a code above 0x10FFFF are refused.
      if (ec != std::errc() || p != digits.data() + digits.size() || code > 0x10FFFF)
        throw Error(fmt::format(kBadXmlFmt, kActivitiesFile,
                                "referencia de car\xE1"
                                "cter no v\xE1lida"));
      // UTF-8 of the code point.
      if (code < 0x80) {
        out += char(code);
      } else if (code < 0x800) {
        // Two-byte form: 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
      } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
      }
    } else {
      throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, "entidad desconocida"));
    }
    // The loop's ++i then continues after the ';'.
    i = end;
  }
  return out;
}

// The text of the child element `name` inside `body`: "" for <name/> or a
// missing element (a missing Id is refused by the caller).
std::string child(std::string_view body, std::string_view name, bool& found) {
  found = false;
  const std::string open = fmt::format("<{}>", name), empty = fmt::format("<{}/>", name),
                    close = fmt::format("</{}>", name);
  // The self-closing form is looked for first, anywhere in body, and counts as found with empty
  // text.
  if (body.find(empty) != std::string_view::npos) {
    found = true;
    return {};
  }
  const std::size_t start = body.find(open);
  if (start == std::string_view::npos) return {};
  // The closing tag is searched only after the opening one; a missing close is refused rather than
  // ignored.
  const std::size_t end = body.find(close, start);
  if (end == std::string_view::npos)
    throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, fmt::format("<{}> sin cerrar", name)));
  found = true;
  return unescaped(body.substr(start + open.size(), end - start - open.size()));
}

}  // namespace

FetOutcome outcomeOf(const std::string& resultText) {
  // Phrases are tested in this order, so a text containing both the success and the time phrase
  // counts as Solved.
  if (resultText.find("Simulation successful") != std::string::npos) return FetOutcome::Solved;
  if (resultText.find("Time exceeded") != std::string::npos) return FetOutcome::TimeExceeded;
  if (resultText.find("Cannot precompute") != std::string::npos ||
      resultText.find("data is wrong") != std::string::npos)
    return FetOutcome::Impossible;
  return FetOutcome::Unknown;
}

std::vector<PlacedActivity> parseActivities(const std::string& xml) {
  if (xml.find("<Activities_Timetable") == std::string::npos)
    throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, "falta <Activities_Timetable>"));
  std::vector<PlacedActivity> out;
  const std::string_view text = xml;
  // Each search resumes at the previous closing tag, so activities are read in file order and none
  // twice.
  for (std::size_t at = text.find("<Activity>"); at != std::string_view::npos; at = text.find("<Activity>", at)) {
    const std::size_t end = text.find("</Activity>", at);
    if (end == std::string_view::npos) throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, "<Activity> sin cerrar"));
    // 10 is the length of "<Activity>", so body is the element's inner text.
    const std::string_view body = text.substr(at + 10, end - at - 10);
    bool found = false;
    PlacedActivity a;
    const std::string id = child(body, "Id", found);
    // The Id must be found, made of digits only, all consumed, and at least 1, matching FET ids
    // counted from 1.
    const auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), a.id);
    if (!found || ec != std::errc() || p != id.data() + id.size() || a.id < 1)
      throw Error(fmt::format(kBadXmlFmt, kActivitiesFile, fmt::format("Id no v\xE1lido: '{}'", id)));
    // A missing Day, Hour or Room gives empty text; found is not checked for them.
    a.day = child(body, "Day", found);
    a.hour = child(body, "Hour", found);
    a.room = child(body, "Room", found);
    out.push_back(std::move(a));
    at = end;
  }
  return out;
}

std::string refusalReason(const std::string& fetOutput) {
  std::string reason;
  const std::string_view text = fetOutput;
  for (std::size_t at = text.find("Message: "); at != std::string_view::npos; at = text.find("Message: ", at)) {
    // Skips the nine characters of "Message: ".
    at += 9;
    // A message runs until the line that names the dialog's first button.
    std::size_t end = text.find("\nButton 0 text:", at);
    if (end == std::string_view::npos) end = text.find("\n\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view message = text.substr(at, end - at);
    // Trailing newlines, carriage returns and spaces are trimmed so messages join cleanly.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
      message.remove_suffix(1);
    // FET's advice to edit the data in its window is left out.
    if (const std::size_t advice = message.find("\n\nPlease modify"); advice != std::string_view::npos)
      message = message.substr(0, advice);
    // Messages are joined one per line, in the order they were printed.
    if (!reason.empty()) reason += '\n';
    reason += message;
    // The next "Message: " is searched from where this one ended.
    at = end;
  }
  return reason;
}

}  // namespace th::fet
