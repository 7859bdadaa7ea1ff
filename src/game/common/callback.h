// Callback forms that the game hands between its services: a parameterless callback and the
// generic forms with one to five arguments.
#pragma once

#include <functional>

template <typename... Args>
using CallBackOf = std::function<void(Args...)>;

using CallBack = std::function<void()>;
