// The layout template as the page reads it: defaults, the keys and their order, section names,
// values cut to their buffers.
#include "render/layout_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"

namespace mctest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Ints = std::vector<long long>;

TEST_F(RenderTest, NoTemplateFileGivesTheDefaults) {
  SetInt(mc::job::kStyle, 3);
  Render();
  const auto fonts = fake_.Of("CreateFontIndirectA");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].args, (Ints{0, 700}));  // the mapper's default height
  for (const auto& [handle, font] : fake_.fonts) {
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfCharSet, 0);
  }
  const auto text = fake_.Of("TextOutA");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].args, (Ints{kPageDc, 0, 0, 3, 0, 0}));  // top left, left-aligned, black
  EXPECT_EQ(text[0].text, "FAX");
  EXPECT_THAT(fake_.Of("Rectangle"), IsEmpty());
  EXPECT_THAT(Lines(), ElementsAre(Ints{240, 2002, 1413, 2002}));  // the footer rule alone
}

TEST_F(RenderTest, KeysAreReadInDrawingOrder) {
  struct Case {
    const char* align;
    std::vector<std::string> reads;
  };
  const std::vector<std::string> head = {"DEFINE/FONTNAME", "DEFINE/CHARSET",
                                         "STYLE5/TITLE_FONTSIZE", "STYLE5/ALIGN"};
  const std::vector<std::string> tail = {
      "STYLE5/TITLE_STRING", "STYLE5/TITLE_Y",  "STYLE5/RECTANGLE", "STYLE5/LINE_COUNT",
      "STYLE5/LINE1_SX",     "STYLE5/LINE1_SY", "STYLE5/LINE1_EX",  "STYLE5/LINE1_EY",
      "STYLE5/LINE2_SX",     "STYLE5/LINE2_SY", "STYLE5/LINE2_EX",  "STYLE5/LINE2_EY"};
  for (const char* align : {"CENTER", "LEFT"}) {
    SCOPED_TRACE(align);
    NewPage();
    WriteTemplate(std::string("[STYLE5]\nALIGN=") + align + "\nLINE_COUNT=2\n");
    SetInt(mc::job::kStyle, 5);
    Render();
    std::vector<std::string> expected = head;
    if (std::string(align) == "LEFT") expected.push_back("STYLE5/TITLE_X");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(fake_.template_reads, expected);
  }
}

TEST_F(RenderTest, StyleSections) {
  struct Case {
    std::int16_t style;
    const char* file;
    const char* title;
  };
  const Case cases[] = {
      {3, "[style3]\nTITLE_STRING=three\n[STYLE33]\nTITLE_STRING=wrong\n", "three"},
      {-2, "[STYLE2]\nTITLE_STRING=wrong\n[Style-2]\nTITLE_STRING=minus two\n", "minus two"},
      {-32768, "[STYLE-32768]\nTITLE_STRING=lowest\n", "lowest"},
      {7, "[STYLE1]\nTITLE_STRING=other\n", "FAX"},  // no section: every key's default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    NewPage();
    WriteTemplate(c.file);
    SetInt(mc::job::kStyle, c.style);
    Render();
    ASSERT_EQ(fake_.Of("TextOutA").size(), 1u);
    EXPECT_EQ(fake_.Of("TextOutA")[0].text, c.title);
  }
}

TEST_F(RenderTest, AlignIsCenterOnlyExactly) {
  struct Case {
    const char* align;
    long long expected_align;
    long long x;
  };
  const Case cases[] = {{"CENTER", 6, 826},  {"center", 0, 160}, {"Center", 0, 160},
                        {"CENTRE", 0, 160},  {"", 0, 160},       {"LEFT", 0, 160},
                        {"CENTER X", 0, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    NewPage();
    WriteTemplate(std::string("[STYLE1]\nTITLE_X=10\nALIGN=") + c.align + "\n");
    SetInt(mc::job::kStyle, 1);
    Render();
    const auto text = fake_.Of("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].args[1], c.x);
    EXPECT_EQ(text[0].args[4], c.expected_align);
  }
}

TEST_F(RenderTest, ValuesAreCutToTheirBuffers) {
  const std::string long_title(200, 'T');
  const std::string face31 = "Abcdefghijklmnopqrstuvwxyz Sans";  // 31 characters
  ASSERT_EQ(face31.size(), 31u);
  struct Case {
    const char* name;
    std::string face;
    const char* charset;
    std::string expected_face;
    int expected_charset;
  };
  const Case cases[] = {
      {"31 characters whole", face31, "0", face31, 0},
      {"longer names cut to 31", face31 + " Condensed Bold", "204", face31, 204},
      {"a value of 127 characters", std::string(127, 'F'), "161", std::string(31, 'F'), 161},
      {"charset low 8 bits", "Arial", "460", "Arial", 204},
      {"charset -1", "Arial", "-1", "Arial", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    WriteTemplate("[DEFINE]\nFONTNAME=" + c.face + "\nCHARSET=" + c.charset +
                  "\n[STYLE1]\nTITLE_STRING=" + long_title + "\n");
    SetInt(mc::job::kStyle, 1);
    Render();
    for (const auto& [handle, font] : fake_.fonts) {
      EXPECT_EQ(std::string(font.lfFaceName), c.expected_face);
      EXPECT_EQ(font.lfCharSet, c.expected_charset);
    }
    // The title: its first 127 characters, measured and drawn.
    const auto text = fake_.Of("TextOutA");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, std::string(127, 'T'));
    EXPECT_EQ(text[0].args[3], 127);
    EXPECT_EQ(fake_.Of("GetTextExtentPoint32A")[0].args[1], 127);
  }
}

TEST(LayoutTemplateNames, StyleSectionName) {
  struct Case {
    std::int16_t style;
    const char* name;
  };
  const Case cases[] = {{1, "STYLE1"},
                        {12, "STYLE12"},
                        {-2, "STYLE-2"},
                        {-32768, "STYLE-32768"},
                        {32767, "STYLE32767"}};
  for (const Case& c : cases) {
    mc::TemplateValue name;
    mc::StyleSectionName(c.style, name);
    EXPECT_STREQ(name, c.name);
  }
}

}  // namespace
}  // namespace mctest
