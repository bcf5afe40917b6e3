#pragma once
// Writing a file that a program keeps for itself (its settings, the G-code files it writes for
// a run) so that a failure never damages it: the file holds either its old bytes or the whole
// new text, never a part of either.
//
// The new text goes to a file beside the target, is flushed to the disk and is renamed over
// it. A symbolic link is followed to the file it names (which need not exist yet), so the link
// stays a link; the file keeps its permissions and, where the caller may give them, its owner
// and group; a file the caller may not write refuses. What is not a regular file (a FIFO, whose
// open would wait for a reader, a device, a directory) is refused and left as it is.
//
// Where the directory takes no new file but the file itself is writable, the file is written in
// place, and only once the disk has given it every block the new text needs: a full disk or a
// size limit then refuses the write before a byte of the old text changes. A file system that
// cannot reserve blocks refuses a longer text there.
//
// While it is written, the new text of "QVCmd.ini" is ".QVCmd.ini.<process>.<n>.new". A write
// also removes what a killed earlier write of the same file left beside it: such files of
// processes that no longer exist.
#include <string>
#include <string_view>

namespace plat {

// The file's place holds something other than a regular file or a directory.
inline constexpr int kNotARegularFile = -1;

// 0 when the file holds `bytes`; else why not, the file unchanged: an errno value (EISDIR for a
// directory) or kNotARegularFile.
int ReplaceFile(const char* path, std::string_view bytes);

// Words for a user: the system's text for an errno value ("No space left on device",
// "Permission denied"), "not a regular file" for kNotARegularFile.
std::string FileErrorText(int error);

}  // namespace plat
