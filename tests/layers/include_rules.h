// The layer order as the build states it (the table CMakeLists.txt writes) and the check of the
// sources against it: every #include of a file under src/ must stay in its own layer or go to a
// layer it may use, only the SDL layer includes SDL, and only the browser layer calls the
// browser.
#pragma once

#include <filesystem>
#include <istream>
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Layer {
  std::string name;
  std::string dir;       // relative to the repository ("src/runtime/scene")
  std::string platform;  // "sdl", "browser", or empty
  std::vector<std::string> uses;
};

// One line a layer: "name dir platform-or-dash uses..."; "#" starts a comment line.
std::vector<Layer> ReadTable(std::istream& in);

// What is wrong with the table itself: a use of a layer not in it, and any loop of uses.
std::vector<std::string> CheckTable(const std::vector<Layer>& table);

// The layers `layer` may use: those it names and, in turn, what they may use.
std::set<std::string> MayUse(const std::vector<Layer>& table, const Layer& layer);
// The layers a layer of the table may use: those it names and, in turn, what they may use; none
// for a name that is no layer.
std::set<std::string> MayUse(const std::vector<Layer>& table, const std::string& name);

struct Violation {
  std::string file;  // relative to the repository
  int line = 0;      // 1-based; 0 for the file as a whole
  std::string what;
};
std::string ToString(const Violation& v);

// Reads every .h and .cpp file under repo/src. Besides the includes: a file named as a front end's
// piece ("x_web.cpp"), and an implementation of the device (Platform) outside the backends
// (src/backend/...).
std::vector<Violation> CheckSources(const std::filesystem::path& repo, const std::vector<Layer>& table);

}  // namespace layers
