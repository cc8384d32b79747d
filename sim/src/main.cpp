// zelvo-sim: the cloud service and the devices on loopback.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>

#include "app/Simulator.h"

// Runs in a fixed order: read the options, block the stop signals, start the simulator, print
// where everything listens, sleep until a signal comes, stop. The exit code is 1 when the start
// fails and 0 after a stop by signal.
int main(int argc, char** argv) {
  SimOptions o;
  CLI::App cli{"zelvo-sim: the Zelvo cloud service and devices, played on loopback"};
  cli.add_option("--state-dir", o.stateDir, "Directory of the database, certificate, log and endpoints file")
      ->required();
  // Any seed other than "demo" is a command-line error; without the option o.seed keeps its
  // default.
  cli.add_option("--seed", o.seed, "Seed a home: demo")->check(CLI::IsMember({"demo"}));
  cli.add_option("--https-port", o.httpsPort, "Port of the HTTPS service (0: a free port)");
  cli.add_option("--graph-port", o.graphPort, "Port of the graph pages (0: a free port)");
  cli.add_option("--ap-port", o.apPort, "Port of the first set-up access point (0: a free port)");
  cli.add_option("--admin-port", o.adminPort, "Port of the admin interface (0: a free port)");
  // PositiveNumber refuses zero as well as negative speeds.
  cli.add_option("--speed", o.speed, "How much faster device time runs")->check(CLI::PositiveNumber);
  cli.add_option("--demo-user", o.demoUser, "User name of the demo account");
  cli.add_flag("--lenient", o.lenient, "Take requests that break their endpoint's exact form (for trying by hand)");
  // The range includes both ends, so the longest delay is 600000 ms, ten minutes.
  cli.add_option("--publish-delay-ms", o.publishDelayMs,
                 "Time a device takes to act on a publish-state record (0: at once)")
      ->check(CLI::Range(0, 600000));
  cli.add_option("--join-delay-ms", o.joinDelayMs,
                 "Time a set-up device takes to get onto its home network after its configuration (0: at once)")
      ->check(CLI::Range(0, 600000));
  cli.add_option("--join-after-polls", o.joinAfterPolls,
                 "Instead of the delay: a set-up device is heard from its account's N-th status request on")
      ->check(CLI::Range(0, 100000));
  cli.add_option("--idle-timeout", o.idleSeconds, "Seconds after which an idle connection is closed")
      ->check(CLI::Range(1, 3600));
  // The environment keeps the password out of the process list.
  cli.add_option("--demo-password", o.demoPassword, "Password of the demo account")->envname("ZELVO_SIM_DEMO_PASSWORD");
  cli.add_option("--push-url", o.pushUrl,
                 "Push broker mqtt://HOST:PORT on loopback: publish the devices' switch alerts");
  cli.add_option("--push-user", o.pushUser,
                 "The service's account at the push broker (its password: ZELVO_SIM_PUSH_PASSWORD)");
  // The macro returns from main by itself on --help or a bad option, so nothing below has started
  // by then.
  CLI11_PARSE(cli, argc, argv);
  // Read from the environment only: there is no option for it, so it cannot show up among the
  // process's arguments. When the variable is unset, o.pushPassword keeps its default.
  if (const char* password = std::getenv("ZELVO_SIM_PUSH_PASSWORD")) o.pushPassword = password;

  // Signals are taken by sigwait below; every thread started from here on
  // inherits the mask. A peer that goes away mid-write must not kill us.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This has to come before the Simulator is made. A thread with these signals unblocked could
  // receive SIGTERM with its default action, which ends the process without sim.stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a closed connection then fails with EPIPE, which the writer can handle as an
  // ordinary error.
  signal(SIGPIPE, SIG_IGN);

  Simulator sim(o);
  if (const auto error = sim.start()) {
    std::cerr << "zelvo-sim: " << *error << "\n";
    sim.stop();
    return 1;
  }
  // Printed only after a successful start, because a port option of 0 leaves the choice of port to
  // the start-up.
  std::cout << "service " << sim.serviceUrl() << "\n"
            << "graph   " << sim.graphUrl() << "\n"
            << "ca      " << sim.caPath() << "\n"
            << "ap      " << sim.apAddress() << " (device " << sim.startupSetupId() << " in set-up mode)\n"
            << "admin   " << sim.adminUrl() << "\n"
            << "log     " << sim.logPath() << "\n"
            << "mode    " << (o.lenient ? "lenient" : "strict: refused requests also go to refused.log")
            << ", publish delay " << o.publishDelayMs << " ms\n";
  // When this run did not seed the home, the added words tell the user that the password is the
  // one from the first seeding, not necessarily the one given now.
  if (o.seed == "demo")
    std::cout << "user    " << o.demoUser << " (password: the --demo-password setting or ZELVO_SIM_DEMO_PASSWORD"
              << (sim.seededNow() ? "" : ", as when the home was first seeded") << ")\n";
  // A complete command line for the app. std::endl flushes the whole block, so a program reading
  // this output through a pipe gets it before main blocks below.
  std::cout << "app     zelvo --service-url " << sim.serviceUrl() << " --graph-url " << sim.graphUrl() << " --ca-file "
            << sim.caPath() << " --ap-address " << sim.apAddress() << std::endl;

  int received = 0;
  // Either signal is consumed here on the main thread rather than in a handler, so the stop that
  // follows may take locks and join threads.
  sigwait(&stopSignals, &received);
  sim.stop();
  std::cout << "zelvo-sim: stopped" << std::endl;
  return 0;
}
