/*
 * Keeps a whole DOS-path tree in memory: each drive has a root Node, folders hold children keyed
 * by upper-cased name, and each file points to a shared Inode holding its bytes, time and lock
 * state. Path operations first call locate(), which splits the path and walks the folders, then
 * act on the Location it returns. open() adds the file when creating, takes the lock through
 * acquire() and hands out a MemoryFile. Handles share the Inode with the tree, so removing or
 * renaming over a name drops only the Node while open handles keep the old bytes.
 */
#include "platform/files/memory_file_system.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"

namespace th::files {

// The bytes and the lock state of one file; shared with its open handles so
// that they outlive a delete or a replacing rename.
struct MemoryFileSystem::Inode {
  std::string bytes;
  std::int64_t modified = 0;
  bool readOnly = false;
  // Counts Share::Shared openers only; Share::None openers are not counted, so they never keep out
  // a later exclusive open.
  int shared = 0;
  // Set by one Share::Exclusive opener; while set, acquire() refuses every open, and remove() and
  // rename() refuse the file.
  bool exclusive = false;
};

struct MemoryFileSystem::Node {
  std::string name;  // as written when created
  bool directory = false;
  // Upper-casing the key makes "a.dbf" and "A.DBF" one entry, while name keeps the spelling that
  // list() reports.
  std::map<std::string, std::unique_ptr<Node>> children;  // by upper-cased name
  // Null for folders; only addChild() with directory false makes one.
  std::shared_ptr<Inode> inode;                           // files only
};

// Where a path leads. Root: parent null, node the root. A folder on the way
// missing: both null. Otherwise parent is the folder and node the entry in it
// (null when there is none).
struct MemoryFileSystem::Location {
  Node* parent = nullptr;
  Node* node = nullptr;
  std::string name;
  // A root path has parent null but node set, so it does not count as missing.
  bool folderMissing() const { return parent == nullptr && node == nullptr; }
};

namespace {

using Node = MemoryFileSystem::Node;
using Inode = MemoryFileSystem::Inode;

// The memory file systems' clock: one tick per change of a file's bytes.
std::int64_t tick() {
  // Static, so every instance shares one counter; pre-increment makes the first value 1, above the
  // 0 that a new Inode starts with.
  static std::atomic<std::int64_t> clock{0};
  return ++clock;
}
using Location = MemoryFileSystem::Location;

// Looks up by the upper-cased key and returns null when absent, whether a folder or a file was
// wanted.
Node* child(Node& folder, const std::string& name) {
  auto it = folder.children.find(text::upper(name));
  return it == folder.children.end() ? nullptr : it->second.get();
}

// Replaces any entry already under the same upper-cased key, so callers check with child() first;
// only file nodes get an Inode.
Node& addChild(Node& folder, const std::string& name, bool directory) {
  auto node = std::make_unique<Node>();
  node->name = name;
  node->directory = directory;
  if (!directory) node->inode = std::make_shared<Inode>();
  auto& slot = folder.children[text::upper(name)];
  slot = std::move(node);
  return *slot;
}

// Checks everything before changing anything, so a refused open leaves the counts as they were.
// For example, with shared at 2 an Exclusive open throws 32; with exclusive set, even a
// Share::None open throws.
void acquire(Inode& inode, Share share, const std::string& path) {
  if (inode.exclusive || (share == Share::Exclusive && inode.shared > 0)) {
    throw FileError(kSharingViolation, path);
  }
  if (share == Share::Exclusive) inode.exclusive = true;
  if (share == Share::Shared) ++inode.shared;
}

class MemoryFile final : public File {
 public:
  MemoryFile(std::shared_ptr<Inode> inode, std::string path, Share share, bool writable)
      : inode_(std::move(inode)), path_(std::move(path)), share_(share), writable_(writable) {}
  // release() does nothing after close(), so closing and then destroying a handle frees its lock
  // only once.
  ~MemoryFile() override { release(); }

  std::size_t read(void* buffer, std::size_t n) override {
    checkOpen();
    const std::string& bytes = inode_->bytes;
    // Reading at or past the end returns 0, for example at position 10 in a 4-byte file.
    if (position_ >= bytes.size()) return 0;
    const std::size_t count = std::min<std::size_t>(n, bytes.size() - position_);
    std::memcpy(buffer, bytes.data() + position_, count);
    position_ += count;
    return count;
  }

  std::size_t write(const void* buffer, std::size_t n) override {
    checkWritable();
    std::string& bytes = inode_->bytes;
    // Writing beyond the end fills the gap with zeros. At position 10 in a 4-byte file, writing 2
    // bytes gives 12 bytes, with bytes 4 to 9 zero.
    if (bytes.size() < position_ + n) bytes.resize(position_ + n, '\0');
    if (n > 0) std::memcpy(bytes.data() + position_, buffer, n);
    inode_->modified = tick();
    position_ += n;
    return n;
  }

  // Any position is accepted, even one past the end; only a later read or write reacts to it.
  void seek(std::uint64_t position) override {
    checkOpen();
    position_ = position;
  }

  std::uint64_t size() override {
    checkOpen();
    return inode_->bytes.size();
  }

  void truncate(std::uint64_t size) override {
    checkWritable();
    inode_->bytes.resize(size, '\0');
    inode_->modified = tick();
  }

  // The bytes already live in the tree, so there is nothing to flush; only a closed handle is
  // refused.
  void sync() override { checkOpen(); }

  void close() override {
    checkOpen();
    release();
  }

  const std::string& path() const override { return path_; }

 private:
  void checkOpen() const {
    if (!open_) throw FileError(kFileNotOpen, path_);
  }
  // Writing through a handle opened for reading is refused as Windows does.
  void checkWritable() const {
    checkOpen();
    if (!writable_) throw FileError(kAccessDenied, path_);
  }
  // Undoes exactly what acquire() did for this handle's share mode; with open_ false, later calls
  // fail in checkOpen().
  void release() {
    if (!open_) return;
    open_ = false;
    if (share_ == Share::Exclusive) inode_->exclusive = false;
    if (share_ == Share::Shared) --inode_->shared;
  }

  std::shared_ptr<Inode> inode_;
  std::string path_;
  Share share_;
  bool writable_;
  bool open_ = true;
  std::uint64_t position_ = 0;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(char currentDrive) : current_(text::upper(currentDrive)) {}
MemoryFileSystem::~MemoryFileSystem() = default;

// Roots are made on first use, so every drive letter has an empty root. Even a query such as
// fileExists() on an unseen drive creates one.
MemoryFileSystem::Node& MemoryFileSystem::root(char drive) {
  auto& slot = drives_[drive];
  if (!slot) {
    slot = std::make_unique<Node>();
    slot->directory = true;
  }
  return *slot;
}

MemoryFileSystem::Location MemoryFileSystem::locate(const std::string& path) {
  // Only DOS paths exist here.
  const auto parts = splitDosPath(path, current_);
  if (!parts) throw FileError(kPathNotFound, path);
  Node* folder = &root(parts->drive);
  // A path naming only a drive gives the root, with parent null.
  if (parts->names.empty()) return {nullptr, folder, {}};
  // Walks every name but the last; a missing name or a file on the way yields an empty Location.
  // For example, "C:\A\B\F.DBF" with A present and B absent gives both pointers null, which
  // callers turn into 3.
  for (std::size_t i = 0; i + 1 < parts->names.size(); ++i) {
    folder = child(*folder, parts->names[i]);
    if (folder == nullptr || !folder->directory) return {};
  }
  const std::string& last = parts->names.back();
  return {folder, child(*folder, last), last};
}

std::unique_ptr<File> MemoryFileSystem::open(const std::string& path, Mode mode, Share share) {
  Location at = locate(path);
  if (at.folderMissing()) throw FileError(kPathNotFound, path);
  // Parent null means the path named a drive root; neither a root nor a folder can be opened as a
  // file.
  if (at.parent == nullptr || (at.node && at.node->directory)) throw FileError(kAccessDenied, path);
  if (at.node == nullptr) {
    if (mode != Mode::Create) throw FileError(kFileNotFound, path);
    at.node = &addChild(*at.parent, at.name, false);
  }
  Inode& inode = *at.node->inode;
  // Read-only is refused before acquire(), so a refused write open takes no lock.
  if (mode != Mode::Read && inode.readOnly) throw FileError(kAccessDenied, path);
  acquire(inode, share, path);
  // Bytes are emptied only after acquire() succeeded, so a Create refused by a lock leaves the old
  // contents intact.
  if (mode == Mode::Create) {
    inode.bytes.clear();
    inode.modified = tick();
  }
  return std::make_unique<MemoryFile>(at.node->inode, path, share, mode != Mode::Read);
}

std::unique_ptr<File> MemoryFileSystem::openRead(const std::string& path, Share share) {
  return open(path, Mode::Read, share);
}

std::unique_ptr<File> MemoryFileSystem::openReadWrite(const std::string& path, Share share) {
  return open(path, Mode::ReadWrite, share);
}

// The permission limit is ignored, as the header states for memory files.
std::unique_ptr<File> MemoryFileSystem::create(const std::string& path, Share share, const Permissions&) {
  return open(path, Mode::Create, share);
}

bool MemoryFileSystem::fileExists(const std::string& path) {
  // Non-DOS paths answer false here instead of reaching locate(), which would throw 3.
  if (!isDosPath(path)) return false;
  const Location at = locate(path);
  return at.node != nullptr && !at.node->directory;
}

bool MemoryFileSystem::directoryExists(const std::string& path) {
  if (!isDosPath(path)) return false;
  const Location at = locate(path);
  return at.node != nullptr && at.node->directory;
}

void MemoryFileSystem::createDirectories(const std::string& path, const Permissions&) {
  auto parts = splitDosPath(path, current_);
  if (!parts) throw FileError(kPathNotFound, path);
  Node* folder = &root(parts->drive);
  for (const std::string& name : parts->names) {
    Node* next = child(*folder, name);
    // Creates each missing folder in turn. A file on the way throws 3 and leaves the folders made
    // so far in place.
    if (next == nullptr) next = &addChild(*folder, name, true);
    if (!next->directory) throw FileError(kPathNotFound, path);
    folder = next;
  }
}

bool MemoryFileSystem::remove(const std::string& path) {
  if (!isDosPath(path)) return false;
  const Location at = locate(path);
  // Failure is reported by returning false, never by throwing.
  if (at.node == nullptr || at.node->directory) return false;
  const Inode& inode = *at.node->inode;
  // Share::Shared and Share::None openers do not block a delete; they keep the Inode after the
  // entry is erased.
  if (inode.readOnly || inode.exclusive) return false;
  at.parent->children.erase(text::upper(at.name));
  return true;
}

bool MemoryFileSystem::removeDirectory(const std::string& path) {
  if (!isDosPath(path)) return false;
  const Location at = locate(path);
  // The root (parent null) and folders that still have entries are never removed.
  if (at.node == nullptr || !at.node->directory || at.parent == nullptr || !at.node->children.empty()) return false;
  at.parent->children.erase(text::upper(at.name));
  return true;
}

void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  const Location source = locate(from);
  if (source.folderMissing()) throw FileError(kPathNotFound, from);
  if (source.node == nullptr) throw FileError(kFileNotFound, from);
  if (source.node->directory) throw FileError(kAccessDenied, from);
  if (source.node->inode->exclusive) throw FileError(kSharingViolation, from);
  const Location target = locate(to);
  if (target.folderMissing()) throw FileError(kPathNotFound, to);
  if (target.parent == nullptr) throw FileError(kAccessDenied, to);
  // Both paths reach the same node only when they differ in letter case alone, e.g. "C:\A\x.dbf"
  // to "C:\A\X.DBF"; the node stays in its slot and only its stored name changes.
  if (target.node == source.node) {
    source.node->name = target.name;  // only the letter case changes
    return;
  }
  // An existing target is replaced unless it is a folder, is read-only or is opened exclusively.
  if (target.node != nullptr) {
    if (target.node->directory || target.node->inode->readOnly) throw FileError(kAccessDenied, to);
    if (target.node->inode->exclusive) throw FileError(kSharingViolation, to);
  }
  // The node is moved out before its key is erased. Assigning into the target slot then destroys
  // any replaced target Node, whose open handles keep its Inode.
  auto moved = std::move(source.parent->children[text::upper(source.name)]);
  source.parent->children.erase(text::upper(source.name));
  moved->name = target.name;
  target.parent->children[text::upper(target.name)] = std::move(moved);
}

std::vector<DirEntry> MemoryFileSystem::list(const std::string& directory) {
  const Location at = locate(directory);
  if (at.node == nullptr || !at.node->directory) throw FileError(kPathNotFound, directory);
  std::vector<DirEntry> entries;
  for (const auto& [key, node] : at.node->children) {
    entries.push_back({node->name, node->directory ? EntryKind::Directory : EntryKind::File});
  }
  // Re-sorted by the names as written, in byte order, so "Zeta" comes before "alpha" even though
  // the map keys order them the other way.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& x, const DirEntry& y) { return x.name < y.name; });
  return entries;
}

bool MemoryFileSystem::sameFile(const std::string& a, const std::string& b) {
  if (!isDosPath(a) || !isDosPath(b)) return false;
  const Location first = locate(a);
  const Location second = locate(b);
  // Compares nodes, so two spellings of one name count as the same file; a missing file never
  // matches anything.
  return first.node != nullptr && first.node == second.node;
}

void MemoryFileSystem::syncDirectory(const std::string& directory) {
  const Location at = locate(directory);
  // Nothing is buffered, so syncing only checks that the folder exists.
  if (at.node == nullptr || !at.node->directory) throw FileError(kPathNotFound, directory);
}

std::string MemoryFileSystem::contents(const std::string& path) {
  const Location at = locate(path);
  if (at.folderMissing()) throw FileError(kPathNotFound, path);
  if (at.node == nullptr || at.node->directory) throw FileError(kFileNotFound, path);
  return at.node->inode->bytes;
}

void MemoryFileSystem::put(const std::string& path, const std::string& bytes) {
  auto parts = splitDosPath(path, current_);
  // A drive alone has no file name, so it is refused like a missing path.
  if (!parts || parts->names.empty()) throw FileError(kPathNotFound, path);
  const std::string name = parts->names.back();
  parts->names.pop_back();
  Node* folder = &root(parts->drive);
  for (const std::string& part : parts->names) {
    Node* next = child(*folder, part);
    if (next == nullptr) next = &addChild(*folder, part, true);
    if (!next->directory) throw FileError(kPathNotFound, path);
    folder = next;
  }
  Node* file = child(*folder, name);
  if (file != nullptr && file->directory) throw FileError(kAccessDenied, path);
  if (file == nullptr) file = &addChild(*folder, name, false);
  // Writes into the existing Inode, so handles already open on the file see the new bytes;
  // read-only status and locks are not consulted.
  file->inode->bytes = bytes;
  file->inode->modified = tick();
}

std::optional<std::int64_t> MemoryFileSystem::modifiedTime(const std::string& path) {
  if (!isDosPath(path)) return std::nullopt;
  const Location at = locate(path);
  // Folders have no Inode and so no time.
  if (at.node == nullptr || at.node->directory) return std::nullopt;
  return at.node->inode->modified;
}

void MemoryFileSystem::setReadOnly(const std::string& path, bool readOnly) {
  const Location at = locate(path);
  if (at.node == nullptr || at.node->directory) throw FileError(kFileNotFound, path);
  at.node->inode->readOnly = readOnly;
}

}  // namespace th::files
