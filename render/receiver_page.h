// ReceiverPage: whose page is drawn. A job prints either one page that lists all its receivers or,
// with a page per receiver, one page for each receiver, numbered from 1 to the job's
// ReceiverCount in the order of the receiver list.
#ifndef MAKECOVER_RENDER_RECEIVER_PAGE_H_
#define MAKECOVER_RENDER_RECEIVER_PAGE_H_

#include <cstdint>
#include <optional>

namespace mc {

class ReceiverPage {
 public:
  // The one page for all the receivers.
  static constexpr ReceiverPage ForAll() { return ReceiverPage(std::nullopt); }
  // The page of receiver `number` (from 1); a number outside the list is a page of nobody.
  static constexpr ReceiverPage Of(std::int32_t number) { return ReceiverPage(number); }

  constexpr bool ListsAll() const { return !number_.has_value(); }
  // The receiver's number; only for a page that does not list all.
  constexpr std::int32_t number() const { return *number_; }

  constexpr bool operator==(const ReceiverPage&) const = default;

 private:
  constexpr explicit ReceiverPage(std::optional<std::int32_t> number) : number_(number) {}

  std::optional<std::int32_t> number_;
};

}  // namespace mc

#endif  // MAKECOVER_RENDER_RECEIVER_PAGE_H_
