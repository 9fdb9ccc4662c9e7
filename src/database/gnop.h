// Opening the database: the configuration file and the four PAF files.
#pragma once

#include <cstdint>

#include "database/gnrd.h"

namespace kinkit {

void opnpaf();
rcdftyp* opdffl(const char* fn, int16_t rclg);

}  // namespace kinkit
