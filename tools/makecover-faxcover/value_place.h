// Whether a value of makecover-faxcover's page stays in its place: the page is drawn in the
// emulated printer's records format, and the text that ends with the value (its label before it)
// must end before the first rule or frame side to its right that crosses its line, or else before
// the page's margin (a twentieth of the paper's width). A value that does not is cut to the
// characters that fit (value_place is measured, the cut is the caller's).
#ifndef MAKECOVER_TOOLS_FAXCOVER_VALUE_PLACE_H_
#define MAKECOVER_TOOLS_FAXCOVER_VALUE_PLACE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace mc::tools {

// The characters of `value` (UTF-8, as the page drew it) that fit its place on the page of the
// records, keeping room for an ellipsis; none when the value's text is not found or fits.
std::optional<std::size_t> CharactersInPlace(std::string_view records, std::string_view value,
                                             std::int32_t page_width);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_VALUE_PLACE_H_
