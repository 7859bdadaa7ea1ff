// The desktop stand-in of the Java bridge; see java_bridge.h.
#include "sdk/java_bridge.h"

#include <atomic>
#include <map>
#include <set>
#include <mutex>
#include <tuple>
#include <utility>

#include "runtime/core/debug.h"
#include "runtime/core/session.h"

namespace {
// Answers Java lookups from tables that belong to the current session and are filled by SetStatic,
// SetStaticGetter and DefineMethod. A call takes three steps: GetMethodID turns a class, name and
// signature into a number, ConvertArguments wraps the values, and CallVoidMethod checks the number
// against the object's class and records the call until TakeCalls collects it. One mutex per
// session state guards the tables, while the count of live argument lists is a process-wide atomic
// outside it.
struct MethodKey {
  std::string class_name, method, signature;
  // The signature takes part in the order, so overloads of one method are separate keys.
  bool operator<(const MethodKey& o) const {
    return std::tie(class_name, method, signature) < std::tie(o.class_name, o.method, o.signature);
  }
};

struct State {
  // Not recursive: NoObject locks it too, so a caller must have released it first.
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, JavaObject> statics;
  std::map<std::pair<std::string, std::string>, JavaObject> getters;
  std::map<MethodKey, JavaMethodId> methods;
  // The reverse of methods; DefineMethod writes both together.
  std::map<JavaMethodId, MethodKey> method_names;
  std::vector<JavaBridge::Call> calls;
  std::set<std::string> noted;  // lookups already noted in the log
  // Starts at 1 because 0 means that no method was found.
  JavaMethodId next_id = 1;
};

// What the stand-in knows and has noted, for the current session.
State& state() { return Session::Get<State>(); }

// Argument lists hold bridge resources, which are the process's (as a virtual machine's
// references are): they are counted for the process.
std::atomic<int> live_lists{0};

// className() returns a reference, so a null object needs a string that outlives the call.
const std::string kEmpty;

// The desktop has no Java: what the Android build would look up is noted in the log, once for
// each thing looked up in a session, so a lookup repeated every frame does not flood it.
void NoObject(std::string_view what) {
  {
    std::lock_guard lock(state().mutex);
    // insert reports false for a text already in the set, which ends repeated lookups before the
    // log.
    if (!state().noted.insert(std::string(what)).second) return;
  }
  Debug::Log("java bridge (desktop): no object for " + std::string(what));
}
}  // namespace

JavaObject JavaObject::Make(std::string class_name) {
  JavaObject o;
  o.ref_ = std::make_shared<Ref>();
  o.ref_->class_name = std::move(class_name);
  return o;
}

JavaObject JavaObject::MakeList(std::vector<JavaObject> elements) {
  JavaObject o = Make("java.util.ArrayList");
  o.ref_->elements = std::move(elements);
  return o;
}

const std::string& JavaObject::className() const { return ref_ ? ref_->class_name : kEmpty; }

JavaBridge::ArgumentList::ArgumentList(std::vector<JavaValue> values) : values_(std::move(values)), held_(true) { ++live_lists; }
JavaBridge::ArgumentList::~ArgumentList() {
  if (held_) --live_lists;
}
// The hold moves with the values: the count stays the same and the emptied source no longer lowers
// it when destroyed.
JavaBridge::ArgumentList::ArgumentList(ArgumentList&& o) noexcept : values_(std::move(o.values_)), held_(std::exchange(o.held_, false)) {}

JavaObject JavaBridge::GetStatic(std::string_view class_name, std::string_view field) {
  State& s = state();
  {
    // The inner block ends the lock before NoObject, which would otherwise lock the same mutex
    // twice.
    std::lock_guard lock(s.mutex);
    auto it = s.statics.find({std::string(class_name), std::string(field)});
    if (it != s.statics.end()) return it->second;
  }
  NoObject(std::string(class_name) + "." + std::string(field));
  return {};
}

// The signature only appears in the log text; getters are found by class and method name alone.
JavaObject JavaBridge::CallStaticObject(std::string_view class_name, std::string_view method, std::string_view signature) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    auto it = s.getters.find({std::string(class_name), std::string(method)});
    if (it != s.getters.end()) return it->second;
  }
  NoObject(std::string(class_name) + "." + std::string(method) + std::string(signature));
  return {};
}

JavaMethodId JavaBridge::GetMethodID(const JavaObject& object, std::string_view method, std::string_view signature) {
  if (object.IsNull()) {
    NoObject("method " + std::string(method) + std::string(signature) + " on null");
    return 0;
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.methods.find({object.className(), std::string(method), std::string(signature)});
  // An undefined method on a real object gives 0 without a log line, unlike a null object.
  return it == s.methods.end() ? 0 : it->second;
}

JavaBridge::ArgumentList JavaBridge::ConvertArguments(std::vector<JavaValue> values) { return ArgumentList(std::move(values)); }

bool JavaBridge::CallVoidMethod(const JavaObject& object, JavaMethodId method, const ArgumentList& args) {
  if (object.IsNull() || method == 0) return false;
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.method_names.find(method);
  // Class names must match exactly, so an id looked up on one class is refused for an object of
  // another.
  if (it == s.method_names.end() || it->second.class_name != object.className()) return false;
  s.calls.push_back({it->second.class_name, it->second.method, it->second.signature, args.values()});
  return true;
}

// An object that is no list has no elements and so also gives 0.
int JavaBridge::ListSize(const JavaObject& list) { return list.ref_ ? int(list.ref_->elements.size()) : 0; }

JavaObject JavaBridge::ListGet(const JavaObject& list, int index) {
  if (!list.ref_ || index < 0 || size_t(index) >= list.ref_->elements.size()) return {};
  return list.ref_->elements[size_t(index)];
}

void JavaBridge::SetStatic(std::string class_name, std::string field, JavaObject value) {
  std::lock_guard lock(state().mutex);
  state().statics[{std::move(class_name), std::move(field)}] = std::move(value);
}

void JavaBridge::SetStaticGetter(std::string class_name, std::string method, JavaObject value) {
  std::lock_guard lock(state().mutex);
  state().getters[{std::move(class_name), std::move(method)}] = std::move(value);
}

void JavaBridge::DefineMethod(std::string class_name, std::string method, std::string signature) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  MethodKey key{std::move(class_name), std::move(method), std::move(signature)};
  // A repeated definition keeps the first id, so ids already handed out stay valid.
  if (s.methods.count(key)) return;
  JavaMethodId id = s.next_id++;
  s.methods[key] = id;
  s.method_names[id] = key;
}

std::vector<JavaBridge::Call> JavaBridge::TakeCalls() {
  std::lock_guard lock(state().mutex);
  // Hands over the records and leaves the list empty, so the next call returns only what came
  // later.
  return std::exchange(state().calls, {});
}

int JavaBridge::LiveArgumentLists() { return live_lists.load(); }
