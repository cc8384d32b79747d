/*
 * Keeps one MQTT connection to a broker on a network thread and hands its messages to the app on
 * the loop thread. The loop queues packets under the mutex and wakes the network thread through a
 * pipe; the network thread posts its news to the inbox. The end of a session, or of a failed
 * attempt, is posted too, and the loop answers with a timer that permits the next attempt. Topics,
 * pending requests and waiting times belong to the loop, the socket to the network thread; the
 * mutex guards the queues and flags both use.
 */
#include "runtime/desktop/MqttPush.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/backend/BackendLog.h"

namespace rt {

namespace {

using Steady = std::chrono::steady_clock;

// Both ends of the timing come from this: a ping after 30 s without a send from the queue, and the
// end of the session after 45 s without a read while a ping is out.
constexpr int kKeepAliveS = 30;
constexpr int kQos = 1;
constexpr int kConnectTimeoutMs = 5000;
constexpr int kConnackTimeoutMs = 10000;
constexpr int kSendTimeoutS = 5;
constexpr size_t kReadChunk = 4096;

// Made once for each MqttPush, so its reconnections carry the same id. Ten characters of prefix
// and sixteen hex digits fit the buffer with room for the terminator.
std::string newClientId() {
  std::random_device rd;
  char id[32];
  std::snprintf(id, sizeof id, "zelvo-app-%08x%08x", rd(), rd());
  return id;
}

std::string reasonText(int reason) {
  switch (reason) {
    case 0x84:
      return "unsupported protocol version";
    case 0x86:
      return "bad user name or password";
    case 0x87:
      return "not authorized";
    case 0x88:
      return "server unavailable";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "reason 0x%02x", reason);
      return text;
    }
  }
}

int64_t msSince(Steady::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - t).count();
}

}  // namespace

Result<MqttPushOptions> MqttPush::parseUrl(const std::string& url) {
  const std::string scheme = "mqtt://";
  if (url.rfind(scheme, 0) != 0) return Failure{"the push address must start with mqtt://"};
  std::string rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.find('@') != std::string::npos)
    return Failure{"the push address takes no user or password (the password comes from the environment)"};
  MqttPushOptions o;
  std::string host, port;
  if (rest.rfind("[", 0) == 0) {
    const size_t close = rest.find(']');
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return Failure{"the push address needs HOST:PORT"};
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
  } else {
    // The first colon divides, so an IPv6 address without brackets, such as "::1:1883", leaves an
    // empty host and is refused below.
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) return Failure{"the push address needs HOST:PORT"};
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host != "127.0.0.1" && host != "localhost" && host != "::1")
    return Failure{"the push broker must be on loopback (127.0.0.1, localhost or [::1])"};
  int p = 0;
  // from_chars stops at the first character that is no digit, so the end is compared too: "1883x"
  // is refused, as are an empty port and a number too large for an int.
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
  if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
    return Failure{"the push address has no valid port"};
  // connectSocket() reads numeric addresses with inet_pton and looks up no names, hence the
  // translation.
  o.host = host == "localhost" ? "127.0.0.1" : host;
  o.port = p;
  return o;
}

Result<std::unique_ptr<MqttPush>> MqttPush::create(const MqttPushOptions& options, Timers& timers, Inbox& inbox,
                                                   Random& random, std::filesystem::path topicsFile) {
  std::unique_ptr<MqttPush> push(new MqttPush(timers, inbox, random, options, std::move(topicsFile)));
  if (auto started = push->start(); !started) return Failure{started.reason()};
  return push;
}

// alive_ is the one strong reference to the pointer. Work posted to the inbox holds a weak one, so
// whatever is still waiting there after destruction does nothing.
MqttPush::MqttPush(Timers& timers, Inbox& inbox, Random& random, MqttPushOptions options,
                   std::filesystem::path topicsFile)
    : DesktopPush(timers, std::move(topicsFile)),
      inbox_(inbox),
      random_(random),
      options_(std::move(options)),
      clientId_(newClientId()),
      alive_(std::make_shared<MqttPush*>(this)) {}

Result<> MqttPush::start() {
  int fds[2];
  // Non-blocking at both ends: the session drains the pipe until a read finds nothing, and a
  // wake-up on a full pipe must not hold the caller.
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return Failure{"cannot make the push client's wake-up pipe"};
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  return Result<>::ok();
}

MqttPush::~MqttPush() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // The thread may be asleep in either of two places: on the condition variable between
    // connections, or in poll() during a session. Both are woken, and the pipe is closed after the
    // join because the session still reads from it.
    threadCv_.notify_all();
    wake();
    thread_.join();
  }
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

// The first call starts the network thread; later ones just replace the handler.
void MqttPush::registerForPush(std::function<void(const PushEvent&)> handler) {
  setHandler(std::move(handler));
  if (started_) return;
  started_ = true;
  backendLog("push: connecting to the broker at " + options_.host + ":" + std::to_string(options_.port));
  thread_ = std::thread([this] { run(); });
}

// ---- loop thread

uint16_t MqttPush::nextId() {
  // After 65535 the counter wraps to 0, which MQTT does not allow as a packet id and which queue()
  // uses for "no acknowledgement expected".
  if (++lastId_ == 0) lastId_ = 1;
  return lastId_;
}

// The session takes the queue on its next pass. A non-zero ackId is then noted as awaited, so that
// handle() accepts the broker's answer to it.
void MqttPush::queue(std::string packet, uint16_t ackId) {
  {
    std::lock_guard lock(mutex_);
    out_.push_back({std::move(packet), ackId});
  }
  wake();
}

uint64_t MqttPush::dropped() const {
  std::lock_guard lock(mutex_);
  return flooded_ + tooLong_;  // tooLong_ is the loop thread's own
}

void MqttPush::subscribe(const std::string& topic) {
  DesktopPush::subscribe(topic);
  // Without a connection the base class's set of topics is enough: onConnected() subscribes to all
  // of them.
  if (!connected_ || !topics().count(topic)) return;
  const uint16_t id = nextId();
  pending_[id] = topic;
  queue(mqtt::subscribePacket(id, kTopicPrefix + topic, kQos), id);
}

void MqttPush::unsubscribe(const std::string& topic) {
  if (!validTopic(topic)) return;
  DesktopPush::unsubscribe(topic);
  atBroker_.erase(topic);
  if (!connected_) return;
  const uint16_t id = nextId();
  pending_[id] = topic;
  queue(mqtt::unsubscribePacket(id, kTopicPrefix + topic), id);
}

// Runs on the loop for a refusal as well as an acceptance; after a refusal the session ends and
// onSessionEnded() arranges the next attempt.
void MqttPush::onConnected(int reason) {
  if (reason != 0) {
    // Wrong credentials stay wrong: say it once, the thread keeps trying.
    if (refusals_++ == 0) backendLog("push: the broker refused the connection: " + reasonText(reason));
    return;
  }
  connected_ = true;
  ++connections_;
  // Acknowledgements belong to one connection, so requests still open from the last one will get
  // no answer; each wanted topic is asked for again below.
  pending_.clear();
  atBroker_.clear();
  backendLog(connections_ == 1 ? "push: connected to the broker" : "push: connected to the broker again");
  for (const auto& topic : topics()) {
    const uint16_t id = nextId();
    pending_[id] = topic;
    queue(mqtt::subscribePacket(id, kTopicPrefix + topic, kQos), id);
  }
  lasted_ = false;
  goodSession_ = timers().after(kGoodSessionMs, [this] { lasted_ = true; });
  // Registration is announced once in the object's life, not after reconnections.
  if (connections_ == 1) deliver(PushEvent{"remoteRegistration", ""});
}

void MqttPush::onSessionEnded(const SessionEnd& end) {
  if (end.connectError != 0 && !reportedNoBroker_) {
    reportedNoBroker_ = true;
    backendLog(std::string("push: no broker yet (") + std::strerror(end.connectError) + "); retrying");
  }
  // A broker that accepts and soon hangs up does not count as good; otherwise each such round
  // would reset the wait and the app would reconnect at the shortest interval.
  const bool good = end.accepted && lasted_ && !end.brokerFault;
  if (connected_) backendLog("push: lost the broker; reconnecting");
  connected_ = false;
  atBroker_.clear();
  goodSession_.cancel();
  lasted_ = false;

  // Each session that ends climbs one step of 1, 2, 4 … times the least wait, up to
  // the most; a good one starts again from the least.
  if (good) rung_ = 0;
  // With a least wait of 1000 ms and a most of 60000, the steps are 1000, 2000, 4000 up to 32000,
  // then 60000. The rung stops rising once the most is reached, which also keeps the shift small.
  const int64_t least = std::max(options_.reconnectMinMs, 1);
  const int64_t step = std::min<int64_t>(least << rung_, std::max(options_.reconnectMaxMs, 1));
  if (step < options_.reconnectMaxMs) ++rung_;
  // Within a quarter of the step either side, so that apps a broker lost together come back apart.
  uint8_t bytes[2];
  // Two random bytes give r from 0 to 65535. For a step of 4000 the wait is 3000 plus 0 to 1999
  // ms; without random bytes r is the midpoint and the wait is exactly 4000.
  const int64_t r = random_.fill(bytes, sizeof bytes) ? (bytes[0] << 8 | bytes[1]) : 0x8000;
  lastWaitMs_ = step * 3 / 4 + step * r / 0x20000;
  reconnect_ = timers().after(lastWaitMs_, [this] { connectAgain(); });
}

void MqttPush::connectAgain() {
  {
    // Set under the lock, so the change cannot fall between the thread's test of the condition and
    // its sleep and be missed.
    std::lock_guard lock(mutex_);
    connectNow_ = true;
  }
  threadCv_.notify_all();
}

void MqttPush::onAck(bool subscribed, uint16_t id, uint8_t reason) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) return;
  const std::string topic = it->second;
  pending_.erase(it);
  if (!subscribed) {
    backendLog("push: the broker dropped topic " + topic);
    return;
  }
  // In MQTT 5 reason codes from 0x80 up are failures; lower ones grant the subscription.
  if (reason >= 0x80) {
    backendLog("push: the broker refused topic " + topic + " (" + reasonText(reason) + ")");
    return;
  }
  // Only if still wanted: an unsubscribe may have followed.
  if (!topics().count(topic)) return;
  atBroker_.insert(topic);
  backendLog("push: the broker took topic " + topic);
}

void MqttPush::onMessage(const std::string& topic, const std::string& payload) {
  const std::string prefix = kTopicPrefix;
  if (topic.rfind(prefix, 0) != 0) return;
  const std::string id = topic.substr(prefix.size());
  // Messages may have waited in the queue while the app unsubscribed, so the topic is checked
  // again at delivery.
  if (!topics().count(id)) return;
  if (payload.size() > kMaxAlertBytes) {
    ++tooLong_;
    return;
  }
  backendLog("push: message on topic " + id);
  deliver(PushEvent{"remote", payload});
}

void MqttPush::deliverQueued() {
  std::deque<Alert> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the handler runs without the lock. Clearing the flag in the same step
    // means that a message arriving from now on posts a delivery of its own.
    batch.swap(alerts_);
    deliveryPosted_ = false;
  }
  // Oldest first: the last one delivered, the one a person sees, is the newest.
  for (const auto& alert : batch) onMessage(alert.topic, alert.payload);
  // A line went out less than a second ago: its timer writes the next one.
  if (!dropLog_) logDrops();
}

// Logs what was dropped since the last line, then sets a timer that looks again; with nothing new
// it sets none. If 5 flooded and 3 long ones were logged and the totals are now 12 and 3, the line
// says 7 dropped, 15 in all.
void MqttPush::logDrops() {
  uint64_t flooded = 0;
  {
    std::lock_guard lock(mutex_);
    flooded = flooded_;
  }
  const uint64_t tooLong = tooLong_;
  if (flooded == loggedFlooded_ && tooLong == loggedTooLong_) return;
  const uint64_t now = flooded - loggedFlooded_ + tooLong - loggedTooLong_;
  backendLog("push: dropped " + std::to_string(now) + " messages (" + std::to_string(flooded - loggedFlooded_) +
             " beyond the newest " + std::to_string(kMaxQueuedAlerts) + ", " +
             std::to_string(tooLong - loggedTooLong_) + " longer than " + std::to_string(kMaxAlertBytes) + " bytes); " +
             std::to_string(flooded + tooLong) + " in all");
  loggedFlooded_ = flooded;
  loggedTooLong_ = tooLong;
  dropLog_ = timers().after(kDropLogMs, [this] { logDrops(); });
}

// ---- network thread

void MqttPush::post(std::function<void(MqttPush&)> work) {
  std::weak_ptr<MqttPush*> alive = alive_;
  inbox_.post([alive, work = std::move(work)] {
    if (auto self = alive.lock()) work(**self);
  });
}

void MqttPush::wake() {
  const char b = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &b, 1);
}

bool MqttPush::stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

// Holds at most kMaxQueuedAlerts messages: when full, the oldest gives way to the new one and is
// counted.
void MqttPush::queueAlert(std::string topic, std::string payload) {
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    if (alerts_.size() >= kMaxQueuedAlerts) {
      alerts_.pop_front();
      ++flooded_;
    }
    alerts_.push_back({std::move(topic), std::move(payload)});
    post = !deliveryPosted_;
    deliveryPosted_ = true;
  }
  // One delivery waits in the inbox at a time, however many messages come.
  if (post) this->post([](MqttPush& self) { self.deliverQueued(); });
}

// Each pass is one connection attempt and posts one onSessionEnded(), whatever the outcome. That
// call's timer sets connectNow_ again, so without it the thread would wait here until stopped.
void MqttPush::run() {
  while (true) {
    {
      // The first connection goes at once; each later one when the loop's wait ends.
      std::unique_lock lock(mutex_);
      threadCv_.wait(lock, [this] { return stopping_ || connectNow_; });
      if (stopping_) return;
      connectNow_ = false;
    }
    ++attempts_;
    SessionEnd end;
    const int fd = connectSocket();
    if (fd >= 0) {
      end = session(fd);
      ::close(fd);
    } else {
      // A non-zero value tells the loop that no connection was made. inet_pton leaves errno alone
      // when it cannot parse the text, hence the fallback.
      end.connectError = errno ? errno : ECONNREFUSED;
    }
    post([end](MqttPush& self) { self.onSessionEnded(end); });
  }
}

// Returns a connected socket, or -1. The socket starts non-blocking so that poll() can bound the
// connection time.
int MqttPush::connectSocket() {
  const bool v6 = options_.host.find(':') != std::string::npos;
  sockaddr_storage addr{};
  socklen_t len = 0;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(uint16_t(options_.port));
    if (::inet_pton(AF_INET6, options_.host.c_str(), &a->sin6_addr) != 1) return -1;
    len = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    a->sin_family = AF_INET;
    a->sin_port = htons(uint16_t(options_.port));
    if (::inet_pton(AF_INET, options_.host.c_str(), &a->sin_addr) != 1) return -1;
    len = sizeof *a;
  }
  const int fd = ::socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    if (errno != EINPROGRESS) {
      // close() may overwrite errno, which run() reports as the cause.
      const int err = errno;
      ::close(fd);
      errno = err;
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t errLen = sizeof err;
    // Being writable is not yet success: SO_ERROR tells how the connection attempt ended. On a
    // timeout err is still 0 and becomes ETIMEDOUT.
    if (::poll(&p, 1, kConnectTimeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0 ||
        err != 0) {
      ::close(fd);
      errno = err ? err : ETIMEDOUT;
      return -1;
    }
  }
  // Blocking from here, with a bound on every send; reads wait in poll().
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  timeval tv{kSendTimeoutS, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Repeats until all bytes are out, since send() may take a part. After false a packet may be half
// sent, so the connection cannot be used for another. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE.
bool MqttPush::sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    sent += size_t(n);
  }
  return true;
}

// Sends CONNECT, then repeats: wait, drain the wake-up pipe, read and handle packets, and, once
// accepted, send the queue and any ping due. Returns how the session ended; the caller closes the
// socket.
MqttPush::SessionEnd MqttPush::session(int fd) {
  {
    // What was queued for an earlier connection is made anew once this one is accepted.
    std::lock_guard lock(mutex_);
    out_.clear();
  }
  mqtt::ConnectDesc desc{clientId_, options_.user, options_.password, kKeepAliveS, uint32_t(kMaxPacketBytes)};
  Connection c{fd};
  SessionEnd end;
  std::string connect = mqtt::connectPacket(desc);
  bool ok = sendAll(fd, connect);
  // Copies of the password live no longer than needed.
  std::fill(connect.begin(), connect.end(), '\0');
  std::fill(desc.password.begin(), desc.password.end(), '\0');
  const auto opened = Steady::now();
  auto lastSent = Steady::now(), lastRead = Steady::now();
  bool pingOut = false;
  // Never more than one packet of kMaxPacketBytes and one read behind it.
  std::string in;
  char buf[kReadChunk];
  while (ok && !stopping()) {
    // Wake for the next keep-alive duty, or at the CONNACK deadline.
    int64_t waitMs = c.accepted ? kKeepAliveS * 1000 - msSince(lastSent) : kConnackTimeoutMs - msSince(opened);
    // With the last read at 0 s and a ping sent at 30 s, the next ping would be due at 60 s; this
    // wakes the loop at 45 s to notice the silence.
    if (c.accepted && pingOut) waitMs = std::min<int64_t>(waitMs, kKeepAliveS * 1500 - msSince(lastRead));
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    // poll() takes a negative time as no limit, so a deadline already past becomes 0.
    const int n = ::poll(p, 2, int(std::max<int64_t>(waitMs, 0)));
    if (n < 0 && errno != EINTR) break;
    // Emptied before the queue is taken further down: a packet queued after that leaves a fresh
    // byte and the next poll() returns at once.
    if (p[1].revents & POLLIN)
      while (::read(wakeRead_, buf, sizeof buf) > 0) {
      }
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) break;
      lastRead = Steady::now();
      pingOut = false;
      in.append(buf, size_t(got));
      mqtt::Packet packet;
      uint64_t announced = 0;
      mqtt::Frame f;
      Next next = Next::Go;
      // One read can complete several packets, or none; an incomplete one stays in `in` until more
      // bytes come.
      while (next == Next::Go &&
             (f = mqtt::takePacket(in, kMaxPacketBytes, packet, announced)) == mqtt::Frame::Complete)
        next = handle(c, packet);
      if (next != Next::Go) {
        end.brokerFault = next == Next::Fault;
        break;
      }
      if (f == mqtt::Frame::TooLarge) {
        end.brokerFault = true;
        post([announced](MqttPush& self) {
          ++self.oversized_;
          backendLog("push: the broker sent a packet of " + std::to_string(announced) + " bytes (at most " +
                     std::to_string(kMaxPacketBytes) + "); connection dropped");
        });
        break;
      }
      if (f == mqtt::Frame::Malformed) {
        end.brokerFault = true;
        post([](MqttPush&) { backendLog("push: the broker sent a malformed packet; connection dropped"); });
        break;
      }
    }
    // Until the CONNACK comes nothing queued is sent, and other traffic does not extend the
    // deadline.
    if (!c.accepted) {
      if (msSince(opened) >= kConnackTimeoutMs) break;
      continue;
    }
    std::vector<Outgoing> out;
    {
      std::lock_guard lock(mutex_);
      out.swap(out_);
    }
    for (const auto& packet : out) {
      if (!(ok = sendAll(fd, packet.bytes))) break;
      // Noted before the next read on this same thread, so the answer cannot be handled first.
      if (packet.ackId) c.awaiting.insert(packet.ackId);
      lastSent = Steady::now();
    }
    if (!ok) break;
    // Nothing read for one and a half keep-alives, a ping included: the broker is gone.
    if (pingOut && msSince(lastRead) >= kKeepAliveS * 1500) break;
    // Measured from the last queued packet or ping; the PUBACKs that handle() sends do not put it
    // off.
    if (msSince(lastSent) >= kKeepAliveS * 1000) {
      ok = sendAll(fd, mqtt::pingreqPacket());
      lastSent = Steady::now();
      pingOut = true;
    }
  }
  if (stopping()) sendAll(fd, mqtt::disconnectPacket());
  end.accepted = c.accepted;
  return end;
}

// Go continues the session, End closes it without blame, and Fault closes it and keeps the session
// from counting as good when the next wait is chosen.
MqttPush::Next MqttPush::handle(Connection& c, const mqtt::Packet& p) {
  if (!c.accepted) {
    // The first packet must be the CONNACK.
    const auto reason = mqtt::connackReason(p);
    if (!reason) {
      post([](MqttPush&) {
        backendLog("push: the broker answered the connection with no CONNACK; connection dropped");
      });
      return Next::Fault;
    }
    post([r = *reason](MqttPush& self) { self.onConnected(r); });
    c.accepted = *reason == 0;
    return c.accepted ? Next::Go : Next::End;
  }
  switch (p.type) {
    case mqtt::kPublish: {
      auto m = mqtt::parsePublish(p);
      // Subscribed at QoS 1: a QoS 2 message is the broker's fault.
      if (!m || m->qos > 1) return Next::Fault;
      ++received_;
      // Acknowledged on arrival, before the app sees it: for the broker the message is done even
      // if the queue drops it later.
      if (m->qos == 1 && !sendAll(c.fd, mqtt::pubackPacket(m->id))) return Next::End;
      // Only the length matters past the cap; longer ones are dropped on the loop thread.
      if (m->payload.size() > kMaxAlertBytes) m->payload.resize(kMaxAlertBytes + 1);
      queueAlert(std::move(m->topic), std::move(m->payload));
      return Next::Go;
    }
    case mqtt::kSuback:
    case mqtt::kUnsuback: {
      const auto a = mqtt::parseAck(p);
      // Each acknowledgement answers a request sent on this connection, once: so
      // acknowledgements post no more work than the loop asked for.
      if (!a || c.awaiting.erase(a->id) == 0) {
        post([](MqttPush&) { backendLog("push: the broker acknowledged nothing asked; connection dropped"); });
        return Next::Fault;
      }
      post([sub = p.type == mqtt::kSuback, a = *a](MqttPush& self) { self.onAck(sub, a.id, a.reason); });
      return Next::Go;
    }
    // Nothing to do: the read itself has already cleared the outstanding ping, and this client
    // publishes nothing that a PUBACK could answer.
    case mqtt::kPingresp:
    case mqtt::kPuback:
      return Next::Go;
    case mqtt::kDisconnect:
      return Next::End;
    default:
      post([type = int(p.type)](MqttPush&) {
        backendLog("push: the broker sent a packet of type " + std::to_string(type) + "; connection dropped");
      });
      return Next::Fault;
  }
}

}  // namespace rt
