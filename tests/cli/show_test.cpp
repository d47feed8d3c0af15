// `transhorvex show` as a user runs it: JSON lines on stdout, warnings and
// errors on stderr, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct ShowRun {
  int status;
  std::vector<nlohmann::json> lines;
  std::string err;
};

ShowRun show(const std::string& args) {
  const std::string errFile = ::testing::TempDir() + "show-stderr.txt";
  std::string command = std::string(TH_CLI_PATH) + " show " + args + " 2>" + errFile;
  ShowRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  run.status = WEXITSTATUS(::pclose(pipe));
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

std::string sample(const char* name) { return std::string("'") + TH_SAMPLES_DIR + "/" + name + "'"; }

TEST(Show, SchemaThenRowsWithTypedValues) {
  ShowRun r = show(sample("DB4IDX.DBF"));
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 301u);
  const auto& schema = r.lines[0];
  EXPECT_EQ(schema["table"], "DB4IDX.DBF");
  EXPECT_EQ(schema["version"], "0x03");
  EXPECT_EQ(schema["records"], 300);
  EXPECT_EQ(schema["fields"][4], nlohmann::json({{"name", "NHORAS"}, {"type", "N"}, {"size", 18}, {"decimals", 8}}));
  EXPECT_EQ(schema["indexes"][1], nlohmann::json({{"tag", "CODVALEN"}, {"key", "CODVALEN"}}));
  const auto& row1 = r.lines[1];
  EXPECT_EQ(row1["_recno"], 1);
  EXPECT_EQ(row1["COD"], "HL1");
  EXPECT_EQ(row1["NHORAS"], 0.5);
  EXPECT_EQ(row1["QTY"], 100);
  EXPECT_EQ(row1["FECHA"], "2002-02-02");
  EXPECT_EQ(row1["OK"], true);
  EXPECT_TRUE(r.lines[3]["OK"].is_null());
  EXPECT_TRUE(r.lines[11]["QTY"].is_null());
}

TEST(Show, IndexOrderAndMemoLeftOut) {
  ShowRun r = show(sample("DB4IDX.DBF") + " --index qty");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[1]["_recno"], 266);
  EXPECT_EQ(r.lines[1]["QTY"], -199);
  ShowRun fox = show(sample("FOX25.DBF"));
  ASSERT_EQ(fox.status, 0) << fox.err;
  EXPECT_EQ(fox.lines[3]["NAME"], "C\u00e9sar");  // code page 1252 shown as UTF-8
  EXPECT_FALSE(fox.lines[1].contains("NOTES"));
}

TEST(Show, DeletedRowsHiddenAndDamageReported) {
  ShowRun r = show(sample("DB3BAD.DBF"));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[1]["_recno"], 1);
  EXPECT_EQ(r.lines[2]["_recno"], 3);
  EXPECT_NE(r.err.find("la cabecera dice 5 registros"), std::string::npos) << r.err;
}

TEST(Show, ErrorsAndUsage) {
  ShowRun missing = show(::testing::TempDir() + "no-such-table.dbf");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No se encuentra el archivo"), std::string::npos) << missing.err;
  ShowRun damaged = show(std::string("'") + TH_REALWORLD_DIR + "/dmg_header_shifted.dbf'");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Tabla da\u00f1ada"), std::string::npos) << damaged.err;
  EXPECT_TRUE(damaged.lines.empty());
  ShowRun noTag = show(sample("DB4IDX.DBF") + " --index NOPE");
  EXPECT_EQ(noTag.status, 1);
  ShowRun usage = show("");
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
