#include "cli/spanish_parser.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace th::cli {
namespace {

// CLI11's own texts carry the names and values we need; each known form is
// rewritten, anything else keeps its names under a general Spanish line.
// A form is literal text with holes: {any} (one or more of any character),
// {num} (digits) and {word} (no spaces). Matching walks the holes with the
// positions of the literal that follows, never one call per character: the
// text echoes the user's arguments, whatever their length.
struct Rewrite {
  const char* form;
  const char* spanish;  // fmt pattern over the holes' values
};

const Rewrite kRewrites[] = {
    {"{any} is required", "falta {}"},
    {"The following argument was not expected: {any}", "argumento no esperado: {}"},
    {"The following arguments were not expected: {any}", "argumento no esperado: {}"},
    {"{any}: {num} required {word} missing", "{}: falta su valor"},
    {"Expected exactly {num} argument to {any}, got {num}", "{1}: se esperan {0} valores y se han dado {2}"},
    {"Expected exactly {num} arguments to {any}, got {num}", "{1}: se esperan {0} valores y se han dado {2}"},
    {"Expected at least {num} argument to {any}, got {num}", "{1}: se esperan al menos {0} valores y se han dado {2}"},
    {"Expected at least {num} arguments to {any}, got {num}", "{1}: se esperan al menos {0} valores y se han dado {2}"},
    {"{any}: At least {num} required but received {num}", "{}: se esperan al menos {} valores y se han dado {}"},
    {"{any}: At Most {num} required but received {num}", "{}: se esperan como mucho {} valores y se han dado {}"},
    {"Could not convert: {any}", "valor no v\u00e1lido: {}"},
    {"The value {any} is not an allowed value for {any}", "{1}: el valor {0} no est\u00e1 permitido"},
    {"{any}: too many inputs for a flag", "{}: esta opci\u00f3n no lleva valor"},
    {"{any} requires {any}", "{} necesita {}"},
    {"{any} excludes {any}", "{} no puede ir con {}"},
};

enum class Hole { None, Any, Number, Word };

// One piece of a form: its literal text up to the next hole, then that hole.
struct Piece {
  std::string_view literal;
  Hole hole = Hole::None;
};

std::vector<Piece> piecesOf(std::string_view form) {
  static const std::pair<std::string_view, Hole> kHoles[] = {
      {"{any}", Hole::Any}, {"{num}", Hole::Number}, {"{word}", Hole::Word}};
  std::vector<Piece> pieces;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = form.find('{', from);
    if (at == std::string_view::npos) {
      pieces.push_back({form.substr(from), Hole::None});
      return pieces;
    }
    const auto* known = std::find_if(std::begin(kHoles), std::end(kHoles),
                                     [&](const auto& h) { return form.compare(at, h.first.size(), h.first) == 0; });
    if (known == std::end(kHoles)) {
      // Only the three holes are written in braces; the rest is text.
      pieces.push_back({form.substr(from), Hole::None});
      return pieces;
    }
    pieces.push_back({form.substr(from, at - from), known->second});
    from = at + known->first.size();
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Matches pieces[k..] against text[pos..] to its end, filling `values`. The
// depth is the number of pieces, a handful; an {any} hole tries the places
// where the next literal occurs, the last first (the longest value wins).
bool matchFrom(std::string_view text, std::size_t pos, const std::vector<Piece>& pieces, std::size_t k,
               std::vector<std::string_view>& values) {
  const Piece& piece = pieces[k];
  if (text.compare(pos, piece.literal.size(), piece.literal) != 0) return false;
  pos += piece.literal.size();
  if (piece.hole == Hole::None) return pos == text.size();
  std::size_t end = pos;
  switch (piece.hole) {
    case Hole::Number:
      while (end < text.size() && isDigit(text[end])) ++end;
      break;
    case Hole::Word:
      while (end < text.size() && !isSpace(text[end])) ++end;
      break;
    case Hole::Any: {
      // The literal after the hole; a form never has two holes in a row.
      const std::string_view next = pieces[k + 1].literal;
      const bool last = k + 2 == pieces.size() && pieces[k + 1].hole == Hole::None;
      if (last) {
        // Only the end of the text can end the value.
        if (text.size() - pos <= next.size() || text.substr(text.size() - next.size()) != next) return false;
        values.push_back(text.substr(pos, text.size() - next.size() - pos));
        return true;
      }
      for (std::size_t at = text.rfind(next); at != std::string_view::npos && at > pos;
           at = at == 0 ? std::string_view::npos : text.rfind(next, at - 1)) {
        values.push_back(text.substr(pos, at - pos));
        if (matchFrom(text, at, pieces, k + 1, values)) return true;
        values.resize(values.size() - 1);
      }
      return false;
    }
    case Hole::None: break;
  }
  if (end == pos) return false;
  values.push_back(text.substr(pos, end - pos));
  if (matchFrom(text, end, pieces, k + 1, values)) return true;
  values.resize(values.size() - 1);
  return false;
}

std::string rewrite(const std::string& english) {
  for (const Rewrite& r : kRewrites) {
    const std::vector<Piece> pieces = piecesOf(r.form);
    std::vector<std::string_view> values;
    if (!matchFrom(english, 0, pieces, 0, values)) continue;
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    for (const std::string_view value : values) args.push_back(echoed(value));
    return fmt::vformat(r.spanish, args);
  }
  return echoed(english, kEchoLimit * 2);
}

// Whole words of `text` equal to `word` replaced by `by`.
std::string replaceWord(std::string text, std::string_view word, std::string_view by) {
  const auto wordChar = [](char c) { return isDigit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    const std::size_t end = at + word.size();
    if ((at > 0 && wordChar(text[at - 1])) || (end < text.size() && wordChar(text[end]))) {
      at = end;
      continue;
    }
    text.replace(at, word.size(), by);
    at += by.size();
  }
  return text;
}

// The help in Spanish: the labels CLI11 looks up, and the title of the
// subcommand list, which it writes from each subcommand's group.
class SpanishFormatter : public CLI::Formatter {
 public:
  SpanishFormatter() {
    label("Usage", "Uso");
    label("OPTIONS", "OPCIONES");
    label("SUBCOMMAND", "ORDEN");
    label("SUBCOMMANDS", "ORDENES");
    label("Positionals", "Argumentos");
    label("REQUIRED", "OBLIGATORIA");
    label("TEXT", "TEXTO");
    label("INT", "ENTERO");
    label("UINT", "ENTERO");
    label("FLOAT", "N\u00daMERO");
    label("Env", "Variable");
    label("Needs", "Necesita");
    label("Excludes", "Excluye");
  }
  // Type names that come with a validator ("TEXT:{tabla,json}",
  // "UINT:NONNEGATIVE") do not go through the labels.
  std::string make_option_opts(const CLI::Option* opt) const override {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {{"TEXT", "TEXTO"},
                                                                           {"UINT", "ENTERO"},
                                                                           {"INT", "ENTERO"},
                                                                           {"FLOAT", "N\u00daMERO"},
                                                                           {"NONNEGATIVE", "NO NEGATIVO"},
                                                                           {"POSITIVE", "POSITIVO"},
                                                                           {"NUMBER", "N\u00daMERO"}};
    std::string text = CLI::Formatter::make_option_opts(opt);
    for (const auto& [english, spanish] : kTypes) text = replaceWord(std::move(text), english, spanish);
    return text;
  }
  // Options keep CLI11's group name, so that the help flag, which each
  // subcommand makes for itself, shares the group of the others.
  std::string make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const override {
    if (group == "Options") group = "Opciones";
    return CLI::Formatter::make_group(std::move(group), is_positional, std::move(opts));
  }
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
    std::string text = CLI::Formatter::make_subcommands(app, mode);
    const std::string english = "\nSubcommands:\n";
    if (const auto at = text.find(english); at != std::string::npos)
      text.replace(at, english.size(), "\n\u00d3rdenes:\n");
    return text;
  }
};

// "show, stage, export, import o help".
std::string commandList(const CLI::App& app) {
  std::string list;
  const auto commands = app.get_subcommands({});
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) list += i + 1 == commands.size() ? " o " : ", ";
    list += commands[i]->get_name();
  }
  return list;
}

}  // namespace

std::string echoed(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // Cut between characters, not inside one (UTF-8 continuation bytes are 10xxxxxx).
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return fmt::format("{}... ({} caracteres)", text.substr(0, cut), characters);
}

std::string parseErrorText(const CLI::Error& error, const CLI::App& app) {
  const std::string english = error.what();
  if (english == "A subcommand" || english == "A subcommand is required")
    return fmt::format("falta la orden ({})", commandList(app));
  // A validator's own text ("--dni: se espera ...") is already Spanish.
  std::string text = rewrite(english);
  // An unknown word where the order goes names it as an order.
  static const std::string unexpected = "argumento no esperado: ";
  if (text.rfind(unexpected, 0) == 0 && text[unexpected.size()] != '-')
    text = "orden o argumento desconocido: " + text.substr(unexpected.size());
  return text;
}

void speakSpanish(CLI::App& app) {
  app.formatter(std::make_shared<SpanishFormatter>());
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
    std::string command = kProgramName;
    for (const CLI::App* sub : failed->get_subcommands()) command += " " + sub->get_name();
    return fmt::format("{}: {}\nPara ver las opciones: {} --help\n", kProgramName, parseErrorText(e, *failed), command);
  });
}

}  // namespace th::cli
