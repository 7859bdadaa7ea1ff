// The coroutine support the routines need: <coroutine> where the standard library has it, and
// <experimental/coroutine> where it still lives there (the web toolchain's clang 14 library),
// its names then brought into std.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
