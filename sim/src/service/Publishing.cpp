/*
 * Takes a state record published for a device and applies it at once or queues it, depending on
 * delay_. The topic names the device and "men" carries the record. Both are taken apart before the
 * world is locked, and the outcome is kept on the device as refused, taken or pending.
 */
#include "service/Publishing.h"

#include "devices/PublishRecord.h"
#include "server/ValueRules.h"
#include "service/Login.h"

namespace {
constexpr std::string_view kTopicEnd = "/estado";
constexpr double kActivationDeviceSeconds = 3;
}  // namespace

void Publishing::install(Router& router) {
  using namespace ValueRules;
  router.add("/zelvo/php/publiestado_up.php/",
             WireForm("?", {{"user"}, {"pass"}, {"topic", stateTopic()}, {"men", publishRecord()}}),
             [this](const Query& q) { return publish(q); });
}

Reply Publishing::publish(const Query& q) {
  if (!loginOk(world_, q, "pass")) return Reply::refused();
  const std::string topic = q.value("topic");
  // The id before the suffix must not be empty: "abc/estado" gives "abc", while "/estado" alone is
  // refused.
  if (topic.size() <= kTopicEnd.size() || topic.compare(topic.size() - kTopicEnd.size(), kTopicEnd.size(), kTopicEnd))
    return Reply::refused();
  const std::string id = topic.substr(0, topic.size() - kTopicEnd.size());
  const std::string recordText = q.value("men");
  const auto record = PublishRecord::parse(recordText);

  std::lock_guard lock(world_.mutex);
  Device* d = world_.ownedDevice(q.value("user"), id);
  if (!d) return Reply::refused();
  d->lastPublish = recordText;
  d->lastPublishSeq = ++world_.publishSeq;
  // Set before the record is judged, so the refusals below can simply return.
  d->lastPublishState = "refused";
  if (!record) return Reply::refused();
  if (record->kind() == PublishRecord::Kind::Activation) {
    // A new device of the same kind shows up a little later.
    const auto delay = static_cast<std::time_t>(kActivationDeviceSeconds / world_.clock.speed() + 0.999);
    // Adding 0.999 before the cast rounds the delay up: at speed 2, 1.5 seconds become 2.
    world_.activations.push_back({d->owner, d->type, cleanZone(record->zone()), world_.clock.realNow() + delay});
    d->lastPublishState = "taken";
    return Reply::text("#");
  }
  // The trial runs on a copy, so a record that does not apply cannot leave the device half
  // changed.
  Device probe = world_.afterPending(*d);
  if (!record->applyTo(probe)) return Reply::refused();
  if (delay_.count() <= 0) {
    record->applyTo(*d);
    d->lastPublishState = "taken";
    world_.settleAndReport(*d);
  } else {
    d->lastPublishState = "pending";
    world_.pendingPublishes.push_back({id, *record, d->lastPublishSeq, std::chrono::steady_clock::now() + delay_});
  }
  return Reply::text("#");
}
