#include "cli/spanish_parser.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <regex>

namespace th::cli {
namespace {

// CLI11's own texts carry the names and values we need; each known form is
// rewritten, anything else keeps its names under a general Spanish line.
struct Rewrite {
  const char* pattern;
  const char* spanish;  // fmt pattern over the captured groups
};

const Rewrite kRewrites[] = {
    {R"(^(.+) is required$)", "falta {}"},
    {R"(^The following arguments? (?:was|were) not expected: (.+)$)", "argumento no esperado: {}"},
    {R"(^(.+): (\d+) required (\S+) missing$)", "{}: falta su valor"},
    {R"(^Expected exactly (\d+) arguments? to (.+), got (\d+)$)", "{1}: se esperan {0} valores y se han dado {2}"},
    {R"(^Expected at least (\d+) arguments? to (.+), got (\d+)$)",
     "{1}: se esperan al menos {0} valores y se han dado {2}"},
    {R"(^(.+): At least (\d+) required but received (\d+)$)", "{}: se esperan al menos {} valores y se han dado {}"},
    {R"(^(.+): At Most (\d+) required but received (\d+)$)", "{}: se esperan como mucho {} valores y se han dado {}"},
    {R"(^Could not convert: (.+)$)", "valor no v\u00e1lido: {}"},
    {R"(^The value (.+) is not an allowed value for (.+)$)", "{1}: el valor {0} no est\u00e1 permitido"},
    {R"(^(.+): too many inputs for a flag$)", "{}: esta opci\u00f3n no lleva valor"},
    {R"(^(.+) requires (.+)$)", "{} necesita {}"},
    {R"(^(.+) excludes (.+)$)", "{} no puede ir con {}"},
};

std::string rewrite(const std::string& english) {
  for (const Rewrite& r : kRewrites) {
    std::smatch m;
    if (!std::regex_match(english, m, std::regex(r.pattern))) continue;
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    for (std::size_t i = 1; i < m.size(); ++i) args.push_back(m[i].str());
    return fmt::vformat(r.spanish, args);
  }
  return english;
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
    static const std::pair<std::regex, const char*> kTypes[] = {{std::regex(R"(\bTEXT\b)"), "TEXTO"},
                                                                {std::regex(R"(\bUINT\b)"), "ENTERO"},
                                                                {std::regex(R"(\bINT\b)"), "ENTERO"},
                                                                {std::regex(R"(\bFLOAT\b)"), "N\u00daMERO"},
                                                                {std::regex(R"(\bNONNEGATIVE\b)"), "NO NEGATIVO"},
                                                                {std::regex(R"(\bPOSITIVE\b)"), "POSITIVO"},
                                                                {std::regex(R"(\bNUMBER\b)"), "N\u00daMERO"}};
    std::string text = CLI::Formatter::make_option_opts(opt);
    for (const auto& [english, spanish] : kTypes) text = std::regex_replace(text, english, spanish);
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
