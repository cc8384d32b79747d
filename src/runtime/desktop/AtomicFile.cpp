/*
 * Reads small files whole within a size bound, and replaces a file by writing a temporary beside
 * it and renaming that over the target. Both readers open a descriptor and pass it to
 * readBounded(), which examines that same open file, so the checks and the bytes read concern one
 * file even if the name changes meanwhile. replaceFile() and removeStaleTemps() share the naming
 * of temporaries, which lets the second find what an interrupted first left.
 */
#include "runtime/desktop/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {
std::string tempPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

// write() may accept only part of the data, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
}  // namespace

namespace {

// Reads the open `fd` when it is a regular file of at most `maxBytes` (with
// `extraCheck` passed); closes it either way.
template <class Check>
Result<std::optional<std::string>> readBounded(int fd, size_t maxBytes, Check extraCheck) {
  struct stat st {};
  std::string text;
  std::string refused;
  // The first refusal wins, and extraCheck comes last, so its side effects (narrowing the mode)
  // touch only a regular file within the bound.
  if (::fstat(fd, &st) != 0)
    refused = std::string("cannot be examined: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    refused = "is not a regular file";
  else if (uintmax_t(st.st_size) > maxBytes)
    refused = "is larger than " + std::to_string(maxBytes) + " bytes";
  else
    refused = extraCheck(fd, st);
  while (refused.empty()) {
    // Read one byte past the bound, in case the file grew since fstat.
    char buf[16384];
    // With maxBytes 10 and 10 bytes read, this asks for 1 more: 0 back means the end, 1 makes 11
    // and the file is refused.
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes + 1 - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refused = std::string("cannot be read: ") + std::strerror(errno);
    if (n <= 0) break;
    text.append(buf, size_t(n));
    if (text.size() > maxBytes) refused = "is larger than " + std::to_string(maxBytes) + " bytes";
  }
  ::close(fd);
  if (!refused.empty()) return Failure{refused};
  return std::optional<std::string>(std::move(text));
}

}  // namespace

Result<std::optional<std::string>> readDataFile(const std::filesystem::path& path, size_t maxBytes) {
  // O_NOFOLLOW concerns the last part of the path only; a link there fails with ELOOP, while links
  // among the parent folders are followed.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    if (errno == ELOOP) return Failure{"is a symbolic link"};
    return Failure{std::string("cannot be opened: ") + std::strerror(errno)};
  }
  return readBounded(fd, maxBytes, [](int fd, const struct stat& st) -> std::string {
    // Tested before the mode is changed, since fchmod acts on the file itself and would show under
    // its other names too.
    if (st.st_nlink != 1) return "has other names (a hard link)";
    // 077 covers the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0 and is
    // not touched.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
      return std::string("is readable by others and cannot be narrowed: ") + std::strerror(errno);
    return "";
  });
}

Result<std::optional<std::string>> readRegularFile(const std::filesystem::path& path, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return Failure{std::string("cannot be opened: ") + std::strerror(errno)};
  }
  return readBounded(fd, maxBytes, [](int, const struct stat&) { return std::string(); });
}

Result<> replaceFile(const std::filesystem::path& path, const std::string& contents, mode_t mode) {
  // A bare file name has an empty parent, meaning the current folder. The temporary must share the
  // target's folder because rename() cannot cross file systems.
  std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::string tmpl = (dir / (tempPrefix(path) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkstemp opens with O_CREAT | O_EXCL and mode 0600.
  int fd = ::mkstemp(name.data());
  if (fd < 0) return Failure{"cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno)};
  std::string error;
  // The contents are synced before the rename; otherwise a crash could leave the new name on
  // incomplete data.
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
  if (!ok) error = std::string("cannot write ") + name.data() + ": " + std::strerror(errno);
  // Closed whether or not the writing worked; an earlier error is kept as the cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::string("cannot close ") + name.data() + ": " + std::strerror(errno);
  }
  if (ok && ::rename(name.data(), path.c_str()) != 0) {
    ok = false;
    error = "cannot replace " + path.string() + ": " + std::strerror(errno);
  }
  if (!ok) {
    ::unlink(name.data());
    return Failure{error};
  }
  // The rename itself is durable only once the folder is synced.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // Failing to open or sync the folder is not reported, as the new contents are already in place
  // under the target's name.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return Result<>::ok();
}

// Call this before any replaceFile() on the same path is under way: a temporary still being
// written looks just like a stale one.
void removeStaleTemps(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::string prefix = tempPrefix(path);
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // mkstemp fills in six characters, so for "push-topics" the prefix "push-topics.tmp-" has 16
    // and only names of 22 match.
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ec);
  }
}

}  // namespace rt
