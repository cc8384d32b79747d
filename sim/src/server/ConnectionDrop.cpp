/*
 * Walks the process's open descriptors for the socket whose local and peer ports match the
 * request's, and shuts it down; the result tells whether one was found.
 */
#include "server/ConnectionDrop.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

int portOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  // No real port equals -1, so sockets of other families never match.
  return -1;
}

}  // namespace

namespace ConnectionDrop {

bool drop(const httplib::Request& req) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  bool done = false;
  while (const dirent* e = readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    // The entries "." and ".." become 0 in atoi and are skipped along with the standard streams.
    if (fd <= 2 || fd == dirfd(dir)) continue;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t llen = sizeof local, plen = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &llen) != 0) continue;
    // A listening socket has no peer, so it drops out here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) != 0) continue;
    if (portOf(local) == req.local_port && portOf(peer) == req.remote_port) {
      // Shut down but not closed: the library still owns the descriptor, and closing it here could
      // let its number be reused before the library closes it.
      shutdown(fd, SHUT_RDWR);
      done = true;
      break;
    }
  }
  closedir(dir);
  return done;
}

}  // namespace ConnectionDrop
