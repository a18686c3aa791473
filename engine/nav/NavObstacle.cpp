/*
 * Describes the obstacle's one field by name.
 */
#include "engine/nav/NavObstacle.h"

namespace engine {

// Its sign is harmless: CutsOf takes absolute values.
void NavObstacle::DescribeFields(Fields<NavObstacle>& f) { f.Add("size", &NavObstacle::size); }

} // namespace engine
