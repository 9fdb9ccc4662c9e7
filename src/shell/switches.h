// Task 10: the diagnostic switches.
#pragma once

namespace kinkit {

/// The prompt of task 10.
inline constexpr const char* ms[1] = {"Set debug switches on/off inp men dup qz wdf"};

/// Reads switch words: "on" and "off" set the value that the following
/// words inp, men, dup, qz and wdf give their switches (on at the start).
/// The first other token ends the command and stays pending.
void syspms();

}  // namespace kinkit
