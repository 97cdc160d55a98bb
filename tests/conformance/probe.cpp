// Conformance probe: runs a fixed table of inputs through the platform calls makecover relies
// on and prints one line per result, so that the output of the Linux backend can be compared
// line by line with the output of the Windows backend (on Windows or under Wine).
//
// Lines print results that every correct backend shares: result codes, sizes, bytes, and the
// shape of names (never a random number or a machine's own folder). Run it once on a fresh
// registry and temporary folder: it creates keys under HKEY_CURRENT_USER\SoftWare\ORVEL\Probe*.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tests/support/profile_rules_ini.h"

namespace {

// Runs small groups of plat:: calls and prints each outcome at once; nothing is asserted, so the
// printed text is the only result and most failing calls simply show up as lines. main picks a
// single group by its argument or runs a fixed series of them. RegistryValues creates the key
// below, which QueryWithRoom and RegistryKeyNames then open, so it has to come first. The other
// groups share no state: each gets its own temporary file, device context or library and hands its
// results to helpers such as Hex, NameShape, OpenResult, Escaped and PrintFormat, which turn them
// into comparable text.
constexpr char kKey[] = "SoftWare\\ORVEL\\ProbeFax";

// Gives two lower-case digits per byte, high half first, so 0x41 0x00 becomes "4100". A count of
// zero gives "-", which keeps the field visible in the line.
std::string Hex(const plat::BYTE* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0xF];
  }
  return out.empty() ? "-" : out;
}

// Sets `value` under kKey and reads it back into a buffer of `room` bytes that holds 0xEE
// before the read.
void QueryWithRoom(const char* label, const char* value, plat::DWORD room) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyA(plat::HKEY_CURRENT_USER, kKey, &key) != plat::ERROR_SUCCESS) {
    std::printf("reg query %s: open failed\n", label);
    return;
  }
  // `room` is passed on as the size of this buffer, so no caller may ask for more than 16; the
  // largest room used is 8.
  plat::BYTE buffer[16];
  // The filler shows which bytes the call wrote: four bytes read into a room of 8 print as
  // 41004344eeeeeeee when the rest is left alone.
  std::memset(buffer, 0xEE, sizeof(buffer));
  plat::DWORD type = 0xFFFF;
  // Goes in as the room available and comes back as the length of the value, so `room` itself has
  // to be kept for the dump below.
  plat::DWORD size = room;
  plat::LONG result = plat::RegQueryValueExA(key, value, nullptr, &type, buffer, &size);
  // After an error the type and the buffer are not defined; after ERROR_MORE_DATA the size is.
  if (result == plat::ERROR_SUCCESS) {
    // Dumps the whole room and not just `size` bytes, so that a write past the end of the value
    // would show in the line.
    std::printf("reg query %s: result=0 type=%lu size=%lu bytes=%s\n", label,
                static_cast<unsigned long>(type), static_cast<unsigned long>(size),
                Hex(buffer, room).c_str());
  } else if (result == plat::ERROR_MORE_DATA) {
    // Here the size is what the value needs, not what was copied: reading the 4-byte value with
    // room 2 reports 4.
    std::printf("reg query %s: result=%ld size=%lu\n", label, static_cast<long>(result),
                static_cast<unsigned long>(size));
  } else {
    std::printf("reg query %s: result=%ld\n", label, static_cast<long>(result));
  }
  plat::RegCloseKey(key);
}

// Creates the key, writes four values through one handle, closes it, then reads the values back
// through QueryWithRoom, which opens the key anew each time. The values stay in the registry
// afterwards, and RegistryKeyNames depends on the key being there.
void RegistryValues() {
  plat::HKEY key = nullptr;
  plat::LONG created = plat::RegCreateKeyA(plat::HKEY_CURRENT_USER, kKey, &key);
  std::printf("reg create new key: result=%ld\n", static_cast<long>(created));
  // Everything below needs the key, so a failed create leaves just its own result line for this
  // group.
  if (created != plat::ERROR_SUCCESS) return;
  // The zero in second place would cut the value to one byte if a backend handled binary data as a
  // string.
  const plat::BYTE four[] = {0x41, 0x00, 0x43, 0x44};
  const plat::BYTE one[] = {0x01};
  std::printf("reg set 4 bytes: result=%ld\n",
              static_cast<long>(plat::RegSetValueExA(key, "Four", 0, plat::REG_BINARY, four, 4)));
  // A length of 0 stores a value that exists but has no bytes; the pointer is valid all the same,
  // so only the length is being tried.
  std::printf("reg set 0 bytes: result=%ld\n",
              static_cast<long>(plat::RegSetValueExA(key, "Empty", 0, plat::REG_BINARY, four, 0)));
  std::printf("reg set 1 byte: result=%ld\n",
              static_cast<long>(plat::RegSetValueExA(key, "DoingCP", 0, plat::REG_BINARY, one, 1)));
  plat::BYTE zeros[plat::MAX_PATH] = {};
  std::printf("reg set 260 zero bytes: result=%ld\n",
              static_cast<long>(plat::RegSetValueExA(key, "CurrentCoverPageFilesName", 0,
                                                     plat::REG_BINARY, zeros, plat::MAX_PATH)));
  plat::RegCloseKey(key);

  // Too little, exact and ample room for the same 4 bytes. The calls after it cover an empty
  // value, a single byte, a name in another letter case, a value far larger than the room and a
  // name that was never set.
  QueryWithRoom("room 2 of 4", "Four", 2);
  QueryWithRoom("room 4 of 4", "Four", 4);
  QueryWithRoom("room 8 of 4", "Four", 8);
  QueryWithRoom("room 1 of 0", "Empty", 1);
  QueryWithRoom("room 1 of 1", "DoingCP", 1);
  QueryWithRoom("value name case", "doingcp", 1);
  QueryWithRoom("room 8 of 260", "CurrentCoverPageFilesName", 8);
  QueryWithRoom("missing value", "Absent", 4);

  // The size alone: no buffer.
  if (plat::RegOpenKeyA(plat::HKEY_CURRENT_USER, kKey, &key) == plat::ERROR_SUCCESS) {
    // With a null buffer the call succeeds and reports the length, so 0 going in is not taken as
    // too little room. The value was written with MAX_PATH bytes, which makes the expected size
    // 260.
    plat::DWORD size = 0;
    plat::DWORD type = 0;
    plat::LONG result =
        plat::RegQueryValueExA(key, "CurrentCoverPageFilesName", nullptr, &type, nullptr, &size);
    std::printf("reg query size only: result=%ld type=%lu size=%lu\n", static_cast<long>(result),
                static_cast<unsigned long>(type), static_cast<unsigned long>(size));
    plat::RegCloseKey(key);
  }
}

// Tries spellings of key paths, first by opening and then by creating, and prints just the result
// codes. The opens count on RegistryValues having made ProbeFax; the creates leave their keys
// behind, which is why a second run on the same registry would not start from the same state.
void RegistryKeyNames() {
  struct Case {
    const char* label;
    const char* path;
  };
  // Opened, never created: each only finds the key made above, or nothing.
  const Case opens[] = {
      {"same path", "SoftWare\\ORVEL\\ProbeFax"},
      {"other case", "SOFTWARE\\orvel\\PROBEFAX"},
      {"missing key", "SoftWare\\ORVEL\\ProbeAbsent"},
      {"missing parent", "SoftWare\\ORVEL-absent\\ProbeFax"},
      {"trailing backslash", "SoftWare\\ORVEL\\ProbeFax\\"},
      {"empty component", "SoftWare\\\\ORVEL\\ProbeFax"},
      {"leading backslash", "\\SoftWare\\ORVEL\\ProbeFax"},
      {"empty path", ""},
  };
  for (const Case& c : opens) {
    plat::HKEY key = nullptr;
    plat::LONG result = plat::RegOpenKeyA(plat::HKEY_CURRENT_USER, c.path, &key);
    std::printf("reg open %s: result=%ld\n", c.label, static_cast<long>(result));
    // Opening an empty path hands back the predefined key itself, and that one must not be closed
    // as if it had been opened here.
    if (result == plat::ERROR_SUCCESS && key != plat::HKEY_CURRENT_USER) plat::RegCloseKey(key);
  }
  // Created: missing keys above are made too.
  const Case creates[] = {
      {"two missing levels", "SoftWare\\ORVEL\\ProbeNew\\Deeper"},
      {"trailing backslash", "SoftWare\\ORVEL\\ProbeTrail\\"},
      {"empty component", "SoftWare\\ORVEL\\\\ProbeEmpty"},
      {"leading backslash", "\\SoftWare\\ORVEL\\ProbeLead"},
  };
  for (const Case& c : creates) {
    plat::HKEY key = nullptr;
    plat::LONG result = plat::RegCreateKeyA(plat::HKEY_CURRENT_USER, c.path, &key);
    std::printf("reg create %s: result=%ld\n", c.label, static_cast<long>(result));
    if (result == plat::ERROR_SUCCESS) plat::RegCloseKey(key);
  }
  plat::HKEY key = nullptr;
  // Creating ProbeNew\Deeper reported on the last level alone; opening ProbeNew by itself shows
  // that the level above was made as a real key.
  plat::LONG parent = plat::RegOpenKeyA(plat::HKEY_CURRENT_USER, "SoftWare\\ORVEL\\ProbeNew", &key);
  std::printf("reg open parent made on the way: result=%ld\n", static_cast<long>(parent));
  if (parent == plat::ERROR_SUCCESS) plat::RegCloseKey(key);
}

// The shape of a temporary name: "<folder>CP_<1 to 4 hex digits>.<extension>".
std::string NameShape(const std::string& folder, const char* name) {
  // Strips the expected parts from the front one after another and names the first one that does
  // not match. What is left must be digits up to the first dot, so folder + "CP_3F.tmp" gives
  // "<folder>CP_<hex>.tmp".
  std::string_view text(name);
  // substr shortens its count to what is there, so a name shorter than the folder compares unequal
  // instead of reading too far.
  if (text.substr(0, folder.size()) != folder) return "outside the temporary folder";
  text.remove_prefix(folder.size());
  if (text.substr(0, 3) != "CP_") return "no CP_ prefix";
  text.remove_prefix(3);
  std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return "no extension";
  std::string_view digits = text.substr(0, dot);
  for (char ch : digits) {
    // isxdigit is defined only for values of unsigned char and EOF; without the cast a byte above
    // 0x7F could arrive as a negative number.
    if (std::isxdigit(static_cast<unsigned char>(ch)) == 0) return "not hex";
  }
  if (digits.empty() || digits.size() > 4) return "bad digit count";
  // The digits are random, so their letter case shows only in the fixed-number case below.
  std::string shape = "<folder>CP_<hex>";
  // The extension is copied as it stands, dot included, so a difference in its spelling or letter
  // case still shows up between backends.
  shape += text.substr(dot);
  return shape;
}

// Prints yes/no answers and shapes in place of the folder itself, which differs from machine to
// machine. The folder obtained first is the base of every name formed below.
void TemporaryNames() {
  char folder[plat::MAX_PATH] = {};
  plat::DWORD length = plat::GetTempPathA(plat::MAX_PATH, folder);
  // Windows ends the folder with a backslash; the Linux emulation with the host's separator.
  std::printf(
      "temp path: length matches=%s ends with a separator=%s\n",
      length == std::strlen(folder) ? "yes" : "no",
      length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/') ? "yes" : "no");
  char tiny[2] = {};
  // On success the call returns the length without the terminator, but when the buffer is too
  // small it returns the size needed with it. A folder of 5 characters therefore gives 5 above and
  // 6 here.
  plat::DWORD needed = plat::GetTempPathA(sizeof(tiny), tiny);
  std::printf("temp path room 2: result is length plus one=%s\n",
              needed == length + 1 ? "yes" : "no");

  char first[plat::MAX_PATH] = {};
  char second[plat::MAX_PATH] = {};
  // With number 0 the call picks a number itself and creates an empty file under that name, which
  // reserves it; that is why the second call has to come up with another name.
  plat::UINT n1 = plat::GetTempFileNameA(folder, "CP_", 0, first);
  plat::UINT n2 = plat::GetTempFileNameA(folder, "CP_", 0, second);
  std::printf("temp name unique 0: result non-zero=%s shape=%s\n", n1 != 0 ? "yes" : "no",
              NameShape(folder, first).c_str());
  std::printf("temp name twice: different=%s\n", std::strcmp(first, second) != 0 ? "yes" : "no");
  // OPEN_EXISTING never creates anything, so a valid handle proves that GetTempFileNameA left a
  // file behind. The size printed next should be 0.
  plat::HANDLE made = plat::CreateFileA(first, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                                        plat::FILE_ATTRIBUTE_ARCHIVE, nullptr);
  std::printf("temp name file: exists=%s size=%lu\n",
              made != plat::INVALID_HANDLE_VALUE ? "yes" : "no",
              made != plat::INVALID_HANDLE_VALUE
                  ? static_cast<unsigned long>(plat::GetFileSize(made, nullptr))
                  : 0ul);
  if (made != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(made);
  (void)n2;

  // A number given: the name is formed from it and no file is made.
  char fixed[plat::MAX_PATH] = {};
  // A number other than zero is used as given and returned unchanged, so the result prints as
  // 6699, the decimal form of 0x1A2B.
  plat::UINT n3 = plat::GetTempFileNameA(folder, "CP_", 0x1A2B, fixed);
  // Prints only what follows the folder. The length check keeps the pointer inside `fixed` if the
  // call wrote nothing or too little.
  std::printf("temp name unique 0x1a2b: result=%u name=%s\n", n3,
              std::strlen(fixed) > std::strlen(folder) ? fixed + std::strlen(folder) : "-");
  plat::HANDLE none = plat::CreateFileA(fixed, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                                        plat::FILE_ATTRIBUTE_ARCHIVE, nullptr);
  std::printf("temp name unique 0x1a2b file: exists=%s\n",
              none != plat::INVALID_HANDLE_VALUE ? "yes" : "no");
  if (none != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(none);
}

// Reads the last error itself, so it must be called straight after the open, before another
// platform call can replace the code. A success prints 0, as the last error may then still hold a
// value from earlier.
void OpenResult(const char* label, plat::HANDLE handle) {
  std::printf(
      "file %s: opened=%s error=%lu\n", label, handle != plat::INVALID_HANDLE_VALUE ? "yes" : "no",
      handle != plat::INVALID_HANDLE_VALUE ? 0ul
                                           : static_cast<unsigned long>(plat::GetLastError()));
}

// Checks sharing, reads at the end of a file and the error codes of failed opens, all on one empty
// temporary file. The order of opens and closes is the test: a handle closed earlier or later
// would change the lines after it.
void Files() {
  char folder[plat::MAX_PATH] = {};
  plat::GetTempPathA(plat::MAX_PATH, folder);
  char name[plat::MAX_PATH] = {};
  plat::GetTempFileNameA(folder, "CP_", 0, name);
  // Access and disposition are fixed, so the cases differ only in path and share mode, and no open
  // can create a file.
  auto open = [&](const char* path, plat::DWORD share) {
    return plat::CreateFileA(path, plat::GENERIC_READ, share, nullptr, plat::OPEN_EXISTING,
                             plat::FILE_ATTRIBUTE_ARCHIVE, nullptr);
  };

  // This handle allows no sharing and stays open across the next two attempts. Both should be
  // refused, even the one that offers FILE_SHARE_READ itself, because the first holder's terms
  // count too.
  plat::HANDLE first = open(name, 0);
  OpenResult("share 0 first open", first);
  plat::HANDLE second = open(name, 0);
  OpenResult("share 0 second open", second);
  plat::HANDLE shared = open(name, plat::FILE_SHARE_READ);
  OpenResult("share read while held", shared);
  if (first != plat::INVALID_HANDLE_VALUE) {
    plat::BYTE byte = 0;
    // 99 is a value neither read can produce, so it would stay visible if the call did not set the
    // count.
    plat::DWORD read = 99;
    plat::BOOL ok = plat::ReadFile(first, &byte, 0, &read, nullptr);
    std::printf("file empty read 0: ok=%s read=%lu size=%lu\n", ok ? "yes" : "no",
                static_cast<unsigned long>(read),
                static_cast<unsigned long>(plat::GetFileSize(first, nullptr)));
    // Set again because the read before should have left 0 here, which is also the right answer at
    // the end of the file; without this a count left unset would go unnoticed.
    read = 99;
    ok = plat::ReadFile(first, &byte, 1, &read, nullptr);
    std::printf("file empty read 1: ok=%s read=%lu\n", ok ? "yes" : "no",
                static_cast<unsigned long>(read));
    plat::CloseHandle(first);
  }
  // Normally neither was opened, but one that was would keep the file in use and spoil the
  // reopening below.
  for (plat::HANDLE h : {second, shared}) {
    if (h != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(h);
  }
  plat::HANDLE again = open(name, 0);
  OpenResult("share 0 after close", again);
  if (again != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(again);

  std::string missing = std::string(folder) + "probe-missing.dat";
  OpenResult("missing", open(missing.c_str(), 0));
  // The missing part is now a folder inside the path, not the last name; Windows tells the two
  // apart with error 3 here and error 2 for the plain missing file.
  std::string missing_folder = std::string(folder) + "probe-missing\\x.dat";
  OpenResult("missing folder", open(missing_folder.c_str(), 0));
  std::string self(folder);
  // Without its closing backslash the path names the folder as an entry that CreateFileA can try
  // to open. Windows refuses that unless FILE_FLAG_BACKUP_SEMANTICS is given, which `open` does
  // not pass.
  if (!self.empty() && self.back() == '\\') self.pop_back();
  plat::HANDLE dir = open(self.c_str(), 0);
  OpenResult("a folder", dir);
  if (dir != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(dir);
}

// Prints properties of the two paths, never the paths themselves, since they depend on the user
// and on where the program lies.
void Folders() {
  char path[plat::MAX_PATH] = {};
  plat::HRESULT result =
      plat::SHGetFolderPathA(nullptr, plat::CSIDL_APPDATA, nullptr, plat::SHGFP_TYPE_CURRENT, path);
  std::size_t length = std::strlen(path);
  std::printf("appdata folder: result=%ld non-empty=%s ends with backslash=%s\n",
              static_cast<long>(result), length > 0 ? "yes" : "no",
              length > 0 && (path[length - 1] == '\\' || path[length - 1] == '/') ? "yes" : "no");

  char own[plat::MAX_PATH] = {};
  plat::DWORD full = plat::GetModuleFileNameA(nullptr, own, plat::MAX_PATH);
  std::printf("module name: length matches=%s\n", full == std::strlen(own) ? "yes" : "no");
  char small[5];
  // The filler makes sure that a zero found afterwards was written by the call.
  std::memset(small, 'x', sizeof(small));
  plat::DWORD cut = plat::GetModuleFileNameA(nullptr, small, sizeof(small));
  // A path cut to five bytes ends with its terminator at index 4; -1 means all five bytes were
  // used for text and none was left for a zero.
  std::printf("module name room 5: result=%lu terminated at=%d\n", static_cast<unsigned long>(cut),
              static_cast<int>(std::memchr(small, 0, sizeof(small)) != nullptr
                                   ? static_cast<const char*>(std::memchr(small, 0, 5)) - small
                                   : -1));
}

// An INI file in the temporary folder, read back through the private-profile calls: one line
// per key with what it reads as, and one per integer.
void Profiles() {
  char folder[plat::MAX_PATH] = {};
  plat::GetTempPathA(plat::MAX_PATH, folder);
  const std::string path = std::string(folder) + "probe.ini";
  // Binary mode keeps the line ends exactly as the constant holds them; text mode would change
  // them on Windows. If the file cannot be written, the reads still run.
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fputs(mctest::kProfileRulesIni, file);
    std::fclose(file);
  }
  struct Read {
    const char* section;
    const char* key;
    plat::DWORD room;
  };
  // Section and key names come in several letter cases, and some entries ask for things that may
  // not count as keys at all. "Long" is read with ample and with short room, and a room of 1 has
  // space for the terminator alone.
  const Read reads[] = {
      {"STYLE2", "title_string", 128},
      {"Style2", "Quoted", 128},
      {"Style2", "Single", 128},
      {"Style2", "Unbalanced", 128},
      {"Style2", "Semi", 128},
      {"Style2", ";Commented", 128},
      {"Style2", "no equals sign here", 128},
      {"Style2", "Twice", 128},
      {"Style2", "Empty", 128},
      {"Style2", "Later", 128},
      {"Other", "Title_String", 128},
      {"Missing", "Title_String", 128},
      {"Style2", "Long", 128},
      {"Style2", "Long", 20},
      {"Style2", "Single", 1},
  };
  for (const Read& r : reads) {
    // Larger than the biggest room of 128 and zeroed each time, so nothing from the previous key
    // can show in the line.
    char value[200];
    std::memset(value, 0, sizeof value);
    // The default "dflt" marks a key that was not found, which tells it apart from a key that
    // exists with an empty value.
    const plat::DWORD n =
        plat::GetPrivateProfileStringA(r.section, r.key, "dflt", value, r.room, path.c_str());
    std::printf("profile %s/%s room %lu: result=%lu value=[%s]\n", r.section, r.key,
                static_cast<unsigned long>(r.room), static_cast<unsigned long>(n), value);
  }
  // 7 is the default here. The call returns an unsigned number, and the cast prints 0xFFFFFFFF as
  // -1.
  for (const char* key : {"Int", "Neg", "Hex", "Wraps", "NoNumber", "Empty", "Absent", "Quoted"}) {
    std::printf("profile int %s: %d\n", key,
                static_cast<int>(plat::GetPrivateProfileIntA("Style2", key, 7, path.c_str())));
  }
  char value[32];
  // The file does not exist, so the default comes back; its three trailing blanks are there to see
  // whether they survive, and the brackets in the line make that visible.
  plat::GetPrivateProfileStringA("DEFINE", "FONTNAME", "Arial   ", value, sizeof value,
                                 (std::string(folder) + "probe-absent.ini").c_str());
  std::printf("profile missing file: value=[%s]\n", value);
}

// lstrcmpA compares by language rules and not by byte value: by bytes "CENTER" comes before
// "center", by those rules after it. The hyphen, the trailing blank and the empty string try
// further spots where the two orders can part.
void StringCompare() {
  const char* const others[] = {"CENTER", "center", "CEN-TER", "CENTER ", "Center", "LEFT", ""};
  for (const char* other : others) {
    std::printf("lstrcmpA CENTER [%s]: %d\n", other, plat::lstrcmpA("CENTER", other));
  }
}

// The extent of one line in Arial on a memory device context: the font mapper's sizes (a
// positive height is the cell, a negative one the em, 0 the default) and the sum of the
// glyphs' advance widths.
void FontExtents() {
  struct Case {
    plat::LONG height;
    plat::LONG weight;
  };
  const Case cases[] = {{80, 700}, {96, 700}, {30, 700}, {-30, 400},
                        {75, 400}, {42, 400}, {0, 400}};
  static const char kLine[] = "TELEFAX Anna Schmidt";
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    // Starts the line without ending it, so exactly one of the two branches below has to finish
    // it, also when no font could be made.
    std::printf("font Arial %ld/%ld: ", static_cast<long>(c.height), static_cast<long>(c.weight));
    plat::LOGFONTA logfont{};
    logfont.lfHeight = c.height;
    logfont.lfWeight = c.weight;
    logfont.lfCharSet = plat::ANSI_CHARSET;
    std::memcpy(logfont.lfFaceName, "Arial", sizeof("Arial"));
    // Each step runs only if the one before it worked: no device context means no font, no font
    // means no selection, and the case then ends as "failed".
    plat::HFONT font = dc != nullptr ? plat::CreateFontIndirectA(&logfont) : nullptr;
    plat::HGDIOBJ old = font != nullptr ? plat::SelectObject(dc, font) : nullptr;
    plat::SIZE size{};
    // The length leaves out the terminator, so 20 characters are measured; counting the zero would
    // add the width of one more glyph.
    if (old != nullptr &&
        plat::GetTextExtentPoint32A(dc, kLine, static_cast<int>(sizeof(kLine) - 1), &size)) {
      std::printf("%ld x %ld\n", static_cast<long>(size.cx), static_cast<long>(size.cy));
    } else {
      std::printf("failed\n");
    }
    // The old font goes back in first, because a font must not be deleted while it is selected
    // into a device context.
    if (old != nullptr) plat::SelectObject(dc, old);
    if (font != nullptr) plat::DeleteObject(font);
  }
  if (dc != nullptr) plat::DeleteDC(dc);
}

// The text of a label: bytes outside printable ASCII as \xNN, so that lines compare as bytes
// whatever the code page.
std::string Escaped(const char* text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    // Through a signed char a byte such as 0xE4 would be negative, and the shift below would then
    // index outside `digits`.
    const auto byte = static_cast<unsigned char>(*c);
    // The backslash is escaped too, as \x5C, so that one in the text cannot be mistaken for the
    // start of an escape.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += *c;
    } else {
      out += "\\x";
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    }
  }
  return out;
}

// Each label of both label libraries, in full (128 bytes) and cut short (6 bytes), in the
// user's language and the system code page; a missing id and a library that did not load.
void LabelStrings() {
  const plat::UINT ids[] = {2726, 2727, 2728, 2729, 2730, 2731, 2839, 2888, 2725};
  for (const char* name : {"QEVAREC.DLL", "QEVBREC.DLL"}) {
    plat::HMODULE library = plat::LoadLibraryA(name);
    std::printf("label %s: loaded=%s\n", name, library != nullptr ? "yes" : "no");
    if (library == nullptr) continue;
    for (const plat::UINT id : ids) {
      for (const int room : {128, 6}) {
        char text[128];
        // Filled anew for each read, so a zero within the room can come only from LoadStringA.
        // With room 6 at most five bytes of text fit before it.
        std::memset(text, 'x', sizeof text);
        const int result = plat::LoadStringA(library, id, text, room);
        // The terminator is looked for first because Escaped runs until it meets a zero; without
        // one it would read past the end of `text`.
        std::printf("label %s %u room %d: result=%d text=[%s]\n", name, id, room, result,
                    std::memchr(text, 0, static_cast<std::size_t>(room)) != nullptr
                        ? Escaped(text).c_str()
                        : "<no terminator>");
      }
    }
    plat::FreeLibrary(library);
  }
  // The starting text shows whether the failing call touches the buffer: it prints in full if left
  // alone, and as empty if the first byte is cleared.
  char text[16] = "unchanged";
  const int result = plat::LoadStringA(nullptr, 2726, text, sizeof text);
  std::printf("label null module: result=%d text=[%s]\n", result, Escaped(text).c_str());
}

// Takes the numbers unchecked, since the range cases need months like 13 and hours like 24.
// Milliseconds stay 0.
plat::SYSTEMTIME MakeTime(int year, int month, int day, int hour, int minute, int second) {
  plat::SYSTEMTIME time{};
  time.wYear = static_cast<plat::WORD>(year);
  time.wMonth = static_cast<plat::WORD>(month);
  time.wDay = static_cast<plat::WORD>(day);
  time.wHour = static_cast<plat::WORD>(hour);
  time.wMinute = static_cast<plat::WORD>(minute);
  time.wSecond = static_cast<plat::WORD>(second);
  // 3 stands for Wednesday, while 31 December 2026 is a Thursday and 6 September 2026 a Sunday, so
  // a backend that trusts this field prints the wrong day name for both main samples.
  time.wDayOfWeek = 3;  // the formats put a wrong day of the week right
  return time;
}

using FormatCall = int (*)(plat::LCID, plat::DWORD, const plat::SYSTEMTIME*, plat::LPCSTR,
                           plat::LPSTR, int);

// Date and time calls have the same signature, so one function prints both. `size` may be at most
// 256, the length of the buffer; 0 and negative sizes are passed on with a null buffer.
void PrintFormat(const char* what, const char* label, FormatCall call, plat::LCID locale,
                 plat::DWORD flags, const plat::SYSTEMTIME* time, const char* picture,
                 int size = 256) {
  char buffer[256];
  std::memset(buffer, 0, sizeof buffer);
  // Cleared so that the error printed after a failure belongs to this call and not to an earlier
  // one.
  plat::SetLastError(0);
  const int result = call(locale, flags, time, picture, size > 0 ? buffer : nullptr, size);
  if (result == 0) {
    std::printf("%s %s: result=0 error=%lu\n", what, label,
                static_cast<unsigned long>(plat::GetLastError()));
  } else if (size == 0) {
    // A size of 0 only asks for the number of characters needed, terminator included, so there is
    // no text to print.
    std::printf("%s %s: result=%d\n", what, label, result);
  } else {
    std::printf("%s %s: result=%d text=[%s]\n", what, label, result, Escaped(buffer).c_str());
  }
}

void DateTimeFormats() {
  const plat::DWORD acp = plat::LOCALE_USE_CP_ACP;
  const plat::LCID system = plat::LOCALE_SYSTEM_DEFAULT;
  // The hour, minute and second have one digit each, which separates h from hh, m from mm and s
  // from ss. The afternoon sample does the same for day and month, and its hour 17 separates h (5)
  // from H (17).
  const plat::SYSTEMTIME morning = MakeTime(2026, 12, 31, 5, 3, 9);
  const plat::SYSTEMTIME afternoon = MakeTime(2026, 9, 6, 17, 45, 30);
  const FormatCall date = plat::GetDateFormatA;
  const FormatCall time = plat::GetTimeFormatA;

  // What the date line uses: the short date and the long time of the system locale.
  for (const plat::SYSTEMTIME* t : {&morning, &afternoon}) {
    const char* label = t == &morning ? "morning" : "afternoon";
    PrintFormat("date", label, date, system, acp, t, nullptr);
    PrintFormat("time", label, time, system, acp, t, nullptr);
  }

  struct FlagCase {
    const char* label;
    plat::DWORD flags;
  };
  // Besides single styles the list holds pairs that contradict each other and a bit without a
  // meaning; those should give result=0 with an error code.
  const FlagCase date_flags[] = {
      {"no flags", 0},
      {"short", acp | plat::DATE_SHORTDATE},
      {"long", acp | plat::DATE_LONGDATE},
      {"year month", acp | plat::DATE_YEARMONTH},
      {"no user override", plat::LOCALE_NOUSEROVERRIDE},
      {"short and long", plat::DATE_SHORTDATE | plat::DATE_LONGDATE},
      {"both reading orders", plat::DATE_LTRREADING | plat::DATE_RTLREADING},
      {"unknown bit 0x1000", 0x1000},
  };
  for (const FlagCase& c : date_flags) {
    PrintFormat("date flags", c.label, date, system, c.flags, &afternoon, nullptr);
  }
  const FlagCase time_flags[] = {
      {"no flags", 0},
      {"no seconds", acp | plat::TIME_NOSECONDS},
      {"no minutes or seconds", acp | plat::TIME_NOMINUTESORSECONDS},
      {"no time marker", acp | plat::TIME_NOTIMEMARKER},
      {"force 24 hours", acp | plat::TIME_FORCE24HOURFORMAT},
      {"force 24 hours no marker", acp | plat::TIME_FORCE24HOURFORMAT | plat::TIME_NOTIMEMARKER},
      {"no user override", plat::LOCALE_NOUSEROVERRIDE},
      {"unknown bit 0x10", 0x10},
  };
  for (const FlagCase& c : time_flags) {
    PrintFormat("time flags", c.label, time, system, c.flags, &afternoon, nullptr);
  }

  // Covers runs of letters one longer than the longest defined form, quoted text with doubled and
  // unclosed quotes, letters that belong to time pictures, and an empty picture, which is not the
  // same as the null one used above.
  const char* const date_pictures[] = {
      "d dd ddd dddd ddddd",
      "M MM MMM MMMM MMMMM",
      "y yy yyy yyyy yyyyy",
      "g gg",
      "'quoted d' d ''x'' 'it''s' 'open",
      "dd MMMM",
      "MMMM",
      "hh:mm:ss tt",
      "",
  };
  for (const plat::SYSTEMTIME* t : {&morning, &afternoon}) {
    for (const char* picture : date_pictures) {
      std::string label =
          std::string(t == &morning ? "morning" : "afternoon") + " [" + picture + "]";
      PrintFormat("date picture", label.c_str(), date, system, acp, t, picture);
    }
  }
  const char* const time_pictures[] = {
      "h hh hhh H HH m mm s ss t tt ttt", "hh 'o''clock' tt", "dd MM yy gg", "HH:mm:ss", "",
  };
  for (const plat::SYSTEMTIME* t : {&morning, &afternoon}) {
    for (const char* picture : time_pictures) {
      std::string label =
          std::string(t == &morning ? "morning" : "afternoon") + " [" + picture + "]";
      PrintFormat("time picture", label.c_str(), time, system, acp, t, picture);
    }
  }
  PrintFormat("time picture", "no seconds [HH:mm:ss]", time, system, acp | plat::TIME_NOSECONDS,
              &afternoon, "HH:mm:ss");
  PrintFormat("time picture", "no marker [tt h:mm]", time, system, acp | plat::TIME_NOTIMEMARKER,
              &afternoon, "tt h:mm");
  PrintFormat("time picture", "force 24 hours [h:mm tt]", time, system,
              acp | plat::TIME_FORCE24HOURFORMAT, &afternoon, "h:mm tt");
  // The date call takes DATE_SHORTDATE, and both calls take LOCALE_NOUSEROVERRIDE, only when no
  // picture is given, so these three lines check that the combination is refused.
  PrintFormat("date picture", "with short date flag", date, system, acp | plat::DATE_SHORTDATE,
              &afternoon, "d");
  PrintFormat("date picture", "with no user override", date, system, plat::LOCALE_NOUSEROVERRIDE,
              &afternoon, "d");
  PrintFormat("time picture", "with no user override", time, system, plat::LOCALE_NOUSEROVERRIDE,
              &afternoon, "H");

  // Locales named by their identifier.
  for (plat::LCID lcid : {plat::LOCALE_USER_DEFAULT, plat::LOCALE_NEUTRAL, plat::LCID{0x0409},
                          plat::LCID{0x0407}, plat::LCID{0x1234}}) {
    char label[32];
    std::snprintf(label, sizeof label, "locale 0x%04lx", static_cast<unsigned long>(lcid));
    // With flags 0 the text comes in the code page of the locale asked for, not the system's, so
    // the escaped bytes can differ from those of the runs with `acp`.
    PrintFormat("date", label, date, lcid, 0, &morning, nullptr);
    PrintFormat("time", label, time, lcid, 0, &morning, nullptr);
  }

  // Dates and times in and out of range.
  struct RangeCase {
    const char* label;
    plat::SYSTEMTIME time;
  };
  plat::SYSTEMTIME milliseconds = morning;
  milliseconds.wMilliseconds = 1000;
  // Sets values on both sides of a limit: 1600 and 1601 around the first year accepted, 29
  // February in a common and a leap year. Each goes through the date and the time call, which
  // shows which fields either of them checks.
  const RangeCase ranges[] = {
      {"month 13", MakeTime(2026, 13, 1, 5, 3, 9)},
      {"month 0", MakeTime(2026, 0, 1, 5, 3, 9)},
      {"day 0", MakeTime(2026, 12, 0, 5, 3, 9)},
      {"day 32", MakeTime(2026, 12, 32, 5, 3, 9)},
      {"29 February 2025", MakeTime(2025, 2, 29, 5, 3, 9)},
      {"29 February 2028", MakeTime(2028, 2, 29, 5, 3, 9)},
      {"year 1600", MakeTime(1600, 12, 31, 5, 3, 9)},
      {"year 1601", MakeTime(1601, 1, 1, 5, 3, 9)},
      {"year 9999", MakeTime(9999, 12, 31, 5, 3, 9)},
      {"year 30828", MakeTime(30828, 1, 1, 5, 3, 9)},
      {"hour 24", MakeTime(2026, 12, 31, 24, 3, 9)},
      {"minute 60", MakeTime(2026, 12, 31, 5, 60, 9)},
      {"second 60", MakeTime(2026, 12, 31, 5, 3, 60)},
      {"millisecond 1000", milliseconds},
  };
  for (const RangeCase& c : ranges) {
    PrintFormat("date range", c.label, date, system, acp, &c.time, "yyyy-MM-dd dddd");
    PrintFormat("time range", c.label, time, system, acp, &c.time, "HH:mm:ss");
  }

  // Buffer sizes: the size needed, an exact fit, one short, a negative size, a null buffer.
  const std::string short_date = [&] {
    char buffer[256] = {};
    plat::GetDateFormatA(system, acp, &morning, "yyyy-MM-dd", buffer, sizeof buffer);
    return std::string(buffer);
  }();
  // One more than the text for the terminator: "2026-12-31" has 10 characters, so 11 fits exactly
  // and 10 is one short.
  const int exact = static_cast<int>(short_date.size()) + 1;
  PrintFormat("date size", "0", date, system, acp, &morning, "yyyy-MM-dd", 0);
  PrintFormat("date size", "exact", date, system, acp, &morning, "yyyy-MM-dd", exact);
  PrintFormat("date size", "one short", date, system, acp, &morning, "yyyy-MM-dd", exact - 1);
  PrintFormat("date size", "negative", date, system, acp, &morning, "yyyy-MM-dd", -1);
  PrintFormat("time size", "0", time, system, acp, &morning, "HH:mm:ss", 0);
  // "05:03:09" has 8 characters, so 9 is the exact fit and the 8 in the next call is one short.
  PrintFormat("time size", "exact", time, system, acp, &morning, "HH:mm:ss", 9);
  PrintFormat("time size", "one short", time, system, acp, &morning, "HH:mm:ss", 8);
  plat::SetLastError(0);
  // Called directly because PrintFormat passes a null buffer only with sizes of 0 or less; here a
  // room of 8 is claimed without a buffer.
  const int null_buffer = plat::GetTimeFormatA(system, acp, &morning, nullptr, nullptr, 8);
  std::printf("time size null buffer: result=%d error=%lu\n", null_buffer,
              static_cast<unsigned long>(plat::GetLastError()));
}

// Every UTF-16 unit that RtlUpcaseUnicodeChar changes, with its upper case (the folding of
// registry key names the run guard's lock name follows).
void UnicodeCase() {
  // The counter is wider than a UTF-16 unit on purpose: a 16-bit one would wrap from 0xFFFF to 0
  // and the loop would never end. The letter a gives the line "upcase 0061 0041".
  for (unsigned c = 0; c <= 0xFFFF; ++c) {
    const auto unit = static_cast<plat::WCHAR>(c);
    const plat::WCHAR upper = plat::RtlUpcaseUnicodeChar(unit);
    if (upper != unit) std::printf("upcase %04x %04x\n", c, static_cast<unsigned>(upper));
  }
}

// Narrow text of the system code page as UTF-16 (MultiByteToWideChar with CP_ACP): byte strings
// of the code pages the probe runs under with MB_ERR_INVALID_CHARS, and without it those that
// are text in the code page (what takes the place of a byte that is no character there is the
// code page's own default character, which the emulation does not keep); the buffer sizes.
void WideText() {
  struct Case {
    const char* label;
    const char* bytes;
  };
  // The same bytes mean different text by code page. In 932 the bytes 95 5C form one character, so
  // "shift-jis with 0x5c" gives 4 units with the terminator; in 1252 each byte is its own
  // character and it gives 5.
  const Case cases[] = {
      {"ascii", "SoftWare\\ORVEL\\Fax1"},
      {"latin-1 letters", "Fax\xe4\xc4\xfc\xdf\xff\xb5"},
      {"1252 above 0x7f", "\x80\x8a\x9a\x9f"},
      {"1252 undefined 0x81", "a\x81z"},
      {"shift-jis with 0x5c", "\x95\x5c\\x"},
      {"shift-jis lead byte alone", "a\x95"},
      {"932 single bytes 0x80 0xa0 0xfd-0xff", "\x80\xa0\xfd\xfe\xff"},
      {"932 0x80 and 0xa0 as second bytes", "\x81\x80\x88\xa0"},
      {"utf-8", "fax\xc3\xa4"},
  };
  for (const Case& c : cases) {
    bool text = true;
    // The strict pass has to come first: its result decides through `text` whether the lenient
    // pass runs at all.
    for (const plat::DWORD flags : {plat::MB_ERR_INVALID_CHARS, plat::DWORD{0}}) {
      if (!text) break;
      plat::WCHAR wide[32];
      plat::SetLastError(0);
      // A length of -1 converts up to and including the terminator, so `units` counts it and each
      // successful line ends in 0000.
      const int units = plat::MultiByteToWideChar(plat::CP_ACP, flags, c.bytes, -1, wide, 32);
      // Saved before printf, which may change the last error.
      const plat::DWORD error = plat::GetLastError();
      text = units > 0;
      std::printf("wide %s flags=%lu: result=%d", c.label, static_cast<unsigned long>(flags),
                  units);
      if (units <= 0) std::printf(" error=%lu", static_cast<unsigned long>(error));
      for (int i = 0; i < units; ++i) std::printf(" %04x", static_cast<unsigned>(wide[i]));
      std::printf("\n");
    }
  }
  plat::WCHAR two[2];
  plat::SetLastError(0);
  // "abc" with its terminator needs 4 units and only 2 are offered, so the call should fail with
  // result 0 instead of cutting the text.
  const int short_room = plat::MultiByteToWideChar(plat::CP_ACP, 0, "abc", -1, two, 2);
  std::printf("wide room 2 for 4: result=%d error=%lu\n", short_room,
              static_cast<unsigned long>(plat::GetLastError()));
  // With an explicit length of 3 no terminator is counted, so the answer is 3, where -1 would give
  // 4.
  std::printf("wide count only: result=%d\n",
              plat::MultiByteToWideChar(plat::CP_ACP, 0, "abc", 3, nullptr, 0));
}

}  // namespace

// Looks at the first argument alone; an unknown word runs the full series. That series includes
// the labels but neither WideText nor DateTimeFormats, which run only when asked for by name. The
// exit code is 0 in every case, so differences can be found only by comparing the output.
int main(int argc, char** argv) {
  // "labels": only the label lines, for runs in other user languages; "text": only the lines of
  // narrow text as UTF-16, for runs in other code pages; "dates": only the date and time lines,
  // for runs in other locales.
  if (argc > 1 && std::strcmp(argv[1], "labels") == 0) {
    LabelStrings();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
    WideText();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "dates") == 0) {
    DateTimeFormats();
    return 0;
  }
  // Must stay ahead of RegistryKeyNames, whose first open expects the key made here. Moving any
  // group also moves its lines, which would upset a line-by-line comparison with output taken
  // earlier.
  RegistryValues();
  RegistryKeyNames();
  TemporaryNames();
  Files();
  Folders();
  Profiles();
  StringCompare();
  FontExtents();
  LabelStrings();
  UnicodeCase();
  return 0;
}
