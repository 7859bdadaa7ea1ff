// Helpers shared by the save tests; see save_bytes.h.
#include "save_bytes.h"

#include <fstream>
#include <iterator>

#include "game/persistence/byte_array_stream.h"
#include "game/persistence/save_file.h"
#include "game/persistence/utf16_text.h"

namespace save_test {

namespace {
void Int32(Bytes& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
Bytes Set(Bytes b, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) b.at(at++) = v;
  return b;
}
}  // namespace

Bytes ExpectedFile(const std::string& ascii) {
  Bytes out = {0x00};
  Int32(out, 1);
  Int32(out, -1);
  Int32(out, 1);
  Int32(out, 0);
  out.push_back(0x0F);
  Int32(out, 1);
  Int32(out, int32_t(ascii.size() * 2));
  out.push_back(0x02);
  for (char c : ascii) {
    out.push_back(uint8_t(c));
    out.push_back(0);
  }
  out.push_back(0x0B);
  return out;
}

Bytes StreamOf(const Bytes& elements) { return ByteArrayStream::Write(elements); }

Bytes StreamOfText(const std::string& utf8) { return StreamOf(Utf16Text::Encode(utf8).value()); }

Bytes ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<Damaged> DamagedFiles() {
  const Bytes good = ExpectedFile(kFreshText);  // 258 bytes, length 230 at offset 22
  Bytes trailing = good;
  trailing.insert(trailing.end(), {'x', 'y', 'z'});
  Bytes odd = Utf16Text::Encode(kFreshText).value();
  odd.pop_back();
  Bytes too_big = StreamOf(Bytes(SaveFile::kMaxBytes, 0x20));
  // n arrays inside one another as the value of "isTouch": n + 1 levels with the object.
  auto nested = [](size_t n) { return "{\"isTouch\":" + std::string(n, '[') + std::string(n, ']') + "}"; };

  return {
      {"empty file", {}, "shorter than the 28"},
      {"cut after the header record type", Bytes(good.begin(), good.begin() + 1), "shorter"},
      {"cut after the header", Bytes(good.begin(), good.begin() + 17), "shorter"},
      {"cut inside the array record", Bytes(good.begin(), good.begin() + 27), "shorter"},
      {"cut inside the text", Bytes(good.begin(), good.begin() + 100), "array length 230 is larger than the 72"},
      {"cut before the message end", Bytes(good.begin(), good.end() - 1), "array length 230 is larger than the 229"},
      {"header record type", Set(good, 0, {0x01}), "record type at offset 0 is 1, expected 0"},
      {"root object id", Set(good, 1, {0x02}), "root object id at offset 1 is 2, expected 1"},
      {"header id", Set(good, 5, {0xFE}), "header id at offset 5 is -2, expected -1"},
      {"major version", Set(good, 9, {0x02}), "major version at offset 9 is 2"},
      {"minor version", Set(good, 13, {0x01}), "minor version at offset 13 is 1"},
      {"array record type", Set(good, 17, {0x10}), "record type at offset 17 is 16, expected 15"},
      {"array object id", Set(good, 18, {0x02}), "array object id at offset 18 is 2, expected 1"},
      {"negative length", Set(good, 22, {0xFF, 0xFF, 0xFF, 0xFF}), "negative (-1)"},
      {"most negative length", Set(good, 22, {0x00, 0x00, 0x00, 0x80}), "negative (-2147483648)"},
      {"largest length", Set(good, 22, {0xFF, 0xFF, 0xFF, 0x7F}), "array length 2147483647 is larger than the 230"},
      {"length one too large", Set(good, 22, {0xE7}), "array length 231 is larger than the 230"},
      {"length two too small", Set(good, 22, {0xE4}), "record type at offset 255 is 125, expected 11 (message end)"},
      {"primitive type", Set(good, 26, {0x08}), "primitive type at offset 26 is 8, expected 2"},
      {"message end", Set(good, 257, {0x00}), "record type at offset 257 is 0, expected 11"},
      {"trailing bytes", trailing, "3 bytes after the message end"},
      {"larger than any save", too_big, "more than a save can be"},
      {"odd byte count", StreamOf(odd), "odd byte count 229"},
      {"unpaired high surrogate", StreamOf({'{', 0, 0x00, 0xD8, '}', 0}), "unpaired high surrogate D800 at byte 2"},
      {"high surrogate at the end", StreamOf({'{', 0, 0x3D, 0xD8}), "unpaired high surrogate D83D at byte 2"},
      {"unpaired low surrogate", StreamOf({0x00, 0xDE, '{', 0}), "unpaired low surrogate DE00 at byte 0"},
      {"empty text", StreamOf({}), "the text is empty"},
      {"not JSON", StreamOfText("hello"), "not JSON"},
      {"cut JSON", StreamOfText(R"({"isTouch":false,"lock_chaper_id":0,"chap)"), "not JSON"},
      {"a JSON array", StreamOfText("[1,2,3]"), "a JSON array, not an object"},
      {"a JSON string", StreamOfText(R"("progress")"), "a JSON string, not an object"},
      {"isTouch a number", StreamOfText(R"({"isTouch":1})"), "isTouch: expected true or false, found 1"},
      {"count a string", StreamOfText(R"({"max_chaper_hard_count":"4"})"), "max_chaper_hard_count: expected a 32-bit integer"},
      {"count a fraction", StreamOfText(R"({"max_chaper_hard_count":1.5})"), "max_chaper_hard_count: expected a 32-bit integer, found 1.5"},
      {"count beyond 32 bits", StreamOfText(R"({"lock_chaper_id":2147483648})"), "lock_chaper_id: expected a 32-bit integer, found 2147483648"},
      {"count below 32 bits", StreamOfText(R"({"lock_chaper_id":-2147483649})"), "lock_chaper_id: expected a 32-bit integer"},
      {"list not an array", StreamOfText(R"({"chaper_easy":5})"), "chaper_easy: expected an array of integers, found number"},
      {"list null", StreamOfText(R"({"chaper_medium":null})"), "chaper_medium: expected an array of integers, found null"},
      {"list element a string", StreamOfText(R"({"chaper_hard":[1,"2"]})"), "chaper_hard[1]: expected a 32-bit integer, found \"2\""},
      {"list element a float", StreamOfText(R"({"chaper_easy":[2.0]})"), "chaper_easy[0]: expected a 32-bit integer, found 2.0"},
      {"a number too large for a double", StreamOfText("[1e400]"), "number overflow parsing '1e400'"},
      {"a count too large for a double", StreamOfText(R"({"isTouch":false,"lock_chaper_id":1e400})"),
       "number overflow parsing '1e400'"},
      {"a NUL before the end of the text", StreamOfText(std::string("{\"chaper_easy\":[1]}\0garbage", 27)),
       "a NUL byte at byte 19 of 27, before the end"},
      {"a NUL as the text", StreamOfText(std::string("\0", 1)), "not JSON"},
      {"list element a nested array", StreamOfText(R"({"chaper_easy":[1,[[2]]]})"),
       "chaper_easy[1]: expected a 32-bit integer, found array"},
      {"list element an object", StreamOfText(R"({"chaper_easy":[{"a":[1]}]})"),
       "chaper_easy[0]: expected a 32-bit integer, found object"},
      {"64 levels deep", StreamOfText(nested(63)), "isTouch: expected true or false, found array"},
      {"65 levels deep", StreamOfText(nested(64)), "nested deeper than 64 arrays and objects"},
      {"100000 levels deep", StreamOfText(nested(100000)), "nested deeper than 64 arrays and objects"},
  };
}

}  // namespace save_test
