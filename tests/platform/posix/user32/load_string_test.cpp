/*
 * Checks how LoadStringA picks a string table by language, converts the text to the system code
 * page and cuts it to the caller's buffer, and how UserUiLanguage arrives at the language. A test
 * first builds a LabelEnvironment, which writes system.ini and reloads the machine with chosen
 * locale variables, and only then loads a library, either a label library from the build or an
 * image put together by PeBuilder. The strings are mostly read through Load, which also checks the
 * buffer's end, the terminator and the returned length. Since locals go in reverse order, the
 * library is freed before the environment and its directory.
 */
#include "platform/posix/user32/load_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/kernel32/module.h"
#include "platform/posix/user32/ui_language.h"
#include "tests/support/pe_builder.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_root.h"

namespace {

namespace px = plat::posix;
using mctest::PeBuilder;
using mctest::ScopedEnv;

// Keeps a variable that is not set (null) apart from one set to "", which the language tests need
// as a case of its own. A std::string must not be made from null.
std::optional<std::string> Value(const char* text) {
  return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// A root with system.ini (code page and, when given, Locale) whose machine is built with the
// locale variables LC_ALL, LC_MESSAGES and LANG as given (null: not set).
class LabelEnvironment {
 public:
  LabelEnvironment(unsigned code_page, const char* lc_all,
                   std::optional<std::string> configured = std::nullopt,
                   const char* lc_messages = nullptr, const char* lang = nullptr) {
    {
      // The inner scope closes the stream, so the file is complete on disk before Reload runs.
      std::ofstream ini(root_ / "system.ini");
      ini << "[System]\nCodePage=" << code_page << "\n";
      // An empty configured value still writes a "Locale=" line, whereas nullopt writes none; the
      // language test has rows for both.
      if (configured) ini << "Locale=" << *configured << "\n";
    }
    // All three variables are passed every time, the unset ones as nullopt, so a test states the
    // complete locale setting it depends on.
    root_.Reload(
        {{"LC_ALL", Value(lc_all)}, {"LC_MESSAGES", Value(lc_messages)}, {"LANG", Value(lang)}});
  }
  const mctest::TempRoot& root() const { return root_; }

 private:
  mctest::TempRoot root_;
};

// A loaded library, freed at the end of the scope.
class Library {
 public:
  // A failed load is kept as null for the test to check through get(); the destructor then has
  // nothing to free.
  explicit Library(const std::string& path) : module_(px::LoadLibraryA(path.c_str())) {}
  ~Library() {
    if (module_ != nullptr) px::FreeLibrary(module_);
  }
  // A copy would free the same module a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  plat::HMODULE get() const { return module_; }

 private:
  plat::HMODULE module_;
};

std::string LabelLibrary(const char* name) { return (mctest::BinDir() / name).string(); }

// LoadStringA into `size` bytes; the text, and the result through `result`. The buffer is
// one byte longer than `size`, so a write past it shows.
std::string Load(plat::HINSTANCE module, plat::UINT id, int size, int* result) {
  // For size 6 the call owns bytes 0 to 5, and byte 6 is the guard that must still be '#'
  // afterwards.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
  *result = px::LoadStringA(module, id, buffer.data(), size);
  EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "written past the buffer";
  if (size == 0) return std::string(buffer.data(), 0);
  // The search is bounded by the vector, so a missing terminator fails the test instead of reading
  // on past the buffer.
  const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\0', buffer.size()));
  EXPECT_NE(end, nullptr) << "no terminator";
  return end == nullptr ? std::string() : std::string(static_cast<const char*>(buffer.data()), end);
}

// The result must be the number of bytes copied without the terminator: 5 for "Name:", and 6 for
// two Japanese characters in UTF-8. A missing string passes here as length 0 with empty text, so
// callers compare the text as well.
std::string Load(plat::HINSTANCE module, plat::UINT id, int size = 128) {
  int result = 0;
  std::string text = Load(module, id, size, &result);
  EXPECT_EQ(result, static_cast<int>(text.size()));
  return text;
}

TEST(LoadStringA, LabelLibrariesCarryEveryLabelInEachLanguage) {
  struct Case {
    const char* locale;
    const char* library;
    // The order must match ids below, because the loop pairs labels[i] with ids[i].
    std::vector<const char*> labels;  // 2726, 2727, 2728, 2729, 2730, 2731, 2839, 2888
  } cases[] = {
      {"en_US.UTF-8",
       "QEVAREC.DLL",
       {"Name:", "Department:", "Company:", "Phone:", "Fax:", "E-mail:", "Date:",
        "Receivers: too many to list on this page."}},
      {"en_US.UTF-8",
       "QEVBREC.DLL",
       {"Name:", "Department:", "Company:", "Tel:", "Fax No.:", "E-mail:", "Date:",
        "Recipients: more than can be listed on one page."}},
      {"de_DE.UTF-8",
       "QEVAREC.DLL",
       {"Name:", "Abteilung:", "Firma:", "Telefon:", "Fax:", "E-Mail:", "Datum:",
        "Empfänger: zu viele, um sie auf dieser Seite aufzuführen."}},
      {"de_DE.UTF-8",
       "QEVBREC.DLL",
       {"Name:", "Abteilung:", "Firma:", "Tel.:", "Faxnummer:", "E-Mail:", "Datum:",
        "Empfänger: mehr, als auf einer Seite aufgeführt werden können."}},
      {"fr_FR.UTF-8",
       "QEVAREC.DLL",
       {"Nom :", "Service :", "Société :", "Téléphone :", "Fax :", "E-mail :", "Date :",
        "Destinataires : trop nombreux pour figurer sur cette page."}},
      {"fr_FR.UTF-8",
       "QEVBREC.DLL",
       {"Nom :", "Service :", "Société :", "Tél. :", "N° de fax :", "E-mail :", "Date :",
        "Destinataires : trop nombreux pour tenir sur une page."}},
      {"es_ES.UTF-8",
       "QEVAREC.DLL",
       {"Nombre:", "Departamento:", "Empresa:", "Teléfono:", "Fax:", "Correo electrónico:",
        "Fecha:", "Destinatarios: demasiados para mostrarlos en esta página."}},
      {"es_ES.UTF-8",
       "QEVBREC.DLL",
       {"Nombre:", "Departamento:", "Empresa:", "Tel.:", "N.º de fax:", "Correo electrónico:",
        "Fecha:", "Destinatarios: más de los que caben en una página."}},
      {"ja_JP.UTF-8",
       "QEVAREC.DLL",
       {"氏名：", "部署：", "会社名：", "電話番号：", "FAX番号：", "メール：", "日付：",
        "送信先が多数のため、このページには記載できません。"}},
      {"ja_JP.UTF-8",
       "QEVBREC.DLL",
       {"名前：", "部署名：", "会社名：", "TEL：", "FAX：", "Eメール：", "日付：",
        "宛先が多いため、一覧を省略します。"}},
  };
  // String tables hold 16 ids per block, so these ids need three blocks: 2726 to 2731 are slots 6
  // to 11 of the block starting at 2720, 2839 is slot 7 of the one at 2832, and 2888 is slot 8 of
  // the one at 2880.
  const plat::UINT ids[] = {2726, 2727, 2728, 2729, 2730, 2731, 2839, 2888};
  for (const Case& c : cases) {
    // Code page 65001 is UTF-8, so every label comes back without loss and can be compared with
    // the literals above.
    LabelEnvironment environment(65001, c.locale);
    Library library(LabelLibrary(c.library));
    ASSERT_NE(library.get(), nullptr) << c.library;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
      SCOPED_TRACE(std::string(c.library) + " " + c.locale + " " + std::to_string(ids[i]));
      EXPECT_EQ(Load(library.get(), ids[i]), c.labels[i]);
    }
  }
}

TEST(UserUiLanguage, FollowsSystemIniThenTheLocaleVariables) {
  // The expected ids carry the primary language in the low 10 bits and the sublanguage above them:
  // 0x0C07 is (3 << 10) | 0x07, Austrian German, while 0x0007 is German with no sublanguage. A
  // configured Locale may be a name in either letter case, a decimal number (1041 is 0x0411) or a
  // hexadecimal one. A configured value that can't be understood gives 0x0409 and does not fall
  // through to the locale variables.
  struct Case {
    std::optional<std::string> configured;  // system.ini Locale
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    px::LanguageId expected;
  } cases[] = {
      {std::nullopt, nullptr, nullptr, nullptr, 0x0409},
      {std::nullopt, "C", "de_DE.UTF-8", nullptr, 0x0409},  // LC_ALL wins, and C is English
      {std::nullopt, "C.UTF-8", nullptr, nullptr, 0x0409},
      {std::nullopt, "POSIX", nullptr, nullptr, 0x0409},
      {std::nullopt, "ja_JP.UTF-8", nullptr, nullptr, 0x0411},
      {std::nullopt, "", "de_AT.UTF-8", "fr_FR.UTF-8", 0x0C07},  // empty counts as unset
      {std::nullopt, nullptr, nullptr, "fr_CA.UTF-8", 0x0C0C},
      {std::nullopt, nullptr, nullptr, "es_ES@euro", 0x0C0A},
      {std::nullopt, nullptr, nullptr, "de_LU.ISO-8859-1", 0x1007},
      {std::nullopt, nullptr, nullptr, "de_BE.UTF-8", 0x0007},  // territory unknown here
      {std::nullopt, nullptr, nullptr, "pt", 0x0016},
      {std::nullopt, nullptr, nullptr, "xx_YY.UTF-8", 0x0409},  // language unknown
      {"de-DE", "ja_JP.UTF-8", nullptr, nullptr, 0x0407},
      {"pt-br", nullptr, nullptr, nullptr, 0x0416},
      {"1041", "de_DE.UTF-8", nullptr, nullptr, 0x0411},
      {"0x040C", nullptr, nullptr, nullptr, 0x040C},
      {"", "ja_JP.UTF-8", nullptr, nullptr, 0x0411},           // empty value: not configured
      {"gibberish", "ja_JP.UTF-8", nullptr, nullptr, 0x0409},  // configured, not understood
      {"12x", nullptr, nullptr, nullptr, 0x0409},
  };
  for (const Case& c : cases) {
    // Unset values show as "-" and empty ones as nothing, so a failing row tells the two apart.
    SCOPED_TRACE(c.configured.value_or("-") + " " + (c.lc_all ? c.lc_all : "-") + " " +
                 (c.lc_messages ? c.lc_messages : "-") + " " + (c.lang ? c.lang : "-"));
    LabelEnvironment environment(1252, c.lc_all, c.configured, c.lc_messages, c.lang);
    EXPECT_EQ(px::UserUiLanguage(), c.expected);
  }
}

// Libraries built here: string 1 of each table names its language.
class LanguagePick : public ::testing::Test {
 protected:
  // Writes the given tables as a library into the environment's own root, loads it under the given
  // locale and returns string `id`. Each call builds everything anew, so one pick can't affect the
  // next.
  std::string Pick(const PeBuilder::Languages& tables, const char* locale, plat::UINT id = 1) {
    LabelEnvironment environment(65001, locale);
    const std::string path = (environment.root() / "pick.dll").string();
    PeBuilder::Write(path, PeBuilder::Build(tables));
    Library library(path);
    // ASSERT_NE returns without a value and so can't be used in a function that returns a string.
    EXPECT_NE(library.get(), nullptr);
    return Load(library.get(), id);
  }
};

TEST_F(LanguagePick, TriesNeutralUserPrimaryEnglishDefaultThenTheFirst) {
  // Except for 0x0409 and 0x0807 these are bare primary languages. A user of fr_CA (0x0C0C) finds
  // no table of that id and gets 0x000C, while de_CH (0x0807) is matched exactly before 0x0007 is
  // considered.
  const PeBuilder::Languages labels = {
      {0x0409, {{1, u"en-US"}}}, {0x0007, {{1, u"de"}}}, {0x000C, {{1, u"fr"}}},
      {0x000A, {{1, u"es"}}},    {0x0011, {{1, u"ja"}}}, {0x0807, {{1, u"de-CH"}}},
  };
  // The rows with tables of their own settle the rest of the order. Neutral 0x0000 beats even the
  // user's exact 0x0407, and 0x0409 comes before 0x0400, which in turn comes before an unrelated
  // language. In the last row nothing matches Russian, and the lower id 0x040C is expected
  // although 0x0411 is written first.
  struct Case {
    const char* locale;
    PeBuilder::Languages tables;
    const char* expected;
  } cases[] = {
      {"fr_CA.UTF-8", labels, "fr"},  // no fr-CA: its primary language
      {"fr_FR.UTF-8", labels, "fr"},
      {"de_CH.UTF-8", labels, "de-CH"},  // the user's own language before its primary one
      {"de_AT.UTF-8", labels, "de"},
      {"ja_JP.UTF-8", labels, "ja"},
      {"es_MX.UTF-8", labels, "es"},
      {"pt_BR.UTF-8", labels, "en-US"},  // no Portuguese
      {"en_GB.UTF-8", labels, "en-US"},
      {"C.UTF-8", labels, "en-US"},
      {"de_DE.UTF-8", {{0x0000, {{1, u"neutral"}}}, {0x0407, {{1, u"de-DE"}}}}, "neutral"},
      {"ru_RU.UTF-8", {{0x0400, {{1, u"default"}}}, {0x0409, {{1, u"en-US"}}}}, "en-US"},
      {"ru_RU.UTF-8", {{0x0400, {{1, u"default"}}}, {0x0407, {{1, u"de-DE"}}}}, "default"},
      {"ru_RU.UTF-8", {{0x0411, {{1, u"ja-JP"}}}, {0x040C, {{1, u"fr-FR"}}}}, "fr-FR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " -> " + c.expected);
    EXPECT_EQ(Pick(c.tables, c.locale), c.expected);
  }
}

TEST_F(LanguagePick, AnEntryMissingInThePickedTableIsMissing) {
  // Both tables hold the block of ids 0..15; the German one lacks id 2: no English stand-in.
  const PeBuilder::Languages tables = {{0x0409, {{1, u"one"}, {2, u"two"}}},
                                       {0x0007, {{1, u"eins"}}}};
  EXPECT_EQ(Pick(tables, "de_DE.UTF-8", 2), "");
  // Shows that the German table really was the one picked; the next line shows that id 2 can be
  // read when the English one is.
  EXPECT_EQ(Pick(tables, "de_DE.UTF-8", 1), "eins");
  EXPECT_EQ(Pick(tables, "en_US.UTF-8", 2), "two");
}

TEST(LoadStringA, ConvertsToTheSystemCodePageAndCutsAtCharacters) {
  struct Case {
    unsigned code_page;
    const char* locale;
    const char* library;
    plat::UINT id;
    int size;
    // Bytes in the row's code page, hence the hex escapes for everything beyond ASCII other than
    // in the UTF-8 row.
    std::string expected;
  } cases[] = {
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2888, 128, "Receivers: too many to list on this page."},
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2888, 6, "Recei"},
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2726, 6, "Name:"},  // exactly fits
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2726, 5, "Name"},
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2726, 2, "N"},
      {1252, "en_US.UTF-8", "QEVAREC.DLL", 2726, 1, ""},
      {1252, "de_DE.UTF-8", "QEVAREC.DLL", 2888, 10, "Empf\xE4nger"},
      {932, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 128, "\x8E\x81\x96\xBC\x81\x46"},
      {932, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 6, "\x8E\x81\x96\xBC"},  // no half character
      {932, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 4, "\x8E\x81"},
      {932, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 2, ""},
      {932, "ja_JP.UTF-8", "QEVBREC.DLL", 2729, 128, "TEL\x81\x46"},
      {932, "de_DE.UTF-8", "QEVAREC.DLL", 2888, 10, "Empf?nger"},  // no a-umlaut in 932
      {1252, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 128, "???"},
      {1252, "ja_JP.UTF-8", "QEVBREC.DLL", 2731, 128, "E????"},  // the full-width colon too
      {65001, "ja_JP.UTF-8", "QEVAREC.DLL", 2726, 7, "氏名"},    // 3 bytes each in UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.locale + " " + c.library + " " +
                 std::to_string(c.id) + " room " + std::to_string(c.size));
    // Comes before the load because it sets both the code page for the conversion and the language
    // that selects the table.
    LabelEnvironment environment(c.code_page, c.locale);
    Library library(LabelLibrary(c.library));
    ASSERT_NE(library.get(), nullptr);
    EXPECT_EQ(Load(library.get(), c.id, c.size), c.expected);
  }
}

TEST(LoadStringA, MissingStringsAndModulesGiveZeroAndAnEmptyBuffer) {
  LabelEnvironment environment(1252, "en_US.UTF-8");
  Library library(LabelLibrary("QEVAREC.DLL"));
  ASSERT_NE(library.get(), nullptr);
  // 2725 belongs to the same block as 2726 (slot 5 beside slot 6), so the block is found but the
  // slot is empty; 9999 has no block at all. 2726 + 0x10000 has the same low 16 bits as a real
  // label and would find it if the id were cut to 16 bits. The last row passes the address of a
  // live local object, which is readable memory but no module.
  struct Case {
    const char* what;
    plat::HINSTANCE module;
    plat::UINT id;
  } cases[] = {
      {"id in no block", library.get(), 9999},
      {"id beside the labels", library.get(), 2725},
      {"id of a label plus 65536", library.get(), 2726 + 0x10000},
      {"null module", nullptr, 2726},
      {"the program itself", px::ProgramInstance(), 2726},
      {"not a handle", reinterpret_cast<plat::HINSTANCE>(&environment), 2726},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Load also demands a result of 0 and a terminator, so a failed lookup must still write the
    // empty string into the buffer.
    EXPECT_EQ(Load(c.module, c.id), "");
  }
  // LoadStringA has no size-0 form: nothing is written.
  char untouched[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(px::LoadStringA(library.get(), 2726, untouched, 0), 0);
  EXPECT_EQ(untouched[0], '#');
  // A null buffer gives 0 even for an id that exists and a size that claims room.
  EXPECT_EQ(px::LoadStringA(library.get(), 2726, nullptr, 128), 0);
}

TEST(LoadStringA, DamagedStringTablesGiveZero) {
  // Both ids lie in the block of ids 0 to 15, so each edit has to make both strings unreadable.
  const std::vector<std::uint8_t> good = PeBuilder::Build({{1, u"Sender"}, {2, u"Fax"}});
  // The edits are file offsets, and the resource section starts here. A resource directory is a
  // 16-byte header, with its two 16-bit entry counts at 12 and 14, followed by 8-byte entries. The
  // root's first entry is therefore at 16 with its target at 20; the type directory follows at 24,
  // and its entry's target is at 24 + 16 + 4 = 44.
  const std::uint32_t rsrc = PeBuilder::kRawData;
  // With the high bit set an entry's target is another directory, without it a data entry. Targets
  // count from the start of the section.
  const std::uint32_t dir = 0x80000000u;
  using Edit = std::function<void(std::vector<std::uint8_t>&)>;
  auto put = [](std::uint32_t at, std::uint32_t value) -> Edit {
    // Captures by value, since the edit runs long after put has returned and its parameters are
    // gone.
    return [=](std::vector<std::uint8_t>& b) { PeBuilder::Put32(b, at, value); };
  };
  // The rows go down the tree from root to table, then to the header. Entries that lead back to
  // the root or to themselves must not trap the search in a loop. An rva of 0xFFFFFFF0 wraps to 0
  // when 0x10 is added in 32 bits, so a plain sum could pass a range check. A data size of 1 can't
  // hold even the 2-byte length of the first entry. Strings are found by stepping over the lengths
  // before them, so a first length of 0xFFFF puts ids 1 and 2 out of reach. In the optional header
  // the data directories start at 96, and the resource one is the third, 16 bytes on.
  struct Case {
    const char* what;
    Edit edit;
  } cases[] = {
      {"root count past the section", put(rsrc + 12, 0xFFFFFFFFu)},
      {"type directory past the section", put(rsrc + 20, dir | 0x00FFFFF0u)},
      {"type entry is data", put(rsrc + 20, 24)},
      {"type directory is the root again", put(rsrc + 20, dir | 0)},
      {"block directory is the type directory", put(rsrc + 44, dir | 24)},
      {"block directory is the root", put(rsrc + 44, dir | 0)},
      {"language entry is a directory (the root)",
       put(rsrc + PeBuilder::kLanguageDirectory + 20, dir | 0)},
      {"language entry is a directory (itself)",
       put(rsrc + PeBuilder::kLanguageDirectory + 20, dir | PeBuilder::kLanguageDirectory)},
      {"data entry past the section", put(rsrc + PeBuilder::kLanguageDirectory + 20, 0xFFFFFF)},
      {"data rva outside every section", put(rsrc + PeBuilder::kDataEntry, 0x9000)},
      {"data rva wraps", put(rsrc + PeBuilder::kDataEntry, 0xFFFFFFF0u)},
      {"data size past the section", put(rsrc + PeBuilder::kDataEntry + 4, 0x10000)},
      {"data size cuts the first entry", put(rsrc + PeBuilder::kDataEntry + 4, 1)},
      {"first length runs past the table",
       [](auto& b) { PeBuilder::Put16(b, rsrc + PeBuilder::kTable, 0xFFFF); }},
      {"resource directory outside sections", put(PeBuilder::kOptionalHeader + 96 + 16, 0x9000)},
      {"resource directory empty", put(PeBuilder::kOptionalHeader + 96 + 16 + 4, 0)},
  };
  LabelEnvironment environment(1252, "en_US.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, so that damage doesn't add up.
    std::vector<std::uint8_t> bytes = good;
    c.edit(bytes);
    const std::string path = (environment.root() / "damaged.dll").string();
    PeBuilder::Write(path, bytes);
    Library library(path);
    // The damage must not stop the load itself; it may only show when a string is looked up.
    ASSERT_NE(library.get(), nullptr);
    EXPECT_EQ(Load(library.get(), 1), "");
    EXPECT_EQ(Load(library.get(), 2), "");
  }
  // The undamaged image reads, so the edits above are what made the strings missing.
  const std::string path = (environment.root() / "good.dll").string();
  PeBuilder::Write(path, good);
  Library library(path);
  EXPECT_EQ(Load(library.get(), 2), "Fax");
}

}  // namespace
