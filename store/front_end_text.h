// Text that a front end other than the fax driver's (makecover-faxcover) adds to its page. The
// program started by the driver never sets these values, and with them unset the page is drawn
// exactly as the job settings give it.
//
//   FixedDateText: when not empty, the date line shows its label and this text in place of the
//     system locale's date and time (at most 255 bytes, narrow text of the code page).
//   ExtraCommentLines: lines drawn one below the other under the comment line, in the comment's
//     font and alignment, when the comment is on; the receiver list then begins that much lower.
//   CommentWraps: the comment line wraps to the page as the extra lines do, its further lines
//     before theirs (the driver's comment is one line).
#ifndef MAKECOVER_STORE_FRONT_END_TEXT_H_
#define MAKECOVER_STORE_FRONT_END_TEXT_H_

#include <span>
#include <string>
#include <vector>

namespace mc {

const char* FixedDateText();
void SetFixedDateText(const char* text);

std::span<const std::string> ExtraCommentLines();
void SetExtraCommentLines(std::vector<std::string> lines);

bool CommentWraps();
void SetCommentWraps(bool wraps);

}  // namespace mc

#endif  // MAKECOVER_STORE_FRONT_END_TEXT_H_
