/*
 * Reaches sockets by walking the process's own descriptor list in /proc and comparing port
 * numbers. One shared walk does the search, and the two public calls each hand it a test that also
 * acts on the matching socket and ends the walk.
 */
#include "server/Sockets.h"

#include <cstdlib>
#include <functional>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// sin_port is in network byte order, hence ntohs; other address families give -1, as does a socket
// without a peer.
int portOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// Calls `act` with each socket and its local and peer port (-1 when it has
// no peer) until it returns true; true when one did.
bool findSocket(const std::function<bool(int fd, int localPort, int peerPort)>& act) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  bool done = false;
  while (const dirent* e = readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    // atoi turns "." and ".." into 0, so this skips them along with the standard streams; dirfd is
    // the descriptor of this listing itself.
    if (fd <= 2 || fd == dirfd(dir)) continue;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t llen = sizeof local, plen = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &llen) != 0) continue;
    const int peerPort = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0 ? portOf(peer) : -1;
    if (act(fd, portOf(local), peerPort)) {
      done = true;
      break;
    }
  }
  closedir(dir);
  return done;
}

}  // namespace

namespace Sockets {

bool drop(const httplib::Request& req) {
  return findSocket([&req](int fd, int localPort, int peerPort) {
    // When the client lives in the same process, its end has the two ports swapped, so comparing
    // them in this order picks the server's end.
    if (localPort != req.local_port || peerPort != req.remote_port) return false;
    shutdown(fd, SHUT_RDWR);
    return true;
  });
}

bool widenBacklog(int port, int backlog) {
  return findSocket([port, backlog](int fd, int localPort, int peerPort) {
    int listening = 0;
    socklen_t len = sizeof listening;
    if (localPort != port || peerPort != -1 || getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 ||
        !listening)
      return false;
    // Calling listen again on a socket that already listens just changes its queue length.
    return listen(fd, backlog) == 0;
  });
}

}  // namespace Sockets
