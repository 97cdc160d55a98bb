#include "store/front_end_text.h"

#include <utility>

#include "store/narrow_text.h"

namespace mc {
namespace {
char g_fixed_date_text[256] = {};
std::vector<std::string> g_extra_comment_lines;
bool g_comment_wraps = false;
}  // namespace

const char* FixedDateText() { return g_fixed_date_text; }
void SetFixedDateText(const char* text) {
  CopyText(g_fixed_date_text, sizeof g_fixed_date_text, text);
}

std::span<const std::string> ExtraCommentLines() { return g_extra_comment_lines; }
void SetExtraCommentLines(std::vector<std::string> lines) {
  g_extra_comment_lines = std::move(lines);
}

bool CommentWraps() { return g_comment_wraps; }
void SetCommentWraps(bool wraps) { g_comment_wraps = wraps; }

}  // namespace mc
