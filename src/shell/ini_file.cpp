#include "shell/ini_file.h"

#include <fmt/format.h>

#include <string_view>

#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/text/cp1252.h"
#include "shell/shell_texts.h"

namespace th::shell {

namespace {

struct Line {
  std::size_t begin;       // first byte
  std::size_t contentEnd;  // before CR LF / LF
  std::size_t end;         // after the line end
};

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t lf = text.find('\n', begin);
    if (lf == std::string::npos) {
      // A last line cut after the CR of its CR LF ends there too.
      const std::size_t contentEnd = text.back() == '\r' ? text.size() - 1 : text.size();
      lines.push_back({begin, contentEnd, text.size()});
      break;
    }
    const std::size_t contentEnd = (lf > begin && text[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back({begin, contentEnd, lf + 1});
    begin = lf + 1;
  }
  return lines;
}

// The line end new lines get: the file's own, CR LF for a file without one.
std::string lineEndOf(const std::string& text) {
  const std::size_t lf = text.find('\n');
  if (lf == std::string::npos) return "\r\n";
  return (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

}  // namespace

std::string setProfileValue(const std::string& contents, const std::string& section, const std::string& key,
                            const std::string& value) {
  const std::string eol = lineEndOf(contents);
  std::string text = contents;
  bool inSection = false, sectionFound = false;
  std::size_t insertAt = 0;
  for (const Line& line : splitLines(text)) {
    const std::string_view content(text.data() + line.begin, line.contentEnd - line.begin);
    const std::string_view trimmed = trim(content);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (inSection) break;
      const std::size_t close = trimmed.find(']');
      const std::string_view name = trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
      if (text::equalsNoCase(name, section)) {
        inSection = sectionFound = true;
        insertAt = line.end;
      }
      continue;
    }
    if (!inSection || trimmed.empty()) continue;
    // A new key goes after the section's last line that is not blank.
    insertAt = line.end;
    if (trimmed.front() == ';') continue;
    const std::size_t equals = content.find('=');
    const std::string_view name = trim(content.substr(0, equals));
    if (!text::equalsNoCase(name, key)) continue;
    if (equals == std::string_view::npos) {
      text.insert(line.contentEnd, "=" + value);
    } else {
      text.replace(line.begin + equals + 1, line.contentEnd - (line.begin + equals + 1), value);
    }
    return text;
  }
  // An unterminated last line gets its end before a line is added after it: a
  // lone CR its LF, anything else the file's line end.
  const std::size_t at = sectionFound ? insertAt : text.size();
  const std::string lineEnd = at == 0 || text[at - 1] == '\n' ? "" : text[at - 1] == '\r' ? "\n" : eol;
  if (sectionFound) {
    text.insert(insertAt, lineEnd + key + "=" + value + eol);
  } else {
    text += lineEnd + "[" + section + "]" + eol + key + "=" + value + eol;
  }
  return text;
}

void writeProfileString(files::FileSystem& fs, const std::string& path, const std::string& section,
                        const std::string& key, const std::string& value) {
  try {
    // The generator's file may be spelled HORVEX.INI: that file is the one
    // to change, not a second one beside it.
    const std::string file = files::existingFileSpelling(fs, path);
    std::string contents;
    const bool exists = fs.fileExists(file);
    if (exists) {
      auto in = fs.openRead(file);
      contents.resize(in->size());
      if (!contents.empty()) in->readAt(0, contents.data(), contents.size());
      in->close();
    }
    const std::string text = setProfileValue(contents, section, key, value);
    auto out = exists ? fs.openReadWrite(file) : fs.create(file);
    if (!text.empty()) out->writeAt(0, text.data(), text.size());
    out->truncate(text.size());
    out->close();
  } catch (const Error&) {
    // The profile functions only say that the write failed; so does the box.
    const std::string shown = files::isDosPath(path) ? path : text::utf8ToCp1252(path);
    throw Error(fmt::format(fmt::runtime(kUnableToWriteFmt), shown));
  }
}

}  // namespace th::shell
