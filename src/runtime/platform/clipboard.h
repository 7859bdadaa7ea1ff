// The system clipboard, as far as the game writes to it: a text the player asked to copy (the
// daily board's share line). A backend that has a clipboard gives its writer (SDL's in the
// window, the browser's Clipboard API on the page); without one the text is only kept, so the
// headless driver can read what would have been copied. Each session keeps its own.
#pragma once

#include <functional>
#include <string>

class Clipboard {
public:
  // True when the platform took the text.
  using Writer = std::function<bool(const std::string& text)>;
  static void SetWriter(Writer writer);

  // Copies the text: kept as the last copied, then handed to the platform's writer if there is
  // one. False when a writer refused it.
  static bool Copy(const std::string& text);
  static std::string LastCopied();
};
