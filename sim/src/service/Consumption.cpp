/*
 * Sums a device's recorded energy over a range and stores its monthly target, both through World.
 * Each handler checks the login first, then parses its values, and only then takes the world's
 * lock to look up the device under its account. Every failed step returns the same refusal, before
 * anything is changed.
 */
#include "service/Consumption.h"

#include "server/ValueRules.h"
#include "service/Login.h"
#include "service/SampleRange.h"
#include "text/NumberText.h"

void Consumption::install(Router& router) {
  using namespace ValueRules;
  router.add(
      "/zelvo/php/calcular_consumo.php/",
      WireForm("?", {{"idzelvo"}, {"inicio", monthStart()}, {"fin", minuteStampWithSeconds()}, {"user"}, {"newpass"}}),
      [this](const Query& q) { return accumulated(q); });
  router.add("/zelvo/php/cambiar_consumo_mensual.php/",
             WireForm("?", {{"idzelvo"}, {"consumo", shortestNumber()}, {"user"}, {"newpass"}}),
             [this](const Query& q) { return setMonthlyTarget(q); });
}

Reply Consumption::accumulated(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto range = SampleRange::fromQuery(q, false);
  if (!range) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  const Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d) return Reply::refused();
  // Ranges that meet at a sample's time count it once, in the earlier one.
  double wh = 0;
  // Each sample carries the energy drawn since the one before it, so one
  // taken right at the start belongs to the time before the range.
  for (const Sample& s : range->of(world_.samples[d->id]))
    if (s.t > range->from) wh += s.energy;
  // Samples are in Wh, so a sum of 1234 is answered as "#1.23".
  return Reply::text("#" + NumberText::format(wh / 1000.0, 2));
}

Reply Consumption::setMonthlyTarget(const Query& q) {
  if (!loginOk(world_, q)) return Reply::refused();
  const auto target = NumberText::parse(q.value("consumo"));
  // The form's number rule lets -1.5 through, so negatives are refused here; 0 is accepted.
  if (!target || *target < 0) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d || !d->kind().monthlyTarget) return Reply::refused();
  d->manualTarget = *target;
  world_.settleAndReport(*d);
  return Reply::text("#");
}
