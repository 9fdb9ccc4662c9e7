#pragma once

namespace kinkit {

void dumprls();

}  // namespace kinkit
