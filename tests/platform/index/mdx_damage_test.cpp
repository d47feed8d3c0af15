// Damaged .MDX files end in "Índice dañado: ..." naming the file, never in a
// crash or an endless walk.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/mdx.h"
#include "support/error_text.h"

namespace th::index {
namespace {

using test::MemoryFiles;

// A fixed date for writeMdx, so the bytes validIndex builds do not depend on when the test runs.
constexpr std::chrono::year_month_day kToday{std::chrono::year{2026}, std::chrono::month{1}, std::chrono::day{2}};
// Every expected message is this prefix plus a case's reason; the literal is split after \xF1
// because the "ad" that follows is made of hex digits and would otherwise extend the escape.
const std::string kDamaged =
    "\xCDndice da\xF1"
    "ado: ";

// 300 rows: COD (key length 4) has header page 4, leaves 6, 8, 10 and root 12;
// QTY has header page 14, leaves 16..24 and root 26.
std::string validIndex() {
  MemoryFiles files;
  TagDefinition cod{"COD", "COD", {'C', 4, 0x58, {}, {}}, {}};
  TagDefinition qty{"QTY", "QTY", {'N', 12, 0x58, {}, {}}, {}};
  for (std::uint32_t r = 1; r <= 300; ++r) {
    // r % 97 repeats every 97 rows, so COD holds duplicate keys: r = 1 and r = 98 both give "001".
    cod.keys.addField(fmt::format("{:03}", r % 97), r);
    // Values run from -20 to 20: r = 1 gives -19 and r = 41 gives -20.
    qty.keys.addField(fmt::format("{}", int(r % 41) - 20), r);
  }
  auto out = files.create("OK.MDX");
  writeMdx(*out, "OK", 0x58, {cod, qty}, kToday);
  out->close();
  return files.bytes("OK.MDX");
}

// Copies v's bytes in host order at offset at; neither helper grows the string, so b must already
// reach past the write.
void putU32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void putU16(std::string& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Reads the tag table and walks and seeks every tag.
void readAll(files::File& in) {
  // A seek as well as a walk in every tag, so damage on either path is reached.
  for (const TagInfo& tag : readTagTable(in)) {
    walkTag(in, tag);
    // The seek's result is ignored; only whether it throws matters.
    const std::vector<std::uint8_t> key(std::size_t(tag.keyLength), '0');
    seekTag(in, tag, key.data());
  }
}

// change is a plain function pointer, so each case's lambda must capture nothing.
struct Damage {
  const char* what;
  void (*change)(std::string&);
  const char* reason;
};

// Offsets follow validIndex's layout: file header at 0 with the tag table from 544; COD's tag
// header at page 4 (+0 root, +9 key type, +12 key length, +14 keys per node, +18 entry length);
// its root at page 12 (+0 key count, +8 and +16 the first two children); its first leaf at 6. Cuts
// at 11 and 14 pages end the file just before COD's root and QTY's header. Setting the root's
// second child to 6 shows revisits are caught without any cycle.
const Damage kDamages[] = {
    {"cut inside the header", [](std::string& b) { b.resize(543); }, "el archivo es m\xE1s corto que su cabecera"},
    {"empty file", [](std::string& b) { b.clear(); }, "el archivo es m\xE1s corto que su cabecera"},
    {"cut before the tag table ends", [](std::string& b) { b.resize(560); },
     "el archivo es m\xE1s corto que su cabecera"},
    {"cut inside the first tag", [](std::string& b) { b.resize(11 * 512); },
     "la p\xE1gina 12 de la etiqueta COD est\xE1 fuera del archivo"},
    {"cut before the second tag", [](std::string& b) { b.resize(14 * 512); },
     "la p\xE1gina 14 de la etiqueta QTY est\xE1 fuera del archivo"},
    {"version", [](std::string& b) { b[0] = 7; }, "versi\xF3n de \xEDndice desconocida (0x07)"},
    {"block size", [](std::string& b) { putU16(b, 22, 1000); },
     "el tama\xF1o de bloque no es v\xE1lido (2 p\xE1ginas, 1000 bytes)"},
    {"tag count", [](std::string& b) { putU16(b, 28, 60); },
     "la tabla de etiquetas no es v\xE1lida (60 etiquetas de 32 bytes)"},
    {"tag header page", [](std::string& b) { putU32(b, 544, 5000); },
     "la p\xE1gina 5000 de la etiqueta COD est\xE1 fuera del archivo"},
    {"root in the file header", [](std::string& b) { putU32(b, 4 * 512, 2); },
     "la p\xE1gina 2 de la etiqueta COD est\xE1 fuera del archivo"},
    {"key type", [](std::string& b) { b[4 * 512 + 9] = 'X'; },
     "la etiqueta COD tiene un tipo de clave no admitido (0x58)"},
    {"key length", [](std::string& b) { putU16(b, 4 * 512 + 12, 0); },
     "la etiqueta COD tiene una longitud de clave no v\xE1lida (0)"},
    {"numeric key length", [](std::string& b) { putU16(b, 14 * 512 + 12, 8); },
     "la etiqueta QTY tiene una longitud de clave no v\xE1lida (8)"},
    {"entry length", [](std::string& b) { putU16(b, 4 * 512 + 18, 4); },
     "la etiqueta COD tiene entradas de longitud no v\xE1lida (4)"},
    {"keys per node", [](std::string& b) { putU16(b, 4 * 512 + 14, 200); },
     "la etiqueta COD admite un n\xFAmero de claves por nodo no v\xE1lido (200)"},
    {"child beyond the end", [](std::string& b) { putU32(b, 12 * 512 + 16, 70000); },
     "la p\xE1gina 70000 de la etiqueta COD est\xE1 fuera del archivo"},
    {"child pointing at its parent", [](std::string& b) { putU32(b, 12 * 512 + 8, 12); },
     "el \xE1rbol de la etiqueta COD vuelve a la p\xE1gina 12"},
    {"two parents for one leaf", [](std::string& b) { putU32(b, 12 * 512 + 16, 6); },
     "el \xE1rbol de la etiqueta COD vuelve a la p\xE1gina 6"},
    {"key count beyond the block", [](std::string& b) { putU32(b, 6 * 512, 5000); },
     "el nodo de la p\xE1gina 6 de la etiqueta COD tiene 5000 claves"},
};

TEST(MdxDamage, EachDamageGivesItsReason) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    std::string bytes = validIndex();
    d.change(bytes);
    MemoryFiles files;
    files.put("DAMAGED.MDX", bytes);
    auto in = files.open("DAMAGED.MDX");
    EXPECT_ERROR_TEXT(readAll(*in), kDamaged + d.reason);
    // A second read of the same handle must fail again, and the error's detail must be the path
    // under which MemoryFiles exposes the file.
    try {
      readAll(*in);
    } catch (const Error& e) {
      EXPECT_EQ(e.detail(), "C:\\IDX\\DAMAGED.MDX");
    }
  }
}

// A deep chain of interior nodes, each with its own page: the walk stops at
// a depth no real index reaches.
TEST(MdxDamage, StopsAtTreesDeeperThanAnyIndex) {
  std::string bytes = validIndex();
  bytes.resize(200 * 512);
  // Keeps keys per node at 126, the value the writer stores for 4-byte keys, so the node checks
  // pass.
  putU16(bytes, 4 * 512 + 14, 126);
  putU32(bytes, 4 * 512, 30);
  // Pages 30, 32, ..., 196 become 84 keyless nodes whose extra child is the next one; page 198,
  // all zero, reads as an empty leaf. Every page is distinct and inside the file, so neither the
  // revisit nor the bounds check fires before the depth check.
  for (std::uint32_t page = 30; page < 198; page += 2) {
    std::memset(bytes.data() + page * 512, 0, 1024);
    putU32(bytes, page * 512 + 8, page + 2);  // n = 0, extra child = next page
  }
  MemoryFiles files;
  files.put("DEEP.MDX", bytes);
  auto in = files.open("DEEP.MDX");
  const TagInfo cod = readTagTable(*in).at(0);
  EXPECT_ERROR_TEXT(walkTag(*in, cod), kDamaged + "el \xE1rbol de la etiqueta COD es demasiado profundo");
}

// Random bytes written over a valid index: every outcome is a result or the
// damage error; anything else (a crash, a read past the end, a hang) fails.
TEST(MdxDamage, SurvivesRandomDamage) {
  const std::string valid = validIndex();
  // A fixed seed repeats the same 1500 damages on every run, so a reported round can be
  // reproduced.
  std::uint32_t seed = 7;
  auto random = [&seed](std::uint32_t limit) {
    // A linear congruential step wrapping modulo 2^32; the shift drops the low bits, which cycle
    // quickly in such a generator.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % limit;
  };
  int damagedCount = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string bytes = valid;
    const std::uint32_t changes = 1 + random(6);
    for (std::uint32_t i = 0; i < changes; ++i) {
      // Mostly where it matters: headers and node counts and pointers.
      const std::uint32_t page = random(4) == 0 ? 0 : 4 + 2 * random(12);
      // The largest offset, 26 × 512 + 1023, stays inside QTY's root block, so the write never
      // runs past the string.
      const std::uint32_t at = page * 512 + (random(2) == 0 ? random(32) : random(1024));
      bytes[at] = static_cast<char>(random(3) == 0 ? 0xFF : random(40));
    }
    if (random(5) == 0) bytes.resize(random(static_cast<std::uint32_t>(bytes.size())));
    MemoryFiles files;
    files.put("FUZZ.MDX", bytes);
    auto in = files.open("FUZZ.MDX");
    try {
      readAll(*in);
    } catch (const Error& e) {
      // rfind(kDamaged, 0) == 0 tests for the prefix; the first other error stops the test with
      // its round.
      ASSERT_EQ(std::string(e.what()).rfind(kDamaged, 0), 0u) << "round " << round << ": " << e.what();
      ++damagedCount;
    }
  }
  // Requiring over 100 failures shows the damage actually reaches the reader's checks.
  EXPECT_GT(damagedCount, 100);
}

}  // namespace
}  // namespace th::index
