#include "runtime/scene/component_registry.h"

#include <map>
#include <mutex>

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
  return f;
}
}  // namespace

void ComponentRegistry::Register(std::string type, Factory factory) { factories()[std::move(type)] = std::move(factory); }

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) {
  auto& f = factories();
  auto it = f.find(type);
  return it == f.end() ? nullptr : &it->second;
}
