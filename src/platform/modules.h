// The program's modules (kinkit-pdf.so, kinkit-text.so): shared objects it
// loads the first time it needs them, found relative to its own executable.
#pragma once

#include <string>

namespace kinkit {

/// The address of symbol in the module file `name`, loaded on this call
/// (`what` names it in messages: "PDF", "text"). It is looked for where it
/// is installed relative to the program, then beside it (the build trees);
/// never on a path from the environment. Null with why set when it is
/// missing, cannot be loaded or lacks the symbol; path is the file tried.
void* module_symbol(const char* what, const char* name, const char* symbol, std::string& path,
                    std::string& why);

}  // namespace kinkit
