/*
 * Registers the floor's size under the name "size".
 */
#include "engine/nav/NavFloor.h"

namespace engine {

void NavFloor::DescribeFields(Fields<NavFloor>& f) { f.Add("size", &NavFloor::size); }

} // namespace engine
