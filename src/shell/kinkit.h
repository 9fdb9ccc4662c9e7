#pragma once

namespace kinkit {

int kinkit_main();

}  // namespace kinkit
