// The bridge to the Android platform's Java side: the current activity, static fields and getters
// of Java classes, and calls of Java methods by name and signature. This is the desktop stand-in:
// there is no Java here, so every lookup answers "no object" (a null reference) and says so in the
// log, unless a test or the simulated advertising platform has put an object of its own in place.
// Calls on such objects are recorded, so a caller's use of the bridge can be checked. What was put
// in place and recorded belongs to the current session (runtime/core/session.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A reference to a Java object; an empty reference is Java's null.
class JavaObject {
public:
  JavaObject() = default;
  // An object that exists on this side only (the stand-in's own objects).
  static JavaObject Make(std::string class_name);
  // A java.util.List holding the given elements.
  static JavaObject MakeList(std::vector<JavaObject> elements);

  bool IsNull() const { return !ref_; }
  explicit operator bool() const { return bool(ref_); }
  const std::string& className() const;
  bool operator==(const JavaObject& o) const { return ref_ == o.ref_; }
  const void* identity() const { return ref_.get(); }

private:
  friend class JavaBridge;
  struct Ref {
    std::string class_name;
    std::vector<JavaObject> elements;  // for lists
  };
  std::shared_ptr<Ref> ref_;
};

using JavaValue = std::variant<bool, int32_t, int64_t, float, double, std::string, JavaObject>;

// A method found on an object's class; 0 when there is none.
using JavaMethodId = uint64_t;

class JavaBridge {
public:
  // Arguments converted for a call. They hold bridge resources until released; the destructor
  // releases them, so a failed call cannot leak them.
  class ArgumentList {
  public:
    ArgumentList() = default;
    explicit ArgumentList(std::vector<JavaValue> values);
    ~ArgumentList();
    ArgumentList(ArgumentList&& o) noexcept;
    ArgumentList& operator=(ArgumentList&&) = delete;
    ArgumentList(const ArgumentList&) = delete;
    const std::vector<JavaValue>& values() const { return values_; }

  private:
    std::vector<JavaValue> values_;
    bool held_ = false;
  };

  // A static field of a Java class ("com.unity3d.player.UnityPlayer", "currentActivity").
  static JavaObject GetStatic(std::string_view class_name, std::string_view field);
  // A static method returning an object (a manager's getter).
  static JavaObject CallStaticObject(std::string_view class_name, std::string_view method, std::string_view signature);

  // Looks up a method by name and signature on the object's class.
  static JavaMethodId GetMethodID(const JavaObject& object, std::string_view method, std::string_view signature);
  static ArgumentList ConvertArguments(std::vector<JavaValue> values);
  // Calls a method returning nothing; false when the object is null or the method unknown.
  static bool CallVoidMethod(const JavaObject& object, JavaMethodId method, const ArgumentList& args);
  // java.util.List access: size() and get(i); 0 and null for anything that is not a list.
  static int ListSize(const JavaObject& list);
  static JavaObject ListGet(const JavaObject& list, int index);

  // The stand-in's own controls.
  static void SetStatic(std::string class_name, std::string field, JavaObject value);
  static void SetStaticGetter(std::string class_name, std::string method, JavaObject value);
  static void DefineMethod(std::string class_name, std::string method, std::string signature);
  struct Call {
    std::string class_name, method, signature;
    std::vector<JavaValue> args;
  };
  static std::vector<Call> TakeCalls();
  // Converted argument lists not yet released.
  static int LiveArgumentLists();
};
