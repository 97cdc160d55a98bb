// Where makecover-faxcover's page goes: standard output (no -o, or -o -), or the -o file, written
// as a shell's `>` writes it.
//
// A name that leads (through symbolic links) to anything but a regular file - a FIFO, a terminal,
// a device such as /dev/null - is opened for writing as it is and the page written into it; it is
// never replaced. A FIFO's open waits for its reader, as the shell's does.
//
// A regular file, or a name that does not exist yet, gets the page whole or not at all. Symbolic
// links in the name are followed to the file they lead to (a link that leads nowhere, to the name
// it leads to), which is the one replaced: the links stay. The page is written to an unnamed file
// in that file's folder (O_TMPFILE), which is then linked in at the name when there is none;
// when there is one, it is linked in at a hidden name (".<16 hex digits>") and renamed onto it.
// The file replaced gives the new one its mode and its owner and group; a file the user could
// not write is refused, as the shell's open refuses it. When the group cannot be kept (a user
// who owns the file but is not in its group), the new file has the user's group and none of the
// group permissions. A new file has mode 0666 less the umask. The file is not flushed to the
// disk: like the shell's output, a killed process loses nothing, only a crash of the whole system
// may. A file with other hard links is replaced at this name only.
//
// A kill at any moment leaves no other file in the folder, save in two windows: between the
// hidden name's link and the rename (two system calls, under the held signals), and where the
// folder's file system has no unnamed files, from the hidden file's creation to its rename
// (under the held signals too: only SIGKILL ends the run there). Every failure removes what it
// made. Signals are held back only there: a run blocked opening or writing a FIFO, a terminal or
// standard output ends on any signal.
#ifndef MAKECOVER_TOOLS_PAGE_OUTPUT_H_
#define MAKECOVER_TOOLS_PAGE_OUTPUT_H_

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mc::tools {

struct PageOutputOptions {
  // The signals held back while the page's file holds a name of its own (see above).
  std::span<const int> held_signals = {};
  // Called once the page lies whole in its temporary file, before that is named (a test's stop).
  std::function<void()> before_naming = {};
  // False: a hidden named temporary file, as where the file system has no unnamed files.
  bool unnamed_temporary = true;
};

// False, with a one-line reason in `error` ("-o: cannot write "NAME": REASON"), when the page
// could not be written.
bool WritePage(const std::optional<std::string>& file, std::string_view page,
               const PageOutputOptions& options, std::string& error);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_PAGE_OUTPUT_H_
