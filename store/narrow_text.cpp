#include "store/narrow_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace mc {
namespace {

// Appends what of `text` fits before the last byte of the room; false once the room is full.
class BoundedWriter {
 public:
  BoundedWriter(char* out, std::size_t room) : out_(out), room_(room) {}
  void Put(std::string_view text) {
    const std::size_t fits = std::min(text.size(), room_ - 1 - used_);
    if (fits != 0) std::memcpy(out_ + used_, text.data(), fits);
    used_ += fits;
  }
  bool full() const { return used_ == room_ - 1; }
  std::size_t End() {
    out_[used_] = '\0';
    return used_;
  }

 private:
  char* out_;
  std::size_t room_;
  std::size_t used_ = 0;
};

}  // namespace

FormatArg::FormatArg(long long number) : is_number_(true) {
  const auto result = std::to_chars(digits_.data(), digits_.data() + digits_.size(), number);
  length_ = static_cast<std::size_t>(result.ptr - digits_.data());
}

std::size_t FormatText(char* out, std::size_t room, std::string_view format,
                       std::initializer_list<FormatArg> args) {
  if (room == 0) return 0;
  BoundedWriter writer(out, room);
  const FormatArg* next = args.begin();
  for (std::size_t at = 0; at < format.size() && !writer.full(); ++at) {
    const char c = format[at];
    if (c != '%' || at + 1 == format.size()) {
      writer.Put(format.substr(at, 1));
      continue;
    }
    const char conversion = format[++at];
    if (conversion == 's' || conversion == 'd') {
      if (next != args.end()) writer.Put((next++)->text());
    } else {
      writer.Put(format.substr(at, 1));  // "%%" and any unknown conversion: the character
    }
  }
  return writer.End();
}

std::string_view TextInField(std::span<const unsigned char> field) {
  const void* nul = std::memchr(field.data(), 0, field.size());
  const std::size_t length =
      nul != nullptr
          ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - field.data())
          : field.size();
  return {reinterpret_cast<const char*>(field.data()), length};
}

std::size_t BoundedLength(const char* text, std::size_t room) {
  const void* nul = std::memchr(text, 0, room);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : room;
}

bool JoinText(char* out, std::size_t room, std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  if (total >= room) {
    if (room > 0) out[0] = '\0';
    return false;
  }
  std::size_t at = 0;
  for (std::string_view part : parts) {
    if (part.empty()) continue;  // an empty view may carry no pointer at all
    std::memcpy(out + at, part.data(), part.size());
    at += part.size();
  }
  out[at] = '\0';
  return true;
}

bool AppendText(char* out, std::size_t room, std::string_view text) {
  const std::size_t used = BoundedLength(out, room);
  if (used >= room || text.size() >= room - used) return false;
  if (!text.empty()) std::memcpy(out + used, text.data(), text.size());
  out[used + text.size()] = '\0';
  return true;
}

bool FormatInt(char* out, std::size_t room, long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return CopyText(out, room,
                  std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace mc
