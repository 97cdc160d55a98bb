// Bounded operations on narrow (ANSI) strings held in fixed buffers. None of them writes past
// the room it is given; the ones that build a text report whether the whole text fitted, so a
// caller never goes on with a name that was cut short.
#ifndef MAKECOVER_STORE_NARROW_TEXT_H_
#define MAKECOVER_STORE_NARROW_TEXT_H_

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

}  // namespace mc

#endif  // MAKECOVER_STORE_NARROW_TEXT_H_
