// The filter runs for every row of a walk: evaluating it must not allocate.
// This program's operator new counts the allocations made while counting is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "filter_fixtures.h"
#include "platform/table/filter.h"

namespace {
bool counting = false;
int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace th::table {
namespace {

using testing::studentRow;

TEST(FilterAllocation, MatchingAllocatesNothing) {
  // Names longer than a short-string buffer, so that a copy would show.
  const testing::Row rows[] = {studentRow("AB", "7",
                                          "Ana Mar\xED"
                                          "a Garc\xED"
                                          "a L\xF3pez"),
                               studentRow("AC", "", "Luis Fern\xE1ndez Ortega"),
                               studentRow("AB                  ", "4.5", "Patrick O'Neil Smith")};
  const Filter filter = rows[0].parse(
      "Codigo= 'AB        ' AND (Nota >= 5 OR '6' > Nota) AND NOT Nombre = \"Luis Fern\xE1ndez Ortega\" OR "
      "Nombre > 'Zacar\xED"
      "as Mart\xEDnez Sanz'");
  int matched = 0;
  counting = true;
  for (int pass = 0; pass < 100; ++pass)
    for (const auto& row : rows) matched += filter.matches(row);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(matched, 200);
}

}  // namespace
}  // namespace th::table
