// The lines of a test's loads (the graph's sink) into a string.
#pragma once

#include <string>
#include <string_view>

#include "graph/relatives.h"

namespace kinkit {

struct load_capture {
  ldsink was = graph.sink;
  std::string out;   // every line the loads wrote, in order
  load_capture() {
    graph.sink = {};
    graph.sink.line = [this](ldln, std::string_view s) { out.append(s); };
  }
  ~load_capture() { graph.sink = was; }
  load_capture(const load_capture&) = delete;
  load_capture& operator=(const load_capture&) = delete;
};

}  // namespace kinkit
