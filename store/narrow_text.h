// Bounded operations on narrow (ANSI) strings held in fixed buffers. None of them writes past
// the room it is given; the ones that build a text report whether the whole text fitted, so a
// caller never goes on with a name that was cut short.
#ifndef MAKECOVER_STORE_NARROW_TEXT_H_
#define MAKECOVER_STORE_NARROW_TEXT_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace mc {

// The text in `field` up to its first NUL, or the whole field when it holds none.
std::string_view TextInField(std::span<const unsigned char> field);

// Length of the NUL-ended text at `text`, looking at no more than `room` bytes (returns `room`
// when no NUL is among them).
std::size_t BoundedLength(const char* text, std::size_t room);

// Writes the concatenation of `parts` and a NUL into `out` (`room` bytes). When the result
// needs more than `room` bytes, `out` is left empty (when it has room for the NUL) and the
// result is false. No part may overlap `out`.
bool JoinText(char* out, std::size_t room, std::initializer_list<std::string_view> parts);

// JoinText of one part.
inline bool CopyText(char* out, std::size_t room, std::string_view text) {
  return JoinText(out, room, {text});
}

// Appends `text` to the NUL-ended text in `out`; false (and `out` unchanged) when the result
// does not fit `room` bytes.
bool AppendText(char* out, std::size_t room, std::string_view text);

// Decimal form of `value` ("-12"), for building names such as "STYLE%d".
bool FormatInt(char* out, std::size_t room, long long value);

// One argument of FormatText: a text (up to its first NUL, a null pointer counting as empty)
// or a signed number, held as its decimal form. The constructors convert implicitly, so that a
// call reads FormatText(line, sizeof line, "%s %s", {label, value}).
class FormatArg {
 public:
  FormatArg(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
  FormatArg(const char* text)
      : text_(text != nullptr ? std::string_view(text) : std::string_view()) {}
  FormatArg(int number) : FormatArg(static_cast<long long>(number)) {}
  FormatArg(long long number);

  std::string_view text() const {
    return is_number_ ? std::string_view(digits_.data(), length_) : text_;
  }

 private:
  std::string_view text_;
  std::array<char, 24> digits_{};
  std::size_t length_ = 0;
  bool is_number_ = false;
};

// Composes `format` into `out` (`room` bytes) as wsprintfA does for the conversions "%s" and
// "%d": each puts the next argument there (a text as it is, a number in decimal form), and "%%"
// gives one "%"; any other character after "%" is copied as it stands, and a conversion with no
// argument left writes nothing. Where wsprintfA stops at 1024 characters, this stops at the room: a
// result longer than `room` - 1 characters is cut there. The result is always ended by a NUL (when
// `room` is above 0). Yields the length of the text written, without its NUL.
std::size_t FormatText(char* out, std::size_t room, std::string_view format,
                       std::initializer_list<FormatArg> args);

}  // namespace mc

#endif  // MAKECOVER_STORE_NARROW_TEXT_H_
