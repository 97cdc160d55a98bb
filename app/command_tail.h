// The names in the command-line tail "Printer!Driver" the fax driver starts the program with.
// Every character counts: there is no quoting or trimming.
#ifndef MAKECOVER_APP_COMMAND_TAIL_H_
#define MAKECOVER_APP_COMMAND_TAIL_H_

#include <cstddef>

namespace mc {

constexpr std::size_t kDriverNameSize = 260;

// The driver name: the text after the first "!", where each later "!" is dropped and the
// character behind it copied whatever it is ("A!!B" -> "!B", "A!B!C" -> "BC"; a "!" ending the
// tail adds nothing). Written NUL-ended into `driver_name` (zeroed first, kDriverNameSize bytes).
// False when the name would need more than 259 characters; `driver_name` then holds its first
// 259, which can equal no driver of the model table.
bool DriverNameFromTail(const char* tail, char* driver_name);

// Cuts the tail in place at its first "!" and returns it: the printer name (possibly empty). A
// tail without "!" is the printer name whole.
char* PrinterNameFromTail(char* tail);

}  // namespace mc

#endif  // MAKECOVER_APP_COMMAND_TAIL_H_
