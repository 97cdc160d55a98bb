#include "platform/posix/kernel32/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/memory_headroom.h"
#include "platform/posix/base/root.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {
namespace {

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(::iconv_open(to.c_str(), from.c_str())), open_error_(valid() ? 0 : errno) {}
  ~Converter() {
    if (valid()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  int open_error() const { return open_error_; }  // errno of a failed open

  // Converts all of `in`; false on any unconvertible, malformed or incomplete sequence.
  bool Convert(std::string_view in, std::string& out) {
    out.clear();
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char buffer[256];
    // The input, then a flush: a converter may hold the last character back (CP1255 waits for a
    // combining mark that might follow it).
    bool flushing = false;
    for (;;) {
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t done = flushing ? ::iconv(cd_, nullptr, nullptr, &out_ptr, &out_left)
                                        : ::iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
      if (done == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        return false;
      }
      if (flushing) return true;
      if (in_left == 0) flushing = true;
    }
  }

 private:
  iconv_t cd_;
  int open_error_;
};

// More than iconv needs to load a converter module (the largest glibc ships maps a few hundred
// kilobytes).
constexpr std::size_t kConverterHeadroom = 1u << 20;

bool Run(const std::string& to, const std::string& from, std::string_view in, std::string& out,
         ConversionFault* fault) {
  Converter converter(to, from);
  ConversionFault why = ConversionFault::kNone;
  if (!converter.valid()) {
    why = converter.open_error() == ENOMEM || !HasMemoryHeadroom(kConverterHeadroom)
              ? ConversionFault::kNoMemory
              : ConversionFault::kNotStarted;
  } else if (!converter.Convert(in, out)) {
    why = ConversionFault::kNotHeld;
  }
  if (why != ConversionFault::kNone) out.clear();
  if (fault != nullptr) *fault = why;
  return why == ConversionFault::kNone;
}

}  // namespace

std::optional<unsigned> ReadSystemCodePage(std::string* error) {
  const std::string root = Root();
  const std::string path = root.empty() ? std::string() : root + "/system.ini";
  FileRead fault;
  const std::optional<Profile> profile = Profile::Load(path, &fault);
  if (!profile && fault.fault != ReadFault::kMissing) {
    if (error != nullptr) *error = path + ": " + DescribeReadFault(fault, kMaxProfileBytes);
    return std::nullopt;
  }
  if (!profile) return kDefaultCodePage;
  const int value = profile->GetInt("System", "CodePage", static_cast<int>(kDefaultCodePage));
  return value > 0 ? static_cast<unsigned>(value) : kDefaultCodePage;
}

unsigned SystemCodePage() { return CurrentMachine().code_page; }

unsigned SystemCodePageOf(const Profile* profile) {
  if (profile == nullptr) return kDefaultCodePage;
  const int value = profile->GetInt("System", "CodePage", static_cast<int>(kDefaultCodePage));
  if (value <= 0) return kDefaultCodePage;
  const auto cp = static_cast<unsigned>(value);
  // A number no converter knows would turn every character into a replacement mark.
  return cp == kDefaultCodePage || IsKnownCodePage(cp) ? cp : kDefaultCodePage;
}

std::string CodePageCharset(unsigned cp) {
  if (cp == kUtf8CodePage) return "UTF-8";
  if (cp == 20127) return "ASCII";
  if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
  return "CP" + std::to_string(cp);
}

bool IsKnownCodePage(unsigned cp) {
  const std::string charset = CodePageCharset(cp);
  return Converter(charset, "UTF-8").valid() && Converter("UTF-8", charset).valid();
}

bool Utf8ToCodePage(std::string_view utf8, unsigned cp, std::string& out, ConversionFault* fault) {
  return Run(CodePageCharset(cp), "UTF-8", utf8, out, fault);
}

bool CodePageToUtf8(std::string_view bytes, unsigned cp, std::string& out, ConversionFault* fault) {
  return Run("UTF-8", CodePageCharset(cp), bytes, out, fault);
}

}  // namespace plat::posix
