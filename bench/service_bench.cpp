// Parsing the service's replies: status replies of every size a home has (1, 5 and
// 20 devices), a 1 MB reply of bare commas, and the small message, device-type and
// consumption replies; building a request address with its loggable form.
#include <string>

#include <benchmark/benchmark.h>

#include "service/ConsumptionReply.h"
#include "service/DeviceTypes.h"
#include "service/MessageReply.h"
#include "service/PublishRecords.h"
#include "service/Requests.h"
#include "service/StatusReply.h"

namespace {

using namespace zelvo;

// Records of 23 fields between a "#" and a closing newline, the two characters that
// thermostatFields takes off before parsing.
std::string thermostatReply(int devices) {
  std::string s = "#";
  for (int k = 0; k < devices; ++k)
    s += "Z" + std::to_string(k) +
         ",Salon principal,20.4,21.5,1,0,S,202612231000,MANUAL,202612231010,35,ZELVO,0.5,7,1,NO,1,2,3,4,2,C,SI,";
  return s + "\n";
}

// Blinds records have 12 fields and no framing, so the benchmark passes them to the parser as they
// are.
std::string blindsReply(int devices) {
  std::string s;
  for (int k = 0; k < devices; ++k)
    s += "P" + std::to_string(k) + ",Cocina,35,40,0,0,B,202612231000,MANUAL,202612231010,0,PERSI,";
  return s;
}

// Times stripping the frame and applying the fields. Datos and Globals are made anew in each
// iteration because the parse writes into them, so their construction is part of the figure.
void BM_ThermostatStatus(benchmark::State& state) {
  const std::string reply = thermostatReply(int(state.range(0)));
  for (auto _ : state) {
    Datos d;
    Globals g;
    // Selects the first record's device, so the parse has a selected device to find.
    d.idzelvo = "Z0";
    benchmark::DoNotOptimize(applyStatusFields(thermostatFields(reply), DeviceKind::Thermostat, d, g));
  }
  // Lets the 1, 5 and 20 device cases be compared as bytes per second, whatever their reply size.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply.size()));
}
BENCHMARK(BM_ThermostatStatus)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// No device is selected here, so the parse starts from an empty idzelvo.
void BM_BlindsStatus(benchmark::State& state) {
  const std::string reply = blindsReply(int(state.range(0)));
  for (auto _ : state) {
    Datos d;
    Globals g;
    benchmark::DoNotOptimize(applyStatusFields(reply, DeviceKind::Blinds, d, g));
  }
}
BENCHMARK(BM_BlindsStatus)->Arg(5)->Unit(benchmark::kMicrosecond);

// A worst case for splitting: 1,048,576 empty fields, enough for 45,590 whole records of 23 with 6
// fields left over, and no id in any of them.
void BM_StatusOneMegabyteOfCommas(benchmark::State& state) {
  const std::string reply = "#" + std::string(1 << 20, ',') + "x";
  for (auto _ : state) {
    Datos d;
    Globals g;
    benchmark::DoNotOptimize(applyStatusFields(thermostatFields(reply), DeviceKind::Thermostat, d, g));
  }
}
BENCHMARK(BM_StatusOneMegabyteOfCommas)->Unit(benchmark::kMillisecond);

// The three parsers share one figure, so a change in it does not tell which of them moved.
void BM_SmallReplies(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseServerMessage("#0,Aviso,Revise el filtro del equipo,M7,"));
    benchmark::DoNotOptimize(parseDeviceTypes("#ZELVO,PERSI,CONSU,"));
    benchmark::DoNotOptimize(parseConsumption("#152.5"));
  }
}
BENCHMARK(BM_SmallReplies)->Unit(benchmark::kMicrosecond);

// The values hold a space, an accented letter and an "&", which need escaping in an address. The
// password goes in through addSecret, which sets it apart for the loggable form.
void BM_PublishRequest(benchmark::State& state) {
  for (auto _ : state) {
    Request r("https://127.0.0.1:8443", "/zelvo/php/publiestado_up.php/", "?");
    r.add("user", "ana maría").addSecret("pass", "p&ss").add("topic", "Z1/estado").add("men", targetRecord(21.456));
    benchmark::DoNotOptimize(r.url());
    benchmark::DoNotOptimize(r.loggable());
  }
}
BENCHMARK(BM_PublishRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
