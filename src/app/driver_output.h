// Where the driver prints: text and numbers written with <<, in the forms a std::ostream with
// its default format gives them, without the streams themselves (their locale machinery is most
// of what they would add to the page's program). The page and the tests collect the text in a
// string (StringDriverOutput); the headless program writes it to standard output.
#pragma once

#include <string>
#include <string_view>

class DriverOutput {
public:
  virtual ~DriverOutput() = default;
  // The printed text, piece by piece, in order.
  virtual void Write(std::string_view text) = 0;
  // The end of a command's output: what was written is handed on now.
  virtual void Flush() {}

  DriverOutput& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  // Without it a literal would be printed as a bool, the better conversion.
  DriverOutput& operator<<(const char* text) { return *this << std::string_view(text); }
  DriverOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
  // A character as itself, whatever its signedness, as the streams print one.
  DriverOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
  DriverOutput& operator<<(signed char c) { return *this << char(c); }
  DriverOutput& operator<<(unsigned char c) { return *this << char(c); }
  // 1 or 0.
  DriverOutput& operator<<(bool b) { return *this << (b ? '1' : '0'); }
  // Whole numbers in decimal.
  DriverOutput& operator<<(int v);
  DriverOutput& operator<<(long v);
  DriverOutput& operator<<(long long v);
  DriverOutput& operator<<(unsigned v);
  DriverOutput& operator<<(unsigned long v);
  DriverOutput& operator<<(unsigned long long v);
  // %g at 6 significant digits (float_text::General); a float is printed as the double it widens to.
  DriverOutput& operator<<(double v);
  // No pointer is printed: its text differs from one C library to another, and without this any
  // pointer would be taken for a bool.
  DriverOutput& operator<<(const void*) = delete;
};

// The output kept as text, for a front end that hands it on later (the page) and for the tests.
class StringDriverOutput final : public DriverOutput {
public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& str() const { return text_; }
  // The text printed so far; the output is empty after it.
  std::string Take();

private:
  std::string text_;
};
