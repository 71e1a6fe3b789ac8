/*
 * Checks parseOptions through parse, which puts a program name in front so each case lists only
 * the real arguments. It covers the defaults with no arguments, every option set at once, and help
 * or bad input that tells the caller to exit with a message and a code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BuildConfig.h"
#include "host/Options.h"

namespace host {
namespace {

OptionsResult parse(std::vector<const char*> args) {
  // parseOptions takes argv-style input whose first element is the program name; the vector's
  // storage outlives the call.
  args.insert(args.begin(), "taluno");
  return parseOptions(int(args.size()), args.data());
}

TEST(Options, DefaultsAndEveryOption) {
  auto d = parse({});
  ASSERT_FALSE(d.exit);
  EXPECT_EQ(d.options.baseUrl, config::kBaseUrl);
  EXPECT_EQ(d.options.height(), 568.f);
  EXPECT_EQ(d.options.scale, 2.f);
  EXPECT_FALSE(d.options.headless);

  auto r = parse({"--base-url", "http://127.0.0.1:9/app/", "--home", "/tmp/h", "--screen", "short",
                  "--system-version", "6.1", "--idiom", "pad", "--headless", "--scale", "1"});
  ASSERT_FALSE(r.exit) << r.output;
  EXPECT_EQ(r.options.baseUrl, "http://127.0.0.1:9/app/");
  EXPECT_EQ(r.options.home, "/tmp/h");
  // The short screen gives a height of 480 points against the default 568.
  EXPECT_EQ(r.options.height(), 480.f);
  EXPECT_EQ(r.options.systemVersion, "6.1");
  EXPECT_EQ(r.options.idiom, Options::Idiom::Pad);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.scale, 1.f);
}

TEST(Options, HelpAndBadArgumentsExitWithAMessage) {
  auto help = parse({"--help"});
  EXPECT_TRUE(help.exit);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);

  // An unknown screen, an out-of-range scale, an unreadable script and an unknown flag must each
  // exit non-zero with some output.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--screen", "wide"}, {"--scale", "9"},
                                       {"--script", "/nonexistent/s.txt"}, {"--bogus"}}) {
    auto r = parse(bad);
    EXPECT_TRUE(r.exit) << bad[0];
    EXPECT_NE(r.exitCode, 0) << bad[0];
    EXPECT_FALSE(r.output.empty()) << bad[0];
  }
}

}  // namespace
}  // namespace host
