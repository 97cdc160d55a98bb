// Narrow text in the code page it was written in: a template whose fonts use the Shift-JIS
// character set (CHARSET 128) draws its Japanese title, and a job's comment in code page 1252
// keeps its accents, also when system.ini names a code page no converter knows (read as 1252).
// The built program runs from a folder of its own beside its own template;
// the records printer gives each text decoded to UTF-8 with the font's character set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "store/job_settings.h"
#include "tests/support/job_file.h"
#include "tests/support/run_program.h"
#include "tests/support/spooled_pages.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

struct Drawn {
  std::string text;
  int charset;
};

std::vector<Drawn> TextsOf(const fs::path& page) {
  std::vector<Drawn> texts;
  std::istringstream lines(mctest::ReadWholeFile(page));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object() || record.value("op", "") != "TextOut") continue;
    texts.push_back({record.value("text", ""), record["font"].value("charset", -1)});
  }
  return texts;
}

TEST(CodePagesE2e, TitlesAndCommentsKeepTheirCharacters) {
  struct Case {
    const char* what;
    int charset;
    const char* title;    // in the template's code page
    const char* comment;  // in the job, in the same code page
    const char* title_utf8;
    const char* comment_utf8;
    const char* system_code_page = nullptr;  // CodePage= in system.ini; none when null
  };
  const Case cases[] = {
      {"Shift-JIS", 128, "\x93\xFA\x96\x7B FAX", "\x93\x8C\x8B\x9E", "\xE6\x97\xA5\xE6\x9C\xAC FAX",
       "\xE6\x9D\xB1\xE4\xBA\xAC"},  // 日本 FAX, 東京
      {"code page 1252", 0,
       "T\xC9L\xC9"
       "FAX",
       "Caf\xE9 cr\xE8me",
       "T\xC3\x89L\xC3\x89"
       "FAX",
       "Caf\xC3\xA9 cr\xC3\xA8me"},  // TÉLÉFAX, Café crème
      {"an unknown system code page", 0,
       "T\xC9L\xC9"
       "FAX",
       "Caf\xE9 cr\xE8me",
       "T\xC3\x89L\xC3\x89"
       "FAX",
       "Caf\xC3\xA9 cr\xC3\xA8me", "99999"},
      {"UTF-32 as the system code page", 0,
       "T\xC9L\xC9"
       "FAX",
       "Caf\xE9 cr\xE8me",
       "T\xC3\x89L\xC3\x89"
       "FAX",
       "Caf\xC3\xA9 cr\xC3\xA8me", "12000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mctest::TempRoot root;
    const fs::path program = root / "program";
    fs::create_directories(program);
    fs::copy_file(mctest::BinDir() / "makecover", program / "makecover");
    {
      std::ofstream ini(program / "makecover.INI", std::ios::binary);
      ini << "[DEFINE]\nFONTNAME=Arial\nCHARSET=" << c.charset
          << "\n[STYLE1]\nTITLE_FONTSIZE=5\nTITLE_STRING=" << c.title << "\n";
      std::ofstream printers(root / "printers.ini");
      printers << "[Fax1]\nDriver=x\nFormat=records\n";
      if (c.system_code_page != nullptr) {
        std::ofstream(root / "system.ini") << "[System]\nCodePage=" << c.system_code_page << "\n";
      }
    }
    std::vector<std::uint8_t> bytes = mctest::Job{}.Bytes();
    mc::WriteInt16(bytes, mc::job::kCommentOn, 1);
    mc::WriteText(bytes, mc::job::kComment, c.comment);
    mctest::WriteBytes(root / "AppData" / "Fax1-FAX_INFO.dat", bytes);

    ASSERT_EQ(mctest::RunProgram((program / "makecover").string(), {"Fax1!x"}).exit_code, 0);
    const std::vector<fs::path> pages = mctest::FilesEndingWith(root / "Temp", ".tmp1");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Drawn> texts = TextsOf(pages[0]);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, c.title_utf8);
    EXPECT_EQ(texts[1].text, c.comment_utf8);
    EXPECT_EQ(texts[0].charset, c.charset);
    EXPECT_EQ(texts[1].charset, c.charset);
  }
}

}  // namespace
