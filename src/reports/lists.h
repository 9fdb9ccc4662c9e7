// Lists of the loaded relatives.
#pragma once

namespace kinkit {

void dumprls();   // task 11: every relative in load order, with its term

}  // namespace kinkit
