#include "database/gnop.h"

namespace kinkit {

void opnpaf() {}

}  // namespace kinkit
