#include "app/driver_output.h"

#include <charconv>
#include <utility>

#include "runtime/core/float_text.h"

namespace {
template <class Integer>
DriverOutput& WriteInteger(DriverOutput& out, Integer v) {
  char text[24];  // the longest, -9223372036854775808, has 20
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  (void)ec;  // cannot fail: the buffer holds every value of the type
  return out << std::string_view(text, size_t(end - text));
}
}  // namespace

DriverOutput& DriverOutput::operator<<(int v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(long v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(long long v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(unsigned v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(unsigned long v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(unsigned long long v) { return WriteInteger(*this, v); }
DriverOutput& DriverOutput::operator<<(double v) { return *this << float_text::General(v); }

std::string StringDriverOutput::Take() { return std::exchange(text_, {}); }
