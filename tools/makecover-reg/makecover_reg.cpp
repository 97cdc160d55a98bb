// makecover-reg: reads and sets values of the emulated HKEY_CURRENT_USER with the command line
// of Windows' reg.exe:
//   makecover-reg query  KEY [/v NAME | /ve]
//   makecover-reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   makecover-reg delete KEY [/v NAME | /ve | /va] [/f]
//   makecover-reg check
// KEY is HKCU or HKEY_CURRENT_USER, optionally followed by "\" and a key path. Exit code 0 on
// success, 1 on any error (message on stderr).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "makecover_version.h"
#include "platform/platform.h"
#include "platform/posix/advapi32/hive_problem.h"
#include "platform/posix/advapi32/registry.h"
#include "platform/posix/advapi32/registry_admin.h"
#include "platform/posix/base/ascii_case.h"
#include "platform/posix/posix_platform.h"

namespace {

namespace px = plat::posix;
using plat::BYTE;
using plat::DWORD;
using plat::HKEY;
using plat::LONG;

// The doubled backslashes print as single ones, so the /d line shows \0 as a backslash and a zero,
// the same two characters that EncodeData splits at. Run prints this text for /?, /h and --help.
constexpr char kUsage[] =
    "Usage:\n"
    "  makecover-reg query  KEY [/v NAME | /ve]\n"
    "  makecover-reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
    "  makecover-reg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  makecover-reg check\n"
    "  makecover-reg --version\n"
    "\n"
    "  KEY    HKCU[\\path] or HKEY_CURRENT_USER[\\path]\n"
    "  /v     the value NAME; /ve the default (unnamed) value; /va every value of KEY\n"
    "  /t     REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY, REG_DWORD, REG_QWORD,\n"
    "         REG_NONE\n"
    "  /d     the data: text, hexadecimal digits for REG_BINARY and REG_NONE, a decimal or\n"
    "         0x-prefixed number for REG_DWORD and REG_QWORD; \\0 separates REG_MULTI_SZ strings\n"
    "  /f     overwrite (add) or delete without asking\n"
    "  check  verifies the registry hive; prints \"ok\" when it is sound\n";

// Shared by RegistryError, for a missing key, and Query, for a value name that is not in an
// existing key, so both cases read the same to the user.
constexpr char kNotFound[] =
    "ERROR: The system was unable to find the specified registry key or value.";
// Serves both as a spelling KeyBelowRoot accepts and as the start of the headers that Header
// prints.
constexpr char kRootName[] = "HKEY_CURRENT_USER";
constexpr char kIndent[] = "    ";

// Lets Key close its handle on each way out of a handler, early error returns included. unique_ptr
// does not call the deleter for a null pointer.
struct KeyCloser {
  void operator()(plat::HKEY__* key) const { px::RegCloseKey(key); }
};
using Key = std::unique_ptr<plat::HKEY__, KeyCloser>;

struct TypeName {
  DWORD type;
  const char* name;
};
// Read in both directions, by TypeToName for output and NameToType for /t. A type added here
// becomes accepted by add at once, and EncodeData then reads its data as hex digits unless it gets
// a case of its own there.
constexpr TypeName kTypes[] = {
    {plat::REG_NONE, "REG_NONE"},           {plat::REG_SZ, "REG_SZ"},
    {plat::REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {plat::REG_BINARY, "REG_BINARY"},
    {plat::REG_DWORD, "REG_DWORD"},         {plat::REG_MULTI_SZ, "REG_MULTI_SZ"},
    {plat::REG_QWORD, "REG_QWORD"},
};

using plat::posix::EqualsIgnoringCase;

// A stored type that the table lacks is still shown: it gets this placeholder name, and ShowData
// prints its bytes in hex.
const char* TypeToName(DWORD type) {
  for (const TypeName& t : kTypes) {
    if (t.type == type) return t.name;
  }
  return "REG_UNKNOWN";
}

// Letter case is ignored, so "reg_dword" finds REG_DWORD. Null means an unknown name, which Add
// reports.
std::optional<DWORD> NameToType(std::string_view name) {
  for (const TypeName& t : kTypes) {
    if (EqualsIgnoringCase(name, t.name)) return t.type;
  }
  return std::nullopt;
}

// Returns the failure exit code, so a caller can report and leave in one statement, as in "return
// Fail(...)".
int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

int SyntaxError(const std::string& detail = "") {
  std::string message = "ERROR: Invalid syntax.";
  if (!detail.empty()) message += " " + detail;
  return Fail(message + "\nType \"makecover-reg /?\" for usage.");
}

// The hive's own problems are asked about first, because they have a fuller description than the
// general messages below. An empty description means the code is an ordinary registry error.
int RegistryError(LONG error) {
  if (const std::string problem = px::DescribeHiveProblem(error); !problem.empty()) {
    return Fail("makecover-reg: " + problem);
  }
  switch (error) {
    case plat::ERROR_FILE_NOT_FOUND:
    case plat::ERROR_KEY_DELETED:
      return Fail(kNotFound);
    case plat::ERROR_ACCESS_DENIED:
      return Fail("ERROR: Access is denied.");
    default:
      return Fail("ERROR: The registry could not be used (error " + std::to_string(error) + ").");
  }
}

std::string Hex(const std::vector<BYTE>& data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (BYTE b : data) {
    // The high half of the byte comes first, so byte 31 (0x1F) gives "1F", the digit order that
    // EncodeData reads back.
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

// Starts at the last byte, the most significant one, and shifts it up as the earlier ones follow:
// bytes 34 12 (hex) give 0x1234. Empty data gives 0. The result holds 8 bytes, and ShowData checks
// the length before calling.
std::uint64_t LittleEndian(const std::vector<BYTE>& data) {
  std::uint64_t value = 0;
  for (std::size_t i = data.size(); i-- > 0;) value = (value << 8) | data[i];
  return value;
}

std::string ShowData(DWORD type, const std::vector<BYTE>& data) {
  const std::string bytes(data.begin(), data.end());
  switch (type) {
    case plat::REG_SZ:
    case plat::REG_EXPAND_SZ:
      // The text ends at its first NUL. Data stored without one is shown whole, since substr then
      // gets npos as its length.
      return bytes.substr(0, bytes.find('\0'));
    case plat::REG_MULTI_SZ: {
      std::string shown;
      std::size_t start = 0;
      // An empty string ends the list, so bytes after a double NUL are not shown. The bytes a,
      // NUL, b, NUL, NUL come out as a\0b, which can be given to /d again.
      while (start < bytes.size() && bytes[start] != '\0') {
        // When the last string has no NUL, find returns npos. Capping it at the size keeps the end
        // + 1 below from wrapping round to 0 and starting the list again.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        if (!shown.empty()) shown += "\\0";
        shown += bytes.substr(start, end - start);
        start = end + 1;
      }
      return shown;
    }
    case plat::REG_DWORD:
    case plat::REG_QWORD:
      // A number is shown just when the stored length matches its type. A REG_DWORD of 3 bytes,
      // for example, falls through to plain hex, so odd data is still visible.
      if (data.size() == (type == plat::REG_DWORD ? 4u : 8u)) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%llx",
                      static_cast<unsigned long long>(LittleEndian(data)));
        return text;
      }
      return Hex(data);
    default:
      return Hex(data);
  }
}

void PrintValue(const px::RegistryValue& value) {
  // The unnamed value has an empty name in the registry, and printing it as such would leave a
  // blank column.
  std::printf("%s%s%s%s%s%s\n", kIndent, value.name.empty() ? "(Default)" : value.name.c_str(),
              kIndent, TypeToName(value.type), kIndent, ShowData(value.type, value.data).c_str());
}

// The parsed command line after the operation word.
struct Command {
  // Stays null when the key text names another root. Run turns that into an error before it calls
  // a handler, so the handlers use it unchecked.
  std::optional<std::string> key_path;  // below HKEY_CURRENT_USER; "" is the root itself
  // Null and "" differ here: null means that no value was asked for, so the command acts on the
  // key itself, while "" is the default value.
  std::optional<std::string> value;     // /v NAME, or "" for /ve
  bool all_values = false;              // /va
  std::optional<std::string> type;      // /t
  std::optional<std::string> data;      // /d
  bool force = false;                   // /f
  bool help = false;                    // /?
};

// Splits "HKCU\a\b" into its path below the root; null for another root or a bad spelling.
std::optional<std::string> KeyBelowRoot(std::string_view text) {
  for (std::string_view root : {std::string_view("HKCU"), std::string_view(kRootName)}) {
    if (text.size() < root.size() || !EqualsIgnoringCase(text.substr(0, root.size()), root)) {
      continue;
    }
    std::string_view rest = text.substr(root.size());
    if (rest.empty()) return std::string();
    // The root name must be followed by a backslash or by nothing. "HKCU\a" gives "a", while
    // "HKCUX" passes the prefix test, fails here and ends as null.
    if (rest.front() == '\\') return std::string(rest.substr(1));
  }
  return std::nullopt;
}

bool IsOption(std::string_view arg, std::string_view name) {
  // The length test comes first, which also makes arg[0] valid for an empty word. Options may
  // start with "/" or "-".
  return arg.size() == name.size() + 1 && (arg[0] == '/' || arg[0] == '-') &&
         EqualsIgnoringCase(arg.substr(1), name);
}

// Parses the words after the operation; an error message on a bad command line.
std::optional<std::string> Parse(const std::vector<std::string>& args, Command* command) {
  std::optional<std::string> key_text;
  // Takes the word after the option and moves the caller's index on to it, so the loop does not
  // read it again as an option. That word is taken as it stands: "/d /f" stores the text "/f" and
  // does not set force.
  auto take = [&](std::size_t* i, std::optional<std::string>* slot,
                  const char* name) -> std::optional<std::string> {
    if (slot->has_value()) return std::string("/") + name + " is given twice.";
    if (*i + 1 >= args.size()) return std::string("/") + name + " needs a value.";
    *slot = args[++*i];
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> problem;
    if (IsOption(arg, "?")) {
      command->help = true;
    } else if (IsOption(arg, "v")) {
      problem = take(&i, &command->value, "v");
    } else if (IsOption(arg, "ve")) {
      if (command->value.has_value()) problem = "/v and /ve are given together.";
      command->value = "";
    } else if (IsOption(arg, "va")) {
      command->all_values = true;
    } else if (IsOption(arg, "t")) {
      problem = take(&i, &command->type, "t");
    } else if (IsOption(arg, "d")) {
      problem = take(&i, &command->data, "d");
    } else if (IsOption(arg, "f")) {
      command->force = true;
    } else if (!arg.empty() && arg[0] == '/') {
      problem = "Unknown option " + arg + ".";
    } else if (key_text.has_value()) {
      problem = "More than one key is given.";
    } else {
      key_text = arg;
    }
    if (problem) return problem;
  }
  // Help needs no key, so it is settled before the key checks. key_path is still null then, which
  // is why Run looks at help first.
  if (command->help) return std::nullopt;
  if (!key_text) return std::string("No key is given.");
  if (command->all_values && command->value) return std::string("/va goes with no /v or /ve.");
  command->key_path = KeyBelowRoot(*key_text);
  return std::nullopt;
}

// The bytes to store for /t and /d, or an error message.
std::optional<std::string> EncodeData(DWORD type, const std::string& text,
                                      std::vector<BYTE>* data) {
  // On an error the caller gets a message and must not use the data, which may be partly filled.
  data->clear();
  switch (type) {
    case plat::REG_SZ:
    case plat::REG_EXPAND_SZ:
      data->assign(text.begin(), text.end());
      // The terminating NUL is part of the stored data, so an empty text takes one byte.
      data->push_back(0);
      return std::nullopt;
    case plat::REG_MULTI_SZ: {
      std::string joined;
      // For a\0b (4 characters) the first pass ends at 1 and adds "a" with its NUL, the next
      // starts at 3, ends at 4 and adds "b" with its NUL, and start becomes 6, which ends the
      // loop. With the closing NUL, 5 bytes are stored.
      for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find("\\0", start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces are dropped, because an empty string inside the list would read as its end.
        if (end > start) joined += text.substr(start, end - start) + '\0';
        start = end + 2;
      }
      joined += '\0';
      data->assign(joined.begin(), joined.end());
      return std::nullopt;
    }
    case plat::REG_DWORD:
    case plat::REG_QWORD: {
      const std::size_t width = type == plat::REG_DWORD ? 4 : 8;
      std::uint64_t value = 0;
      // With no /d, or an empty one, the number is 0.
      if (!text.empty()) {
        // "0x" alone is too short to count as hex. It is then read as decimal, stops at the x and
        // is refused.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const std::string digits = hex ? text.substr(2) : text;
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // otherwise make a good number fail.
        errno = 0;
        value = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
        // strtoull accepts a leading sign and would turn -1 into the largest 64-bit value, so
        // digits that begin with a sign are refused. The end check catches trailing text such as
        // "12x", and the last test keeps a REG_DWORD within 32 bits.
        if (digits.empty() || *end != '\0' || errno != 0 || digits[0] == '-' || digits[0] == '+' ||
            (width == 4 && value > 0xFFFFFFFFull)) {
          return "The data is not a valid number for this type.";
        }
      }
      // Lowest byte first, the order LittleEndian reads: 0x1234 as a REG_DWORD is stored as 34 12
      // 00 00.
      for (std::size_t i = 0; i < width; ++i) data->push_back(BYTE(value >> (8 * i)));
      return std::nullopt;
    }
    default: {  // REG_BINARY, REG_NONE: hexadecimal digits, two per byte
      // The even length also keeps text[i + 1] inside the text below. An empty text passes and
      // stores no bytes.
      if (text.size() % 2 != 0) return std::string("The data needs two hex digits per byte.");
      for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto nibble = [](char c) -> int {
          if (c >= '0' && c <= '9') return c - '0';
          if (c >= 'a' && c <= 'f') return c - 'a' + 10;
          if (c >= 'A' && c <= 'F') return c - 'A' + 10;
          return -1;
        };
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return std::string("The data is not hexadecimal.");
        data->push_back(BYTE(high * 16 + low));
      }
      return std::nullopt;
    }
  }
}

// Uses the path the registry reports for the open key, not the words typed, so a query for HKCU is
// headed HKEY_CURRENT_USER.
std::string Header(HKEY key) {
  std::string path;
  px::RegistryKeyPath(key, &path);
  return path.empty() ? kRootName : std::string(kRootName) + "\\" + path;
}

int Query(const Command& command) {
  if (command.type || command.data || command.force || command.all_values) {
    return SyntaxError("query takes only KEY and /v or /ve.");
  }
  HKEY raw = nullptr;
  LONG error = px::RegOpenKeyA(plat::HKEY_CURRENT_USER, command.key_path->c_str(), &raw);
  if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  Key key(raw);
  std::vector<px::RegistryValue> values;
  error = px::RegistryEnumValues(key.get(), &values);
  if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  const std::string header = Header(key.get());

  // A single value is looked up in the full list, ignoring letter case. For /ve the name is "",
  // which matches the unnamed value.
  if (command.value) {
    for (const px::RegistryValue& value : values) {
      if (EqualsIgnoringCase(value.name, *command.value)) {
        std::printf("\n%s\n", header.c_str());
        PrintValue(value);
        std::printf("\n");
        return 0;
      }
    }
    return Fail(kNotFound);
  }
  // The subkeys are fetched before anything is printed, so a failure here leaves no half listing
  // on stdout.
  std::vector<std::string> subkeys;
  error = px::RegistryEnumSubKeys(key.get(), &subkeys);
  if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  std::printf("\n%s\n", header.c_str());
  for (const px::RegistryValue& value : values) PrintValue(value);
  std::printf("\n");
  for (const std::string& subkey : subkeys) std::printf("%s\\%s\n", header.c_str(), subkey.c_str());
  return 0;
}

int Add(const Command& command) {
  if (command.all_values) return SyntaxError("/va does not go with add.");
  DWORD type = plat::REG_SZ;
  if (command.type) {
    const std::optional<DWORD> named = NameToType(*command.type);
    if (!named) return Fail("ERROR: Unknown value type " + *command.type + ".");
    type = *named;
  }
  std::vector<BYTE> data;
  // The data is checked before the key is created, so a bad number or type leaves no new key
  // behind. Without /d the empty text is encoded.
  if (auto problem = EncodeData(type, command.data.value_or(""), &data)) {
    return Fail("ERROR: " + *problem);
  }
  if (!command.value && (command.type || command.data)) {
    return SyntaxError("/t and /d need /v or /ve.");
  }
  HKEY raw = nullptr;
  LONG error = px::RegCreateKeyA(plat::HKEY_CURRENT_USER, command.key_path->c_str(), &raw);
  if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  Key key(raw);
  // With neither /v nor /ve, add is done once the key has been created or opened.
  if (command.value) {
    const char* name = command.value->c_str();
    DWORD size = 0;
    // The null data pointer asks for the size alone, which is enough to learn whether the value
    // exists. Results other than success go on to the write, which reports its own error.
    const LONG exists = px::RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size);
    if (exists == plat::ERROR_SUCCESS && !command.force) {
      return Fail("ERROR: The value already exists. Use /f to overwrite it.");
    }
    error =
        px::RegSetValueExA(key.get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  }
  std::printf("The operation completed successfully.\n");
  return 0;
}

int Delete(const Command& command) {
  if (command.type || command.data) return SyntaxError("delete takes no /t or /d.");
  if (!command.force) {
    return Fail("ERROR: Deleting needs /f (makecover-reg does not ask for confirmation).");
  }
  LONG error = plat::ERROR_SUCCESS;
  // With no value option the whole key goes, subkeys included. /v, /ve and /va leave the key in
  // place and remove values from it.
  if (!command.value && !command.all_values) {
    // A path without any key name means the root itself, which must not be deleted as a tree.
    if (px::SplitKeyPath(*command.key_path).empty()) return Fail("ERROR: Invalid key name.");
    error = px::RegistryDeleteTree(plat::HKEY_CURRENT_USER, command.key_path->c_str());
  } else {
    HKEY raw = nullptr;
    error = px::RegOpenKeyA(plat::HKEY_CURRENT_USER, command.key_path->c_str(), &raw);
    if (error != plat::ERROR_SUCCESS) return RegistryError(error);
    Key key(raw);
    if (command.value) {
      error = px::RegistryDeleteValue(key.get(), command.value->c_str());
    } else {
      std::vector<px::RegistryValue> values;
      // The names are collected before the first deletion, so removing values cannot disturb the
      // listing. The loop stops at the first error, and values deleted before it are not put back.
      error = px::RegistryEnumValues(key.get(), &values);
      for (std::size_t i = 0; error == plat::ERROR_SUCCESS && i < values.size(); ++i) {
        error = px::RegistryDeleteValue(key.get(), values[i].name.c_str());
      }
    }
  }
  if (error != plat::ERROR_SUCCESS) return RegistryError(error);
  std::printf("The operation completed successfully.\n");
  return 0;
}

int Check() {
  std::string problem;
  if (!px::RegistryIntegrityOk(&problem)) return Fail("makecover-reg: " + problem);
  std::printf("ok\n");
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return SyntaxError();
  const std::string& operation = args[0];
  if (operation == "--version") {
    std::printf("makecover-reg %s\n", MAKECOVER_VERSION);
    return 0;
  }
  if (IsOption(operation, "?") || operation == "--help" || IsOption(operation, "h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (EqualsIgnoringCase(operation, "check")) {
    if (rest.size() == 1 && IsOption(rest[0], "?")) {
      std::printf("%s", kUsage);
      return 0;
    }
    return rest.empty() ? Check() : SyntaxError("check takes no arguments.");
  }
  using Handler = int (*)(const Command&);
  // The operation word is matched ignoring case, and each handler has the same signature, so a new
  // operation needs an entry here, a handler and a line in kUsage.
  const std::pair<const char*, Handler> operations[] = {
      {"query", Query}, {"add", Add}, {"delete", Delete}};
  for (const auto& [name, handler] : operations) {
    if (!EqualsIgnoringCase(operation, name)) continue;
    Command command;
    if (auto problem = Parse(rest, &command)) return SyntaxError(*problem);
    if (command.help) {
      std::printf("%s", kUsage);
      return 0;
    }
    // This check must stay ahead of the call, since the handlers dereference key_path without
    // testing it.
    if (!command.key_path) return Fail("ERROR: Invalid key name.");
    return handler(command);
  }
  return SyntaxError("Unknown operation " + operation + ".");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The registry of the root the driver's program reads (MAKECOVER_ROOT), found once.
  // A person's change is on the disk when the command returns (see registry_commits_synced).
  plat::posix::Machine reg_machine = plat::posix::MachineFromEnvironment();
  // Must be set before the machine is moved into ScopedMachine below, whose object has to stay
  // alive while Run uses the registry.
  reg_machine.registry_commits_synced = true;
  const plat::posix::ScopedMachine machine(std::move(reg_machine));
  const int code = Run(args);
  std::fflush(stdout);
  return code;
}
