// Small helpers shared by the index tests: files in memory, the shared sample
// files, and the rows of the DB4IDX sample table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/index/key_set.h"

namespace th::index::test {

// A file system in memory with one folder for the test's files.
class MemoryFiles {
 public:
  MemoryFiles() { fs.createDirectories("C:\\IDX"); }
  std::unique_ptr<files::File> create(const std::string& name) { return fs.create("C:\\IDX\\" + name); }
  std::unique_ptr<files::File> open(const std::string& name) { return fs.openRead("C:\\IDX\\" + name); }
  std::string bytes(const std::string& name) { return fs.contents("C:\\IDX\\" + name); }
  void put(const std::string& name, const std::string& bytes) { fs.put("C:\\IDX\\" + name, bytes); }

  files::MemoryFileSystem fs;
};

// A file of the shared samples, opened read-only on the host.
inline std::unique_ptr<files::File> openShared(const std::string& hostPath) {
  static files::HostFileSystem host(files::DriveMap::fromEnvironment());
  return host.openRead(hostPath);
}

inline std::string readShared(const std::string& hostPath) {
  auto file = openShared(hostPath);
  std::string bytes(file->size(), '\0');
  file->readAt(0, bytes.data(), bytes.size());
  return bytes;
}

// Field bytes of one column of a table read raw: record i (0-based) starts at
// headerLength + i * recordLength; offset counts the deletion flag.
inline std::vector<std::string> columnOf(const std::string& dbf, int headerLength, int recordLength, int rows,
                                         int offset, int width) {
  std::vector<std::string> values;
  for (int i = 0; i < rows; ++i) values.push_back(dbf.substr(headerLength + i * recordLength + offset, width));
  return values;
}

inline KeySet keySetOf(char keyType, int keyLength, std::uint8_t language, const std::vector<std::string>& fields) {
  KeySet keys{keyType, keyLength, language, {}, {}};
  for (std::size_t i = 0; i < fields.size(); ++i) keys.addField(fields[i], static_cast<std::uint32_t>(i + 1));
  return keys;
}

// Record numbers of a key set in its sorted order.
inline std::vector<std::uint32_t> recnosInOrder(const KeySet& keys) {
  std::vector<std::uint32_t> recnos;
  for (std::uint32_t position : sortedOrder(keys)) recnos.push_back(keys.recnos[position]);
  return recnos;
}

}  // namespace th::index::test
