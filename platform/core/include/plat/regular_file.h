#pragma once
// Opening a named file for reading. Only a regular file is a file to read: a directory, a pipe
// or a device in its place (a FIFO without a writer, /dev/zero) would stall the open or feed
// the reader without end, so it is refused at the open, as a file that cannot be opened.
#include <cstdio>

namespace plat {

// A descriptor open for reading (blocking, closed on exec), or -1 with errno set: the open's
// own error, EISDIR for a directory, EINVAL for anything else that is not a regular file. A
// FIFO is refused at once, whether or not it has a writer.
int OpenRegularFile(const char* path);

// The same as a stdio stream opened with `mode` ("r" or "rb"); nullptr with errno set.
std::FILE* OpenRegularFileStream(const char* path, const char* mode = "r");

}  // namespace plat
