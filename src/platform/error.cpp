/*
 * Builds an Error's shown text: what(), then its detail line.
 */
#include "platform/error.h"

namespace th {

std::string describe(const Error& e) {
  if (e.detail().empty()) return e.what();
  return std::string(e.what()) + "\n" + e.detail();
}

}  // namespace th
