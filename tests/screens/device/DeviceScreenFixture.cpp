/*
 * Turns status records into the comma-separated replies the device screens read, scripts those
 * replies on the test app's HTTP, and reads back what was drawn and sent. A test normally scripts
 * a reply, then opens a screen, which builds the scene and advances the clock far enough for the
 * first poll and the draw after it. The helpers that check results read the app's present texts,
 * draw list and recorded requests, so what they return describes the moment of the call and goes
 * stale once the clock advances.
 */
#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {

// The order here is the order on the wire: fields carry no names in the reply, so moving one
// shifts the meaning of those around it.
std::vector<std::string> ThermostatRow::fields() const {
  return {id,   zona,         temperatura, tempsel,  encendido, presencia, tendencia,   fecha,
          modo, lastDataDate, consumo,     typeCode, histe,     tempmin,   diferencial, atenuar,
          c1,   c2,           c3,          c4,       fondo,     calref,    keyLock};
}

std::vector<std::string> ShortRow::fields() const {
  return {id,        zona,  valueText, targetText,   encendido, presencia,
          tendencia, fecha, modo,      lastDataDate, consumo,   typeCode};
}

std::string joinFields(const std::vector<std::string>& fields) {
  std::string s;
  for (const auto& f : fields) s += f + ",";
  return s;
}

std::string thermostatsReply(const std::vector<ThermostatRow>& records) {
  std::string s = "#";
  for (const auto& r : records) s += joinFields(r.fields());
  return s + "X";
}

std::string shortRowsReply(const std::vector<ShortRow>& records) {
  std::string s;
  for (const auto& r : records) s += joinFields(r.fields());
  return s;
}

// The catch-all rule has to come first: the newest rule wins, so the replies a test scripts later
// take precedence over it.
DeviceScreenTest::DeviceScreenTest(const rt::TestRuntimeOptions& options) : t(options) {
  // Everything not scripted by a test answers nothing and stays open, so no
  // notice comes up unasked.
  t.http().hang("");
  d().user = "ana";
  d().pass = "secreta";
}

void DeviceScreenTest::thermostatsReplyWith(const std::vector<ThermostatRow>& records) {
  t.http().reply(kThermostatStatus, thermostatsReply(records));
}

void DeviceScreenTest::blindsReplyWith(const std::vector<ShortRow>& records) {
  t.http().reply(kBlindsStatus, shortRowsReply(records));
}

void DeviceScreenTest::meters(const std::vector<ShortRow>& records) {
  t.http().reply(kMeterStatus, shortRowsReply(records));
}

// The first tick asks, its reply lands, the next tick draws.
void DeviceScreenTest::openThermostat() {
  thermostatScreen().escenaprincipal();
  t.advance(600);
}

void DeviceScreenTest::openBlinds() {
  blindsScreen().escenaprincipal();
  t.advance(450);
}

void DeviceScreenTest::openMeter() {
  medidor().escenaprincipal();
  t.advance(450);
}

static std::string percentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two characters after the '%', so "%2C" at the very end is still decoded,
    // while a cut-off "%2" is copied as it stands. A '+' is left alone.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> DeviceScreenTest::sentRecords() {
  std::vector<std::string> out;
  for (const auto& url : t.requests(kPublish)) {
    const size_t at = url.find("&men=");
    if (at == std::string::npos) continue;
    // The value is cut at the next raw '&' before it is decoded, so an encoded "%26" inside the
    // record does not end it early.
    const size_t end = url.find('&', at + 5);
    out.push_back(percentDecode(url.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5)));
  }
  return out;
}

std::vector<VisibleText> DeviceScreenTest::textsEqual(const std::string& text) const {
  std::vector<VisibleText> out;
  for (const auto& v : t.texts())
    if (v.text == text) out.push_back(v);
  return out;
}

std::optional<rt::DrawCommand> DeviceScreenTest::drawCommandOf(const std::string& text) const {
  for (const auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Text && c.text == text) return c;
  return std::nullopt;
}

size_t DeviceScreenTest::imageCount(const std::string& file) const {
  size_t n = 0;
  for (const auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Image && c.image == file) ++n;
  return n;
}

bool DeviceScreenTest::touchText(const std::string& text) {
  // With several equal texts the first one is tapped; a caller after a later one, such as a list
  // row, has to tap by position.
  const auto found = textsEqual(text);
  if (found.empty()) return false;
  t.tap(found.front().x + found.front().w / 2, found.front().y + found.front().h / 2);
  return true;
}

}  // namespace zelvo::test
