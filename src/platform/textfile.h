// Text streams for the printer and disk files: every '\n' written reaches
// the sink as CR LF, whatever the stream's buffering.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kinkit {

/// Where the bytes of a text stream go.
struct text_sink {
  void* ctx = nullptr;   ///< handed to put and done
  /// Takes n bytes; false (errno set) when they could not be written.
  bool (*put)(void* ctx, const char* p, std::size_t n) = nullptr;
  /// Runs at fclose, after the last put: 0, or -1 with errno set.
  int (*done)(void* ctx) = nullptr;
};

/// A stream over sink, or nullptr (errno set).
std::FILE* text_stream(const text_sink& sink);
/// A file opened for writing, new or emptied, as a text stream (as
/// open_for_writing: no symbolic link followed, no database file); nullptr
/// with the reason in err when it cannot be opened.
std::FILE* open_text_file(const char* path, std::string& err);

}  // namespace kinkit
