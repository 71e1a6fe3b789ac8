// taluno-local-service: the news service with its demo data on loopback, until killed.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "LocalService.h"

int main(int argc, char** argv) {
  CLI::App app{"Serves the taluno news service with demo data on 127.0.0.1."};
  int port = 8080;
  app.add_option("--port", port, "TCP port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
  int rtt = 0;
  app.add_option("--rtt", rtt, "simulated round trip in ms: one per answer, one more on a new connection")
      ->check(CLI::Range(0, 60000));
  // CLI11_PARSE returns from main with the parser's exit code on help or bad options, so nothing
  // below runs in that case.
  CLI11_PARSE(app, argc, argv);

  // SIGINT and SIGTERM are blocked rather than handled, so that sigwait below receives them
  // synchronously on this thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads exist, so they inherit it

  localservice::LocalService service;
  service.setRoundTripMs(rtt);
  // Exit status 1 when the service fails to start.
  if (!service.start(port)) return 1;
  std::printf("listening on %s\n", service.baseUrl().c_str());
  std::printf("demo user: %s / %s (mobile %s)\n", localservice::LocalService::kDemoUserName,
              localservice::LocalService::kDemoPassword, localservice::LocalService::kDemoMobile);
  // Flushed so a parent reading piped output sees the address at once, since a piped stdout is
  // fully buffered.
  std::fflush(stdout);

  int received = 0;
  // Blocks until SIGINT or SIGTERM arrives; which one arrived is ignored.
  sigwait(&signals, &received);
  service.stop();
  return 0;
}
