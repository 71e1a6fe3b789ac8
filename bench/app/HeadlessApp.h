#pragma once
// The app launched headless the way the host does it (manual clock, phone screen at scale 2,
// the given home and service), run until its first feed page and pictures are in.

#include <memory>
#include <string>
#include <vector>

class TNAppDelegate;

namespace benchapp {

// Null (with a message on stderr) when the launch failed or the feed stayed empty.
std::shared_ptr<TNAppDelegate> launchHeadless(const std::string& baseUrl, const std::string& home);

// "--name value" pairs; false on an unknown name or a missing value. --speed and --runs are
// known only to the programs that pass somewhere to put them.
bool readArgs(int argc, char** argv, std::string& baseUrl, std::string& home, float* speed = nullptr,
              int* runs = nullptr);

// The value at fraction p (0.5: the median, 1: the largest) of the figures; 0 when there are none.
double percentile(std::vector<double> v, double p);

}  // namespace benchapp
